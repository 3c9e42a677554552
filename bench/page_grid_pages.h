// Pages of the reading accuracy benchmark drawn from the grid of
// tools/sheetgen/page_grid.h: one, two and three marks; drop-out print,
// outlines where this program prints them, and on the boxes solid and
// dotted; scaled 97 to 103 % across and down apart in steps of 0.1 %;
// skewed up to 2 degrees; the image as the scan area or as the page.
#pragma once

#include <cstdint>

#include "bench/page_table.h"

// The tallies by marks, print and image, each at 200, 300 and 400 dpi.
constexpr int kGridKinds = 36;
struct GridTally {
  PageCounts of[kGridKinds][3];
  long beyondEvidence = 0;  // pages of the cells docs/limits.md names, not read
};

// Reads the pages k = first - 1, first - 1 + step, ... below end - 1 of the
// grid, as the run reads a page. A page refused for a mark the scan brings
// within 3.5 mm of the image's edge counts as refused with its message.
GridTally ReadGridPages(uint32_t first, uint32_t end, uint32_t step);
// Pages of one mark at 100 %, every print and image, fed turned 0.05 to 2
// degrees either way: those of seeds first, first + step, ... below end.
// Those printed in a drop-out colour, which show no turn, are counted as
// beyond their evidence and not read; with `dropOut`, only they are read.
GridTally ReadTurnedOneMarkPages(uint32_t first, uint32_t end, uint32_t step, bool dropOut);
void AddGridTally(GridTally* total, const GridTally& tally);
// Prints the figures by kind and resolution and the target: every page read
// right or refused with its message. True when it is met.
bool ReportGridPages(const GridTally& tally, long pages);
bool ReportTurnedOneMarkPages(const GridTally& tally, long pages, bool dropOut);
