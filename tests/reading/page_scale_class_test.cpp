// Scales a page's evidence leaves open, each weighed at every step of 0.1 %
// from 97 to 103 %, the steps taken at 200, 300 and 400 dpi in turn: pages
// of the page grid (tools/sheetgen/page_grid.h) along its lines where more
// than one scale fits what the page shows, read in memory as the run reads
// them. Each is read right, or refused with a message naming a field or a
// mark, and with the scales the page may have.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/reading/grid_page_expect.h"

namespace {

constexpr int kResolutions[3] = {200, 300, 400};

// A one-mark page whose image is as long as its paper but wider or
// narrower: the page stretched across by a feeder, or at its printed size
// in a scan area of another width. Both enter the page's spread: a field
// they put apart is refused naming it, one they agree on is read.
TEST(PageScaleClass, AOneMarkPageAsLongAsItsPaperIsReadRightOrRefusedAtEveryWidth) {
  int step = 0, read = 0;
  for (int permille = 970; permille <= 1030; ++permille, ++step) {
    GridPage page;
    page.marks = 1;
    page.print = GridPrint::kDropOut;
    page.image = GridImage::kPage;
    page.dpi = kResolutions[step % 3];
    page.seed = 100 + step;
    page.scaleXPermille = permille;
    GridOutcome outcome;
    read += ExpectReadRightOrRefused(page, &outcome);
    if (std::abs(permille - 1000) <= 2) {
      EXPECT_TRUE(outcome.read.read) << DescribeGridPage(page) << ": no other width shown";
    }
    // At its printed size, in a scan area as much wider or narrower.
    if (permille % 5 == 0) {
      page.scaleXPermille = 1000;
      page.runOnRight = (permille - 1000) / 1000.0;
      read += ExpectReadRightOrRefused(page);
    }
  }
  EXPECT_GE(read, 10);
}

// A two-mark copy on paper of its own size: its marks measure it across,
// and down it the page may have that scale (a copy) or its printed one (a
// feeder's stray across), however little it is off 100 %. Small touching
// boxes low on the page, where the two put them apart, are refused; a copy
// so near 100 % that they agree everywhere is read.
TEST(PageScaleClass, ATwoMarkCopyOnItsPaperIsReadRightOrRefusedAtEveryScale) {
  int step = 0;
  for (int permille = 970; permille <= 1030; ++permille, ++step) {
    GridPage page;
    page.marks = 2;
    page.print = GridPrint::kDropOut;
    page.image = GridImage::kScanArea;
    page.scaleXPermille = page.scaleYPermille = permille;
    page.skewDegrees = (step % 11 - 5) / 10.0;
    page.dpi = kResolutions[step % 3];
    page.seed = 300 + step;
    GridOutcome outcome;
    ExpectReadRightOrRefused(page, &outcome);
    if (std::abs(permille - 1000) <= 3) {
      EXPECT_TRUE(outcome.read.read) << DescribeGridPage(page) << ": the scales agree";
    }
    if (!outcome.read.read) continue;
    // Read only where the scale down it is read at puts its lowest box
    // within 0.8 mm of where the copy has it, and what a pixel and a half
    // of the marks' places leave open across (0.3 mm).
    const PageReading& read = outcome.read;
    int lowest = 0;
    for (const std::vector<BoxRect>& boxes : read.boxes) {
      for (const BoxRect& box : boxes) lowest = std::max(lowest, box.bottom);
    }
    const int mark = read.compensation.originY + read.compensation.shiftY;
    const double offMm =
        std::abs(read.scale.y.placed - permille / 1000.0) * (lowest - mark) * 25.4 / page.dpi;
    EXPECT_LE(offMm, 0.8) << DescribeGridPage(page) << ": read at " << read.scale.y.placed
                          << " down";
  }
}

// Two-mark pages skewed 1 to 2 degrees and scaled across only, their image
// the page cut at its size, the page held whole, or the scan area: read as
// unskewed, or refused with the scale down the page may have (its printed
// one, or a copy's), never one the skew makes.
TEST(PageScaleClass, ASkewedTwoMarkPageScaledAcrossIsReadRightOrRefusedWithItsOwnScale) {
  const GridImage images[] = {GridImage::kPageCut, GridImage::kPage, GridImage::kScanArea};
  int step = 0, read = 0;
  for (int permille = 970; permille <= 1030; ++permille, ++step) {
    GridPage page;
    page.marks = 2;
    page.print = GridPrint::kDropOut;
    page.image = images[step % 3];
    page.scaleXPermille = permille;
    const double skew = 1 + (step * 7 % 11) / 10.0;
    page.skewDegrees = step % 4 < 2 ? skew : -skew;
    page.dpi = kResolutions[step / 3 % 3];
    page.seed = 600 + step;
    GridOutcome outcome;
    read += ExpectReadRightOrRefused(page, &outcome);
    if (page.image != GridImage::kScanArea && !outcome.markAtImageEdge) {
      EXPECT_TRUE(outcome.read.read) << DescribeGridPage(page) << ": its image shows its scale";
    }
    if (!outcome.read.read && !outcome.read.offField.empty()) {
      const double y = outcome.read.scale.y.possible, across = permille / 1000.0;
      EXPECT_TRUE(std::abs(y - 1) < 0.0035 || std::abs(y - across) < 0.0035)
          << DescribeGridPage(page) << ": refused for a scale down of " << y;
    }
  }
  EXPECT_GE(read, 20);
}

// Two-mark pages scaled across only (a feeder's stray) or alike both ways
// (a copy), cut to their width or held whole when skewed, in a scan area
// that runs on below or right of them, or ends short below: the image is
// the page's own size across (or, skewed, seems so) but not down, where
// its length is the scan area's as much as the page's. Every scale across
// from 97 to 103 % in steps of 0.3 %, skewed up to 1.7 degrees: each read
// right or refused with its message, but for a scan area that makes the
// image as long as its paper or as a copy at the page's scale across
// (within a scanner's slack), which is not told from such a page
// (docs/limits.md).
TEST(PageScaleClass, ATwoMarkPageCutToItsWidthInAScanAreaOfAnotherLengthIsReadRightOrRefused) {
  const double runsOn[] = {-0.02, -0.01, 0.01, 0.015, 0.025};
  const double runsOnRight[] = {0.005, 0.01, 0.015, 0.02, 0.03};
  int step = 0;
  for (int permille = 970; permille <= 1030; permille += 3, ++step) {
    for (const bool copy : {false, true}) {
      GridPage page;
      page.marks = 2;
      page.print = GridPrint::kDropOut;
      page.image = step % 2 ? GridImage::kPage : GridImage::kPageCut;
      page.scaleXPermille = permille;
      page.scaleYPermille = copy ? permille : 1000;
      page.skewDegrees = (step % 3 == 0 ? 0 : step % 3 == 1 ? 1 : -1) * (step * 7 % 18) / 10.0;
      page.dpi = kResolutions[step % 3];
      page.seed = 900 + 2 * step + copy;
      page.runOn = runsOn[step % 5];
      const double length = page.scaleYPermille / 1000.0 + page.runOn;
      if (std::abs(length - 1) > 0.004 && std::abs(length - permille / 1000.0) > 0.004) {
        SCOPED_TRACE(testing::Message() << "the scan area runs on " << page.runOn << " below");
        ExpectReadRightOrRefused(page);
      }
      page.runOn = 0;
      page.runOnRight = runsOnRight[(step + 2) % 5];
      SCOPED_TRACE(testing::Message() << "the scan area runs on " << page.runOnRight << " right");
      ExpectReadRightOrRefused(page);
    }
  }
}

// A two-mark page scaled across only and held whole in its image, skewed
// 1 to 2 degrees either way: the turned page comes out as wide as its
// paper where its scale across and its skew make up for each other (97 to
// 97.8 % across on A4, 97.5 to 98.8 % on A4 turned), and the image's
// length, grown by the skew alone, is no length the page has. Every scale
// across from 97 to 103 % and skew in steps of 0.1 degrees where the image
// is within a scanner's slack of its paper's width, a fixed sample of the
// rest: each read right, or refused with its printed scale down or its
// scale across (a copy's), never with the skew's length.
TEST(PageScaleClass, ATwoMarkPageHeldWholeAsWideAsItsPaperIsNeverTakenForTheLengthItsSkewMakes) {
  constexpr double kPi = 3.14159265358979323846;
  SheetRandom sample(20261215);
  int step = 0, banded = 0;
  for (bool landscape : {false, true}) {
    const double aspect = landscape ? 210.0 / 297 : 297.0 / 210;  // length over width
    for (int permille = 970; permille <= 1030; ++permille) {
      for (int tenths = 10; tenths <= 20; ++tenths) {
        const double t = tenths / 10.0 * kPi / 180;
        const double width = permille / 1000.0 * std::cos(t) + aspect * std::sin(t);
        const bool asWide = std::abs(width - 1) <= 0.003;
        if (!asWide && sample.Below(100) != 0) continue;
        banded += asWide;
        GridPage page;
        page.marks = 2;
        page.print = GridPrint::kDropOut;
        page.image = GridImage::kPage;
        page.landscape = landscape;
        page.scaleXPermille = permille;
        page.skewDegrees = step % 2 ? tenths / 10.0 : -tenths / 10.0;
        page.dpi = kResolutions[step / 2 % 3];
        page.seed = 900 + step++;
        const GridOutcome outcome = ReadGridPage(page);
        // A landscape page at 2 degrees now and then loses a mark to the
        // search and is refused naming it; this test weighs the scales of
        // the pages whose marks are found, and no other page loses one.
        if (outcome.read.missing != MissingMark::kNone) {
          EXPECT_TRUE(landscape && tenths >= 19) << DescribeGridPage(page) << ": a mark lost";
          continue;
        }
        EXPECT_TRUE(outcome.sound())
            << DescribeGridPage(page) << ": boxes read wrong: " << outcome.wrongBoxes;
        if (outcome.read.read || outcome.read.offField.empty()) continue;
        const double y = outcome.read.scale.y.possible, across = permille / 1000.0;
        EXPECT_TRUE(std::abs(y - 1) < 0.0035 || std::abs(y - across) < 0.0035)
            << DescribeGridPage(page) << ": refused for a scale down of " << y;
      }
    }
  }
  EXPECT_GE(banded, 30) << "pages whose image is as wide as their paper";
}

}  // namespace
