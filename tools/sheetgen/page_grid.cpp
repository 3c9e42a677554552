/*
 * Builds the grid of synthetic scanned pages and reads each one back. NthGridPage turns an index
 * into one cell of marks, print, image and the two scales, and draws the page's resolution and
 * skew from a seed. ReadGridPage takes the registered sheet for that mark count, resolution and
 * orientation from a cache, builds a request whose fills and scan shift are drawn from a second
 * stream of the seed, generates the image, reads it and counts the boxes read otherwise than
 * filled. MarkAtImageEdge and GridPageBeyondItsEvidence mark the pages on which a refusal, or a
 * reading that cannot be trusted, is to be expected. The cache in SheetFor lasts as long as the
 * process.
 */
#include "tools/sheetgen/page_grid.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

// With 61 steps of one per mille starting at 970, the scale reaches 970 + 60 = 1030.
constexpr int kLowestPermille = 970, kScaleSteps = 61;  // 97.0 to 103.0 %
constexpr int kMarkModes = 3, kPrints = 4, kImages = 3;
constexpr int kResolutions[3] = {200, 300, 400};

SheetFieldRow SmallTouching(SheetFieldRow field) {
  field.boxWidth = 4;
  field.boxHeight = 3;
  field.threshold = 50;
  field.gap = 0;
  return field;
}

// A grid sheet with its fields as the reader takes them and its marks
// registered at a resolution, made once.
struct RegisteredSheet {
  SheetDefinition sheet;
  std::vector<SheetFieldSpec> fields;
  ReferenceMarks references;
};
// std::map does not move its elements when new ones are inserted, so the returned reference stays
// valid across later calls. A page is registered once for each combination of mark count,
// resolution and orientation, not once per page.
const RegisteredSheet& SheetFor(int marks, int dpi, bool landscape) {
  static std::map<std::tuple<int, int, bool>, RegisteredSheet> made;
  auto found = made.find({marks, dpi, landscape});
  if (found != made.end()) return found->second;
  // The entry is inserted empty and then filled in place.
  RegisteredSheet& r = made[{marks, dpi, landscape}];
  r.sheet = GridSheet(marks, landscape);
  for (const SheetFieldRow* row : r.sheet.FieldsOf("0001"))
    r.fields.push_back(FieldSpecFromRow(*row));
  r.references = RegisterCleanPage(r.sheet, "0001", dpi);
  return r;
}

// Random marks, and in each row of small boxes one box's scribble run over
// into an empty box beside it, which reads empty.
std::vector<FieldFill> FillsOf(const SheetDefinition& sheet, SheetRandom& random) {
  std::vector<FieldFill> fills = RandomFills(sheet, "0001", 0.3, random);
  for (const SheetFieldRow& field : sheet.fields) {
    // Only the small check boxes are chosen: those 4 mm wide and without a type, which leaves out
    // the Q rows and the digit grids.
    if (field.boxWidth != 4 || field.type != "") continue;
    for (FieldFill& fill : fills) {
      if (fill.name != field.name) continue;
      const auto filled = [&fill](int box) {
        for (int b : fill.boxes) {
          if (b == box) return true;
        }
        return false;
      };
      const int box = random.Below(field.count);
      const BoxSide side = random.Chance(0.5) ? BoxSide::kLeft : BoxSide::kRight;
      const int beside = BoxBeside(field, box, side);
      const bool room = static_cast<int>(fill.boxes.size()) < field.decimals;
      // If any condition fails, the row gets no overrun. The break ends the search after the first
      // fill of the field's name in either case, so a row gets at most one overrun.
      if (!room || filled(box) || beside < 0 || filled(beside)) break;
      FieldFill overrun;
      overrun.name = field.name;
      overrun.boxes = {box};
      overrun.stroke = PenStroke::kOverrun;
      overrun.side = side;
      fills.push_back(overrun);
      break;
    }
  }
  return fills;
}

constexpr double kMmPerInch = 25.4;
constexpr double kPi = 3.14159265358979323846;

// Whether the scan of a page (drawn at its paper's size, scaled, turned
// about the middle of its image and shifted) brings a corner of a
// registration mark within 3.5 mm of the image's edge.
bool MarkAtImageEdge(const SheetDefinition& sheet, const SheetRequest& request,
                     const GeneratedSheet& generated) {
  const ScanDegradation& scan = request.scan;
  const double t = scan.skewDegrees * kPi / 180, c = std::cos(t), s = std::sin(t);
  // At 200 dpi, mm is about 7.874 pixels and the margin about 27.6 pixels; on A4 the paper's
  // middle is drawn at about (826.8, 1169.3).
  const double mm = request.dpi / kMmPerInch, margin = 3.5 * mm;
  int widthMm = 0, heightMm = 0;
  PaperSizeMm(sheet.papers[0], &widthMm, &heightMm);
  const double drawnX = widthMm * mm / 2, drawnY = heightMm * mm / 2;
  const double cx = generated.width / 2.0, cy = generated.height / 2.0;
  for (const PrintedMark& mark : PrintedMarks(sheet, request.side, request.dpi)) {
    for (int corner = 0; corner < 4; ++corner) {
      // Bit 0 of `corner` picks the mark's right edge and bit 1 its bottom edge. The offset is
      // measured from the middle of the paper as drawn, then scaled, turned by the skew about the
      // image's middle, and moved by the shift.
      const double ux = (mark.left + (corner & 1 ? mark.size : 0) - drawnX) * scan.scaleX;
      const double uy = (mark.top + (corner & 2 ? mark.size : 0) - drawnY) * scan.scaleY;
      const double x = cx + c * ux + s * uy + scan.shiftXmm * mm;
      const double y = cy - s * ux + c * uy + scan.shiftYmm * mm;
      if (x < margin || y < margin || x > generated.width - margin ||
          y > generated.height - margin) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

SheetDefinition GridSheet(int marks, bool landscape) {
  SheetDefinition d;
  SheetPaperRow paper;
  // The number of marks is stored in the compensation mode of the paper row.
  paper.compensationMode = marks;
  if (landscape) paper.orientation = "横";
  paper.noiseSize = 2;
  d.papers.push_back(paper);
  // Codes are given in order: for a portrait page, 13 rows of two fields plus AGE and YEAR make
  // 0001 to 0028.
  int code = 0;
  const auto next = [&code] {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", ++code);
    return std::string(text);
  };
  // Rows are 16 mm apart from 55 mm down, so the last portrait row is at 55 + 16 × 12 = 247 mm and
  // the last landscape row at 55 + 16 × 8 = 183 mm.
  for (int n = 0; n < (landscape ? 9 : 13); ++n) {
    const std::string large = "Q" + std::to_string(n + 1), small = "S" + std::to_string(n + 1);
    SheetFieldRow row = DesignedCheckFieldRow(next().c_str(), large.c_str(), 40, 55 + 16 * n, 5, 1);
    row.gap = 0;
    d.fields.push_back(row);
    d.fields.push_back(SmallTouching(
        DesignedCheckFieldRow(next().c_str(), small.c_str(), 155, 55 + 16 * n, 6, 3)));
  }
  SheetFieldRow age = DigitGridRow(next().c_str(), "AGE", 100, 60, 2, "Ｙ");
  age.gap = age.arrayGap = 0;
  d.fields.push_back(age);
  SheetFieldRow year = DigitGridRow(next().c_str(), "YEAR", 100, landscape ? 150 : 225, 3, "Ｘ");
  year.gap = year.arrayGap = 0;
  d.fields.push_back(year);
  return d;
}

bool GridPageBeyondItsEvidence(const GridPage& page) {
  // Returns true only for a drop-out print on an image of the scan area with one or two marks.
  // With one mark, any scaling counts. With two marks, a page at 1000 × 990 counts, but 990 × 990
  // and 990 × 1000 do not.
  if (page.print != GridPrint::kDropOut || page.marks == 3 ||
      page.image != GridImage::kScanArea) {
    return false;
  }
  const bool scaled = page.scaleXPermille != 1000 || page.scaleYPermille != 1000;
  if (page.marks == 1) return scaled;
  return page.scaleYPermille != 1000 && page.scaleYPermille != page.scaleXPermille;
}

long GridPageCount() {
  // 3 × 4 × 3 × 61 × 61 = 133956 pages in all.
  return static_cast<long>(kMarkModes) * kPrints * kImages * kScaleSteps * kScaleSteps;
}

GridPage NthGridPage(long k) {
  GridPage page;
  // Cells in a stride that shares no factor with their number: every cell
  // once, and the first pages of the grid spread over all of it.
  long rest = k * 7919 % GridPageCount();
  // The cell is read digit by digit, with scaleX as the lowest digit. For k = 1: rest is 7919, and
  // 7919 % 61 = 50, so scaleX is 1020; then 129 % 61 = 7, so scaleY is 977; then 2 gives kPageCut,
  // 0 gives drop-out, and 0 gives one mark.
  page.scaleXPermille = kLowestPermille + static_cast<int>(rest % kScaleSteps);
  rest /= kScaleSteps;
  page.scaleYPermille = kLowestPermille + static_cast<int>(rest % kScaleSteps);
  rest /= kScaleSteps;
  page.image = static_cast<GridImage>(rest % kImages);
  rest /= kImages;
  page.print = static_cast<GridPrint>(rest % kPrints);
  rest /= kPrints;
  page.marks = 1 + static_cast<int>(rest % kMarkModes);
  // Using k + 1 keeps the seed from ever being 0.
  page.seed = static_cast<uint32_t>(k + 1);
  SheetRandom random(page.seed);
  page.dpi = kResolutions[random.Below(3)];
  // Skew in steps of a hundredth of a degree, either way.
  const double skew = random.Below(201) / 100.0;
  // The skew is drawn even with one mark, so the draws that follow stay the same; a page with one
  // mark always lies straight.
  page.skewDegrees = page.marks == 1 ? 0 : random.Chance(0.5) ? skew : -skew;
  return page;
}

GridOutcome ReadGridPage(const GridPage& page) {
  GridOutcome outcome;
  ReadGridPage(page, &outcome);
  return outcome;
}

void ReadGridPage(const GridPage& page, GridOutcome* into) {
  const RegisteredSheet& r = SheetFor(page.marks, page.dpi, page.landscape);
  // A second stream derived from the same seed, so the fills and shift differ from the resolution
  // and skew drawn in NthGridPage but can still be repeated.
  SheetRandom random(page.seed * 2654435761u + 17);
  SheetRequest request;
  request.seed = page.seed;
  request.dpi = page.dpi;
  // The ink goes light, normal and heavy in turn as the seed grows.
  request.ink = static_cast<Ink>(page.seed % 3);
  request.printedOutlines = page.print == GridPrint::kOutlined;
  request.outlinesOnBoxes = page.print == GridPrint::kOnBoxes || page.print == GridPrint::kDotted;
  request.outlineStroke =
      page.print == GridPrint::kDotted ? OutlineStroke::kDotted : OutlineStroke::kSolid;
  request.fills = FillsOf(r.sheet, random);
  request.scan.scaleX = page.scaleXPermille / 1000.0;
  request.scan.scaleY = page.scaleYPermille / 1000.0;
  request.scan.skewDegrees = page.skewDegrees;
  request.scan.paperSize = page.image == GridImage::kScanArea;
  request.scan.wholeSkew = page.image == GridImage::kPage;
  request.scan.runOn = page.runOn;
  request.scan.runOnRight = page.runOnRight;
  // A page enlarged on its paper brings its marks nearer the paper's edge,
  // where the mark search begins.
  const double shift = page.image == GridImage::kPage ? 1.5 : 0.5;
  request.scan.shiftXmm = random.Uniform(-shift, shift);
  request.scan.shiftYmm = random.Uniform(-shift, shift);
  request.scan.specks = random.Below(101);
  GridOutcome& outcome = *into;
  GenerateSheet(r.sheet, request, &outcome.generated);
  outcome.read = PageReading();
  outcome.wrongBoxes = 0;
  outcome.markAtImageEdge = false;
  // When generation fails, the outcome is left with an empty reading, no wrong boxes and no mark
  // at the edge.
  if (!outcome.generated.error.empty()) return;
  outcome.markAtImageEdge = MarkAtImageEdge(r.sheet, request, outcome.generated);
  outcome.read = ReadGeneratedPage(outcome.generated, r.sheet.papers[0], r.references, r.fields);
  if (!outcome.read.read) return;
  // The expected marks are taken by field position, in the same order as r.fields, which is the
  // order of the field rows of "0001".
  for (std::size_t f = 0; f < r.fields.size(); ++f) {
    const std::string& filled = outcome.generated.expected[f].marks;
    for (std::size_t b = 0; b < filled.size(); ++b)
      outcome.wrongBoxes += outcome.read.marks[f][b] != filled[b];
  }
}

const char* PrintName(GridPrint print) {
  switch (print) {
    case GridPrint::kDropOut: return "drop-out";
    case GridPrint::kOutlined: return "outlined";
    case GridPrint::kOnBoxes: return "outlined on the boxes";
    case GridPrint::kDotted: return "dotted on the boxes";
  }
  // This is reached only for a value outside the enumeration.
  return "";
}

const char* ImageName(GridImage image) {
  switch (image) {
    case GridImage::kScanArea: return "the scan area";
    case GridImage::kPage: return "the page";
    case GridImage::kPageCut: return "the page cut";
  }
  return "";
}

std::string DescribeGridPage(const GridPage& page) {
  // snprintf cuts a longer description short at 175 characters.
  char text[176];
  std::snprintf(text, sizeof text,
                "%d mark%s, %s, %.1f x %.1f %%, skew %.2f, %s, %d dpi, seed %u%s", page.marks,
                page.marks == 1 ? "" : "s", PrintName(page.print), page.scaleXPermille / 10.0,
                page.scaleYPermille / 10.0, page.skewDegrees, ImageName(page.image), page.dpi,
                page.seed, page.landscape ? ", landscape" : "");
  return text;
}
