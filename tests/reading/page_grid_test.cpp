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

// Outlines solid on the boxes' own rectangles, on pages of two and three
// marks turned straight: a line turned keeps the steps of its scan a cell
// aside here and there, which are the line's, so the outline along the
// first or last box of a row of 5 mm (threshold 10) marks no box. Skewed up
// to 2 degrees in hundredths, scaled 97 to 103 % across and down apart in
// steps of 0.1 %, every image, at 200, 300 and 400 dpi.
TEST(PageGrid, OutlinesOnTheBoxesOfATurnedPageMarkNoBox) {
  SheetRandom random(1512);
  for (int n = 0; n < 60; ++n) {
    GridPage page;
    page.marks = 2 + random.Below(2);
    page.print = GridPrint::kOnBoxes;
    page.scaleXPermille = 970 + random.Below(61);
    page.scaleYPermille = 970 + random.Below(61);
    page.skewDegrees = (random.Chance(0.5) ? 1 : -1) * random.Below(201) / 100.0;
    page.image = static_cast<GridImage>(random.Below(3));
    page.dpi = 200 + 100 * (n % 3);
    page.seed = static_cast<uint32_t>(n + 1);
    if (!GridPageBeyondItsEvidence(page)) ExpectReadRightOrRefused(page);
  }
}

// Outlines solid on the boxes' own rectangles show the scale of a page of
// two marks, on an image of its paper's size (a copy) or of the page: boxes
// placed at that scale stand a cell off one another here and there, and a
// line turned straight steps a cell aside, so the line along a box's side
// may stand two cells off the place the field's lines take, and the lines
// across its ends a cell off theirs, and no box is marked by it. Pages
// found so (two and three marks, of the grid's first 60,000), then pages
// drawn from the class: scaled 97 to 103 % across and down apart in steps
// of 0.1 %, skewed up to 2 degrees in hundredths, at 200, 300 and 400 dpi.
TEST(PageGrid, OutlinesOnTheBoxesOfAPageAtItsScaleMarkNoBox) {
  struct Found {
    int marks, scaleX, scaleY;
    double skew;
    GridImage image;
    uint32_t seed;
  };
  const Found found[] = {{2, 984, 977, -0.30, GridImage::kPage, 4425},
                         {2, 982, 984, 0.09, GridImage::kScanArea, 9161},
                         {2, 982, 1005, 0.03, GridImage::kPage, 19531},
                         {2, 973, 989, 1.04, GridImage::kScanArea, 107577},
                         {3, 1022, 1024, 0.20, GridImage::kPageCut, 57547},
                         {3, 974, 971, 0.74, GridImage::kScanArea, 30362}};
  GridPage page;
  page.print = GridPrint::kOnBoxes;
  for (const Found& f : found) {
    page.marks = f.marks;
    page.scaleXPermille = f.scaleX, page.scaleYPermille = f.scaleY;
    page.skewDegrees = f.skew;
    page.image = f.image;
    page.dpi = 200;
    page.seed = f.seed;
    ExpectReadRightOrRefused(page);
  }
  SheetRandom random(94);
  for (int n = 0; n < 30; ++n) {
    page.marks = 2 + n % 2;
    page.scaleXPermille = 970 + random.Below(61);
    page.scaleYPermille = 970 + random.Below(61);
    page.skewDegrees = (random.Chance(0.5) ? 1 : -1) * random.Below(201) / 100.0;
    page.image = n % 2 == 0 ? GridImage::kScanArea : GridImage::kPage;
    page.dpi = 200 + 100 * (n % 3);
    page.seed = static_cast<uint32_t>(107000 + n);
    ExpectReadRightOrRefused(page);
  }
}

// Outlines dotted on the boxes' own rectangles, as another program prints
// them, on a copy of the page onto paper of its own size: the dots are the
// only evidence of the scale, and the reader takes it from them. One mark
// (straight) and two (skewed up to 2 degrees in hundredths), scaled 97 to
// 103 % in steps of 0.1 %, at 200, 300 and 400 dpi: every page read right
// or refused with a message, and most of them read.
TEST(PageGrid, DottedOutlinesOnTheBoxesOfACopyShowItsScale) {
  SheetRandom random(2026);
  GridPage page;
  page.print = GridPrint::kDotted;
  page.image = GridImage::kScanArea;
  const int pages = 36;
  int read = 0;
  for (int n = 0; n < pages; ++n) {
    page.marks = 1 + n % 2;
    page.scaleXPermille = page.scaleYPermille = 970 + random.Below(61);
    const double skew = (random.Chance(0.5) ? 1 : -1) * random.Below(201) / 100.0;
    page.skewDegrees = page.marks == 1 ? 0 : skew;  // one mark cannot show a turn
    page.dpi = 200 + 100 * (n / 2 % 3);
    page.seed = static_cast<uint32_t>(2026000 + n);
    ASSERT_FALSE(GridPageBeyondItsEvidence(page)) << DescribeGridPage(page);
    read += ExpectReadRightOrRefused(page);
  }
  EXPECT_GE(read, pages * 3 / 4) << "three pages of four or more are read";
}

}  // namespace
