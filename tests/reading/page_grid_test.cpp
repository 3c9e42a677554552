// Scanned pages drawn from the grid of tools/sheetgen/page_grid.h (one, two
// and three marks; drop-out print, outlines where this program prints them
// and on the boxes, solid and dotted; scaled 97 to 103 % across and down
// apart; skewed up to 2 degrees; the image as the scan area or as the page;
// 200, 300 and 400 dpi), read in memory as the run reads them: every page
// is read right, or refused with a message naming a field or a mark, never
// read wrong. A fixed sample of the whole grid, but for the cells where the
// reader cannot tell the page's scale (docs/limits.md).
#include "tests/reading/grid_page_expect.h"

namespace {

TEST(PageGrid, ASampleOfTheWholeGridIsReadRightOrRefusedWithAMessage) {
  SheetRandom random(20261215);
  int sampled = 0, read = 0;
  while (sampled < 96) {
    const GridPage page = NthGridPage(random.Below(static_cast<int>(GridPageCount())));
    if (GridPageBeyondItsEvidence(page)) continue;
    ++sampled;
    read += ExpectReadRightOrRefused(page);
  }
  EXPECT_GE(read, sampled / 3) << "a third of the grid's pages or more are read";
}

}  // namespace
