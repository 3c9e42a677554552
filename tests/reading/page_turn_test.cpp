// Pages of one mark fed turned, whose boxes' outlines are printed (where
// this program prints them, or on the boxes' own rectangles, solid or
// dotted): the mark places the page, but nothing turns it straight, so
// its boxes far from the mark are read off their place. The lines along
// its rows of boxes show the turn; a page they show turned far enough to
// move a box 0.5 mm is refused naming the first such field. Drawn from
// the page grid (tools/sheetgen/page_grid.h) at 100 %, in each image, at
// 200, 300 and 400 dpi, read in memory as the run reads them.
#include "tests/reading/grid_page_expect.h"

namespace {

constexpr GridPrint kPrintsWithLines[] = {GridPrint::kOutlined, GridPrint::kOnBoxes,
                                          GridPrint::kDotted};

GridPage OneMarkPage(GridPrint print, int n) {
  GridPage page;
  page.marks = 1;
  page.print = print;
  page.image = static_cast<GridImage>(n % 3);
  page.dpi = 200 + 100 * (n / 3 % 3);
  page.seed = static_cast<uint32_t>(7000 + n);
  return page;
}

// Turned 0.05 to 2 degrees either way, in hundredths: every page read
// right or refused with its message; of those turned a third of a degree
// or more, half at least refused for the turn (the others stand off their
// print or their image first); and the turn a refusal names told within
// 0.15 degrees and a tenth of the turn (a line of five boxes at 200 dpi
// spans 160 pixels).
TEST(PageTurn, AOneMarkPageFedTurnedIsReadRightOrRefusedForItsTurn) {
  SheetRandom random(20261216);
  int turned = 0, refusedForTurn = 0;
  for (GridPrint print : kPrintsWithLines) {
    for (int n = 0; n < 27; ++n) {
      GridPage page = OneMarkPage(print, n);
      const double degrees = (5 + random.Below(196)) / 100.0;
      page.skewDegrees = random.Chance(0.5) ? degrees : -degrees;
      GridOutcome outcome;
      ExpectReadRightOrRefused(page, &outcome);
      const PageReading& read = outcome.read;
      if (!read.turnedOff.empty()) {
        EXPECT_NEAR(read.turnDegrees, page.skewDegrees, 0.15 + degrees / 10)
            << DescribeGridPage(page);
      }
      if (degrees < 0.33 || read.missing != MissingMark::kNone) continue;
      ++turned;
      refusedForTurn += !read.turnedOff.empty();
    }
  }
  EXPECT_GE(refusedForTurn * 2, turned)
      << refusedForTurn << " of " << turned << " refused for the turn";
}

// Fed straight, no page is refused for a turn, and none is read wrong.
TEST(PageTurn, AOneMarkPageFedStraightIsNeverRefusedForATurn) {
  for (GridPrint print : kPrintsWithLines) {
    for (int n = 0; n < 9; ++n) {
      const GridPage page = OneMarkPage(print, n);
      GridOutcome outcome;
      ExpectReadRightOrRefused(page, &outcome);
      EXPECT_EQ(outcome.read.turnedOff, "")
          << DescribeGridPage(page) << " at " << outcome.read.turnDegrees;
    }
  }
}

}  // namespace
