// Pages scaled where their registration marks do not measure it: across
// and down a sheet of one mark, down a sheet of two. Their scale is taken
// from what the page shows (its boxes' printed outlines, its image's size),
// never assumed from the scale across; a page whose fields cannot follow it
// is refused. Pages of the page grid (tools/sheetgen/page_grid.h) and of the
// designer's boxes from near the marks to the foot of the paper, read in
// memory as the run reads them, each case at one of 200, 300 and 400 dpi in
// turn; the grid's own tests read every scale at every resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "reading/sheet_core.h"
#include "tests/reading/grid_page_expect.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

// The page grid's sheet with `mode` marks; with `extra` a row of three
// boxes up to 5 mm from the paper's right side (R) or from 7.5 mm above its
// foot, lower than a third mark (FOOT).
enum class ExtraField { kNone, kAtTheRight, kAtTheFoot };
SheetDefinition DeepSheet(int mode, ExtraField extra = ExtraField::kNone) {
  SheetDefinition d = GridSheet(mode);
  if (extra != ExtraField::kNone) {
    const bool right = extra == ExtraField::kAtTheRight;
    char code[8];
    std::snprintf(code, sizeof code, "%04zu", d.fields.size() + 1);
    SheetFieldRow row = DesignedCheckFieldRow(code, right ? "R" : "FOOT", right ? 190 : 100,
                                              right ? 150 : 280, 3, 1);
    row.gap = 0;
    d.fields.push_back(row);
  }
  return d;
}

std::vector<SheetFieldSpec> FieldsOf(const SheetDefinition& sheet) {
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow* row : sheet.FieldsOf("0001")) fields.push_back(FieldSpecFromRow(*row));
  return fields;
}

// A page of `sheet` at `dpi`, its boxes filled at random, outlined or not.
SheetRequest FilledPage(const SheetDefinition& sheet, int dpi, uint32_t seed, bool outlines,
                        SheetRandom& random) {
  SheetRequest request;
  request.dpi = dpi;
  request.seed = seed;
  request.printedOutlines = outlines;
  request.fills = RandomFills(sheet, "0001", 0.3, random);
  return request;
}

void ExpectReadAsFilled(const PageReading& read, const GeneratedSheet& generated,
                        const std::vector<SheetFieldSpec>& fields) {
  for (std::size_t f = 0; f < fields.size(); ++f) {
    EXPECT_EQ(read.marks[f], generated.expected[f].marks) << fields[f].name;
  }
}

// A page of the page grid (tools/sheetgen/page_grid.h) and what becomes of
// it: every box read as filled, or refused for a field that cannot follow
// its scale.
struct Scan {
  const char* what;
  int mode;
  bool outlines;
  double scaleX, scaleY;
  GridImage image;  // the scan area, the page cut at its size, the page held whole
  bool refused;
  double runOn = 0;  // the scan area runs on below the page by this share
};

// Each case one page of random marks, at 200, 300 and 400 dpi in turn,
// skewed (but with one mark, whose page is read as it lies) and shifted: a
// page cut at its size skewed up to half a degree, one held whole 1.2 to
// 1.7 degrees. An image as wide as its paper shows nothing of a two-mark
// page's scale down it: a copy on its paper, a page stretched down and one
// scanned over an area longer than the paper are read at their printed
// scale only where that and every scale they may have agree, and refused
// beyond it. A skewed page in an image that holds it whole is read at the
// scale it has, not the skew's.
TEST(PageScale, EveryBoxOfAPageScaledBeyondItsMarksReadsAsFilledOrThePageIsRefused) {
  const GridImage cut = GridImage::kPageCut, whole = GridImage::kPage, area = GridImage::kScanArea;
  const Scan scans[] = {
      {"one mark, drop-out, 1.5 % larger", 1, false, 1.015, 1.015, cut, true},
      {"one mark, drop-out, 3 % larger", 1, false, 1.03, 1.03, cut, true},
      {"one mark, drop-out, 3 % smaller", 1, false, 0.97, 0.97, cut, true},
      {"one mark, drop-out, 2 % wider", 1, false, 1.02, 1, cut, true},
      {"one mark, outlined, 1.5 % larger", 1, true, 1.015, 1.015, cut, false},
      {"one mark, outlined, 3 % larger", 1, true, 1.03, 1.03, cut, false},
      {"one mark, outlined, a copy 2.5 % larger on its paper", 1, true, 1.025, 1.025, area, false},
      {"two marks, drop-out, 0.8 % across only", 2, false, 1.008, 1, cut, false},
      {"two marks, drop-out, 0.8 % across only on its paper", 2, false, 1.008, 1, area, true},
      {"two marks, drop-out, 3 % across only", 2, false, 1.03, 1, cut, false},
      {"two marks, drop-out, 4 % smaller across only", 2, false, 0.96, 1, cut, false},
      {"two marks, drop-out, 0.8 % both ways", 2, false, 1.008, 1.008, cut, false},
      {"two marks, drop-out, 3 % both ways", 2, false, 1.03, 1.03, cut, false},
      {"two marks, drop-out, 1 % down only", 2, false, 1, 1.01, cut, true},
      {"two marks, drop-out, a copy 2.5 % larger on its paper", 2, false, 1.025, 1.025, area, true},
      {"two marks, drop-out, a copy 1 % larger on its paper", 2, false, 1.01, 1.01, area, true},
      {"two marks, drop-out, a copy 0.8 % larger on its paper", 2, false, 1.008, 1.008, area, true},
      {"two marks, drop-out, a copy 0.3 % smaller on paper", 2, false, 0.997, 0.997, area, false},
      {"two marks, drop-out, a copy 0.7 % smaller on paper", 2, false, 0.993, 0.993, area, true},
      {"two marks, drop-out, a copy 1.5 % smaller on paper", 2, false, 0.985, 0.985, area, true},
      {"two marks, drop-out, at its size, scan area 1 % longer", 2, false, 1, 1, cut, true, 0.01},
      {"two marks, drop-out, at its size, scan area 2 % longer", 2, false, 1, 1, cut, true, 0.02},
      {"two marks, drop-out, 2.5 % larger, skewed", 2, false, 1.025, 1.025, whole, false},
      {"two marks, drop-out, 2.5 % smaller, skewed", 2, false, 0.975, 0.975, whole, false},
      {"two marks, drop-out, 2.5 % larger across only, skewed", 2, false, 1.025, 1, whole, false},
      {"two marks, outlined, 3 % across only", 2, true, 1.03, 1, cut, false},
      {"two marks, outlined, a copy 2.5 % larger on its paper", 2, true, 1.025, 1.025, area, false},
      {"two marks, outlined, 2.5 % smaller both ways", 2, true, 0.975, 0.975, cut, false},
      {"three marks, drop-out, 3 % both ways", 3, false, 1.03, 1.03, cut, false},
  };
  const int resolutions[] = {200, 300, 400};
  int row = 0;
  GridOutcome outcome;  // each page drawn on the memory of the one before
  for (const Scan& scan : scans) {
    GridPage page;
    page.marks = scan.mode;
    page.print = scan.outlines ? GridPrint::kOutlined : GridPrint::kDropOut;
    page.scaleXPermille = static_cast<int>(std::lround(scan.scaleX * 1000));
    page.scaleYPermille = static_cast<int>(std::lround(scan.scaleY * 1000));
    page.image = scan.image;
    page.runOn = scan.runOn;
    page.dpi = resolutions[row % 3];
    page.seed = static_cast<uint32_t>(++row);
    SheetRandom random(page.seed);
    const double skew = scan.image == whole ? random.Uniform(1.2, 1.7) : random.Uniform(-0.5, 0.5);
    page.skewDegrees = scan.mode == 1 ? 0 : scan.image == whole && row % 2 ? -skew : skew;
    SCOPED_TRACE(testing::Message() << scan.what << ": " << DescribeGridPage(page));
    ExpectReadRightOrRefused(page, &outcome);
    const PageReading& read = outcome.read;
    ASSERT_EQ(read.missing, MissingMark::kNone);
    if (scan.refused) {
      EXPECT_FALSE(read.read);
      EXPECT_NE(read.offField, "") << "refused for a field that cannot follow the page";
      continue;
    }
    ASSERT_TRUE(read.read) << read.offField << " could not follow the page";
    if (scan.outlines) {
      EXPECT_EQ(read.scale.y.placedBy, ScaleWitness::kOutlines);
      // The page's own scale, wherever its image was cut.
      EXPECT_NEAR(read.scale.y.placed, scan.scaleY, 0.0015);
    }
  }
}

// A one-mark page scanned at 300 dpi and read at 200, its image not within
// a scanner's reach of its paper: its mark, half as large again as printed,
// shows the scale, and the page is refused.
TEST(PageScale, AOneMarkPageScannedAtAnotherResolutionShowsItInItsMark) {
  const SheetDefinition sheet = DeepSheet(1);
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  const ReferenceMarks references = RegisterCleanPage(sheet, "0001", 200);
  SheetRequest request;
  request.dpi = 300;
  const GeneratedSheet generated = GenerateSheet(sheet, request);
  SheetImage page = SheetImageFromGenerated(generated);
  page.bitmap.dpi = 200;
  const PageReading read = ReadPageInMemory(&page, sheet.papers[0], references, fields);
  EXPECT_FALSE(read.read);
  EXPECT_NE(read.offField, "");
  EXPECT_EQ(read.scale.y.possibleBy, ScaleWitness::kMarkSize);
  EXPECT_NEAR(read.scale.y.possible, 1.5, 0.1);
}

// A page of three marks scaled 3 % (a copy) at 400 dpi: the ratios scale a
// place's distance from the registered top-left mark, so every field's
// boxes stand on their printed outlines. Scaled from the image's corner
// (the shift added before the ratio), the boxes near the left edge of the
// paper would stand the mark's distance from that corner times 3 % off: 5
// pixels, a third of the clearance between a box and its outline.
TEST(PageScale, ThreeMarksScaleFromTheRegisteredMarkNotFromTheImageCorner) {
  const SheetDefinition sheet = DeepSheet(3);
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  const int dpi = 400;
  const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
  for (double scale : {1.03, 0.97}) {
    SCOPED_TRACE(scale);
    SheetRequest request;
    request.dpi = dpi;
    request.printedOutlines = true;
    request.scan.scaleX = request.scan.scaleY = scale;
    const GeneratedSheet generated = GenerateSheet(sheet, request);
    SheetImage page = SheetImageFromGenerated(generated);
    const PageReading read = ReadPageInMemory(&page, sheet.papers[0], references, fields);
    ASSERT_TRUE(read.read);
    const ImageCompensation& fromMark = read.compensation;
    // The same shift and ratios about the image's corner.
    ImageCompensation fromCorner = fromMark;
    fromCorner.originX = fromCorner.originY = 0;
    fromCorner.shiftX = static_cast<int>(std::lround(fromMark.shiftX * fromMark.widthRatio));
    fromCorner.shiftY = static_cast<int>(std::lround(fromMark.shiftY * fromMark.heightRatio));
    const SheetScale grid = SheetScaleFor(sheet.papers[0], dpi);
    const ImageCompensation* const compensations[] = {&fromMark, &fromCorner};
    int worstFromMark = 0, worstFromCorner = 0;
    for (const SheetFieldSpec& field : fields) {
      for (const ImageCompensation* c : compensations) {
        const FieldBoxLayout layout = ComputeFieldLayout(field, grid, *c);
        const OutlineOffset off =
            FindPrintedOutlines(PrintedOutlineRects(layout, field.boxCount, dpi), 12, dpi);
        ASSERT_TRUE(off.found) << field.name;
        int& worst = c == &fromMark ? worstFromMark : worstFromCorner;
        worst = std::max({worst, std::abs(off.dx), std::abs(off.dy)});
      }
    }
    EXPECT_LE(worstFromMark, 1);
    EXPECT_GE(worstFromCorner, 4);
  }
}

// What reading a page whose scan area is not its paper comes to.
enum class AreaOutcome {
  kRead,              // every box read as filled
  kFieldBeyondImage,  // refused for `field`, a box of which the image does not hold
  kScaleUnfollowed,   // refused for a field that cannot follow the scale the image shows
  kMarkBeyondImage,   // refused for `mark`, which stands where the image ends
};

struct AreaScan {
  const char* what;
  int mode;
  bool outlines;
  double down, across;  // the scan area runs on below and right of the paper by these
                        // shares of it; negative: it ends that much short of it
  AreaOutcome outcome;
  const char* field = "";
  MissingMark mark = MissingMark::kNone;
  double shiftXmm = 0, shiftYmm = 0;  // the page fed this far off the scan area's corner
  ExtraField extra = ExtraField::kNone;
};

// Each case one page of random marks, at 200, 300 and 400 dpi in turn,
// skewed up to 0.2 degrees (but with one mark) and shifted up to 0.2 mm
// besides its own shift. A scanner set to a paper shorter or narrower than the sheet's
// (Letter for A4) cuts the page: a field the image does not hold whole
// (the lowest one, below a third mark too), or a mark, is named in the
// refusal, never read as empty or taken for lost.
// One longer than the sheet's (Legal for A4) leaves its bottom mark well
// above the image's foot, where it is found. An image as wide as its paper
// but up to 5 % longer or shorter may be a page stretched down, and a
// one-mark page's image as long as its paper but up to 5 % wider or
// narrower one stretched across: with no outlines and fewer than three
// marks the page is refused for its scale.
TEST(PageScale, APageWhoseScanAreaIsNotItsPaperIsReadOrRefusedNamingWhatItLacks) {
  using O = AreaOutcome;
  const MissingMark bottom = MissingMark::kBottomLeft, right = MissingMark::kTopRight;
  const ExtraField atTheRight = ExtraField::kAtTheRight, atTheFoot = ExtraField::kAtTheFoot;
  const AreaScan scans[] = {
      {"one mark, drop-out, 3 % shorter", 1, false, -0.03, 0, O::kScaleUnfollowed},
      {"one mark, outlined, 3 % shorter", 1, true, -0.03, 0, O::kRead},
      {"two marks, drop-out, 3 % shorter", 2, false, -0.03, 0, O::kScaleUnfollowed},
      {"two marks, outlined, 3 % shorter", 2, true, -0.03, 0, O::kRead},
      {"three marks, drop-out, 3 % shorter", 3, false, -0.03, 0, O::kRead},
      {"three marks, outlined, 3 % shorter", 3, true, -0.03, 0, O::kRead},
      {"one mark, drop-out, 6 % shorter", 1, false, -0.06, 0, O::kRead},
      {"two marks, drop-out, 6 % shorter", 2, false, -0.06, 0, O::kRead},
      {"three marks, drop-out, 6 % shorter", 3, false, -0.06, 0, O::kMarkBeyondImage, "", bottom},
      {"three marks, outlined, 6 % shorter", 3, true, -0.06, 0, O::kMarkBeyondImage, "", bottom},
      {"one mark, drop-out, 15 % shorter", 1, false, -0.15, 0, O::kFieldBeyondImage, "Q13"},
      {"two marks, drop-out, 15 % shorter", 2, false, -0.15, 0, O::kFieldBeyondImage, "Q13"},
      {"three marks, drop-out, 15 % shorter", 3, false, -0.15, 0, O::kMarkBeyondImage, "", bottom},
      {"one mark, drop-out, 20 % shorter", 1, false, -0.2, 0, O::kFieldBeyondImage, "YEAR"},
      {"two marks, drop-out, 20 % shorter", 2, false, -0.2, 0, O::kFieldBeyondImage, "YEAR"},
      {"two marks, outlined, 20 % shorter", 2, true, -0.2, 0, O::kFieldBeyondImage, "YEAR"},
      {"three marks, outlined, 20 % shorter", 3, true, -0.2, 0, O::kMarkBeyondImage, "", bottom},
      {"one mark, drop-out, 6 % shorter, a field at the foot",
       1, false, -0.06, 0, O::kFieldBeyondImage, "FOOT", {}, 0, 0, atTheFoot},
      {"one mark, outlined, 3 % shorter, a field at the foot",
       1, true, -0.03, 0, O::kFieldBeyondImage, "FOOT", {}, 0, 0, atTheFoot},
      {"two marks, drop-out, 6 % shorter, a field at the foot",
       2, false, -0.06, 0, O::kFieldBeyondImage, "FOOT", {}, 0, 0, atTheFoot},
      {"two marks, outlined, 3 % shorter, a field at the foot",
       2, true, -0.03, 0, O::kFieldBeyondImage, "FOOT", {}, 0, 0, atTheFoot},
      {"three marks, drop-out, 3 % shorter, a field at the foot",
       3, false, -0.03, 0, O::kFieldBeyondImage, "FOOT", {}, 0, 0, atTheFoot},
      {"three marks, outlined, 3 % shorter, a field at the foot",
       3, true, -0.03, 0, O::kFieldBeyondImage, "FOOT", {}, 0, 0, atTheFoot},
      {"three marks, drop-out, at its size, a field at the foot",
       3, false, 0, 0, O::kRead, "", {}, 0, 0, atTheFoot},
      {"one mark, drop-out, 5 % longer", 1, false, 0.05, 0, O::kScaleUnfollowed},
      {"one mark, outlined, 5 % longer", 1, true, 0.05, 0, O::kRead},
      {"two marks, drop-out, 5 % longer", 2, false, 0.05, 0, O::kScaleUnfollowed},
      {"two marks, outlined, 5 % longer", 2, true, 0.05, 0, O::kRead},
      {"three marks, drop-out, 5 % longer", 3, false, 0.05, 0, O::kRead},
      {"one mark, drop-out, 6 % longer", 1, false, 0.06, 0, O::kRead},
      {"two marks, drop-out, 6 % longer", 2, false, 0.06, 0, O::kRead},
      {"three marks, drop-out, 15 % longer", 3, false, 0.15, 0, O::kRead},
      {"three marks, outlined, 15 % longer", 3, true, 0.15, 0, O::kRead},
      {"one mark, outlined, 20 % longer", 1, true, 0.2, 0, O::kRead},
      {"two marks, drop-out, 20 % longer", 2, false, 0.2, 0, O::kRead},
      {"three marks, drop-out, 20 % longer", 3, false, 0.2, 0, O::kRead},
      {"three marks, outlined, 20 % longer", 3, true, 0.2, 0, O::kRead},
      {"one mark, drop-out, 3 % narrower", 1, false, 0, -0.03, O::kScaleUnfollowed, "", {}, 1},
      {"two marks, drop-out, 3 % narrower", 2, false, 0, -0.03, O::kMarkBeyondImage, "", right, 1},
      {"three marks, drop-out, 3 % narrower", 3, false, 0, -0.03, O::kRead, "", {}, 1},
      {"one mark, drop-out, 3 % narrower, a field at the right",
       1, false, 0, -0.03, O::kScaleUnfollowed, "", {}, 1, 0, atTheRight},
      {"one mark, outlined, 3 % narrower, a field at the right",
       1, true, 0, -0.03, O::kFieldBeyondImage, "R", {}, 1, 0, atTheRight},
      {"two marks, outlined, 3 % narrower, a field at the right",
       2, true, 0, -0.03, O::kMarkBeyondImage, "", right, 1, 0, atTheRight},
      {"three marks, drop-out, 3 % narrower, a field at the right",
       3, false, 0, -0.03, O::kFieldBeyondImage, "R", {}, 1, 0, atTheRight},
      {"three marks, outlined, 3 % narrower, a field at the right",
       3, true, 0, -0.03, O::kFieldBeyondImage, "R", {}, 1, 0, atTheRight},
      {"one mark, drop-out, Letter for A4", 1, false, -0.06, 0.03, O::kRead},
      {"two marks, drop-out, Letter for A4", 2, false, -0.06, 0.03, O::kRead},
      {"three marks, drop-out, Letter for A4", 3, false, -0.06, 0.03, O::kMarkBeyondImage, "", bottom},
      {"one mark, drop-out, fed 5 mm high", 1, false, 0, 0, O::kRead, "", {}, 0, -5},
      {"two marks, drop-out, fed 5 mm high", 2, false, 0, 0, O::kRead, "", {}, 0, -5},
      {"two marks, outlined, fed 5 mm high", 2, true, 0, 0, O::kRead, "", {}, 0, -5},
      {"three marks, drop-out, fed 5 mm high", 3, false, 0, 0, O::kRead, "", {}, 0, -5},
      {"two marks, drop-out, fed 8 mm low", 2, false, 0, 0, O::kRead, "", {}, 0, 8},
      {"three marks, drop-out, fed 8 mm low", 3, false, 0, 0, O::kRead, "", {}, 0, 8},
      {"three marks, outlined, fed 8 mm low", 3, true, 0, 0, O::kRead, "", {}, 0, 8},
  };
  uint32_t seed = 0;
  GeneratedSheet generated;  // each page drawn on the memory of the one before
  for (const AreaScan& scan : scans) {
    const SheetDefinition sheet = DeepSheet(scan.mode, scan.extra);
    const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
    const int dpi = 200 + 100 * static_cast<int>(seed % 3);
    SCOPED_TRACE(testing::Message() << scan.what << ", " << dpi << " dpi");
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    SheetRandom random(++seed);
    SheetRequest request = FilledPage(sheet, dpi, seed, scan.outlines, random);
    request.scan.runOn = scan.down;
    request.scan.runOnRight = scan.across;
    request.scan.skewDegrees = scan.mode == 1 ? 0 : random.Uniform(-0.2, 0.2);
    request.scan.shiftXmm = scan.shiftXmm + random.Uniform(-0.2, 0.2);
    request.scan.shiftYmm = scan.shiftYmm + random.Uniform(-0.2, 0.2);
    GenerateSheet(sheet, request, &generated);
    ASSERT_EQ(generated.error, "");
    const PageReading read = ReadGeneratedPage(generated, sheet.papers[0], references, fields);
    EXPECT_EQ(read.read, scan.outcome == O::kRead) << read.offImage << read.offField;
    EXPECT_EQ(read.missing, scan.mark);
    EXPECT_EQ(read.markBeyondImage, scan.outcome == O::kMarkBeyondImage);
    EXPECT_EQ(read.offImage, scan.field);
    EXPECT_EQ(read.offField != "", scan.outcome == O::kScaleUnfollowed) << read.offField;
    if (read.read) ExpectReadAsFilled(read, generated, fields);
  }
}

}  // namespace


namespace {

// A field may be placed at most 0.5 mm off where the scales the page may
// have put its boxes: an empty box of touching boxes 3 mm high, placed 0.66
// mm or more into the fill of the box below, takes the fill for a
// mark at the designer's threshold of 10. Here the page's own scale lies
// beyond those it shows (a page scaled down as it shows nothing of), so
// that at each of them the empty box stands in the fill below and reads
// alike: only the spread of its places, 0.55 to 0.75 mm either way of
// where it is read, tells that it may be read wrong. The page is refused
// for the field, or reads the box empty; at 200, 300 and 400 dpi.
TEST(PageScale, AnEmptyBoxThatMayStandMoreThanHalfAMillimetreIntoAFillIsNotReadMarked) {
  SheetDefinition sheet = GridSheet(2);
  sheet.fields.clear();
  const char* const names[] = {"A", "B", "C"};
  for (int n = 0; n < 3; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "%04d", n + 1);
    SheetFieldRow row = DesignedCheckFieldRow(code, names[n], 100, 240 + 3 * n, 5, 1);
    row.boxWidth = 4;
    row.boxHeight = 3;
    row.gap = 0;
    sheet.fields.push_back(row);
  }
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  for (int dpi : {200, 300, 400}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    SheetRequest request;
    request.dpi = dpi;
    request.fills = {{"A", {2}}, {"C", {2}}};
    const GeneratedSheet generated = GenerateSheet(sheet, request);
    ASSERT_EQ(generated.error, "");
    const PageReading atItsScale = ReadGeneratedPage(generated, sheet.papers[0], references, fields);
    ASSERT_TRUE(atItsScale.read);
    ASSERT_EQ(atItsScale.marks[1], std::string(5, ' ')) << "B is empty";
    const double mm = dpi / 25.4;
    const double reach = atItsScale.boxes[1][2].bottom - references.y1;
    for (double spreadMm = 0.55; spreadMm <= 0.751; spreadMm += 0.05) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, " << spreadMm << " mm either way");
      // Read 1.05 mm down, into C's fill; the scales it may have put the
      // box 0.3 mm or more into it too.
      PageScale scale = atItsScale.scale;
      scale.y.placed = 1 + 1.05 * mm / reach;
      scale.y.possible = scale.y.placed + spreadMm * mm / reach;
      const PageReading read =
          ReadGeneratedPage(generated, sheet.papers[0], references, fields, 0, &scale);
      if (read.read) {
        EXPECT_EQ(read.marks[1], std::string(5, ' ')) << "the fill below read as B's mark";
      } else {
        EXPECT_NE(read.offField, "");
      }
    }
  }
}

}  // namespace
