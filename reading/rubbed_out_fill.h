// What an eraser leaves of a fill: crumbs of its strokes, scattered over
// the box. A heavy scan thickens them, so that a box holds a little more
// than its threshold of them even once the grains are left out, and no
// size of piece tells them from the pieces a light scan breaks a light
// pen's stroke into. Their reach tells most: a person's mark, however
// light, runs across its box or down it, or comes in over its side, while
// crumbs stay short. A light pen's circle a light scan broke into short
// pieces is not told from them.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/sheet_core.h"

// Whether a square box read marked at `density` (per mille, at
// `threshold`) may hold no more than an erased fill's crumbs: its density
// less than half its threshold over it, and its own ink in `looked` (its
// cells not in `notOwned`, sorted) in pieces none of which reaches half
// the width or half the height of its measure `measured`, followed beyond
// the box as far. Such a box is neither told marked nor empty: its page
// is refused, not read.
bool MayBeAFillRubbedOut(const BoxRect& measured, const BoxRect& looked,
                         const std::vector<int64_t>& notOwned, int density, int threshold);

// What an eraser leaves of a fill at its edges, and what a light scan
// leaves of a light fill: where the ink lay over the box's printed outline,
// the two together passed the scan's threshold where neither alone did, so
// the box shows its outline while the field's other boxes, printed alike,
// show none of theirs. Whether a person's ink is there cannot be told. For
// each of a field's boxes (`outer`, their outlines' rectangles, read at
// `densities` per mille against `threshold`, their measures alone at
// `insides`, on a page of `dpi`), whether it is such a box, neither marked
// nor empty: in a field of four boxes or more, half of which at least
// (three at least) show no ink about halfway along more than one side, a box read
// marked by ink beyond its measure at less than half its threshold over it
// with a thin line along half of two of its sides or more, or a box read
// empty with such lines along all four.
std::vector<bool> OutlinesKeptByInkOverThem(const std::vector<BoxRect>& outer,
                                            const std::vector<int>& densities,
                                            const std::vector<int>& insides, int threshold,
                                            int dpi);
