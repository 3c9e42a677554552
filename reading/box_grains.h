// The grains a fill rubbed out leaves in a check box: specks of a pixel or
// two that the speck eraser kept for lying in a row, as the pieces of a
// dotted printed line lie. They are no box's ink where they alone mark it.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/sheet_core.h"

// Grains lie apart and are sparse: a fill rubbed out leaves less than its
// threshold of them, up to half as much again where a heavy scan at 200
// dpi thickens each to a square of four. A box whose own ink reaches twice
// its threshold (per mille `density`) has a mark's worth besides any
// grains: a fill, however light a scan broke it into pieces. Whether
// grains may decide a box of that density.
constexpr bool GrainsMayUnmark(int density, int threshold) {
  return density >= threshold && density < 2 * threshold;
}

// Adds to `notOwned` (cells y * kMatrixColumns + x, sorted, each once) the
// cells of a box's measure `measured` in grains, where leaving them out
// unmarks the box: its `own` ink, of which `black` cells lie in its
// measure, marks it at `threshold` over `counted` cells (GrainsMayUnmark).
// Returns the cells added: none where the box stays marked.
long LeaveOutGrains(const BoxRect& measured, long black, long own, long counted, int threshold,
                    int dpi, std::vector<int64_t>* notOwned);
