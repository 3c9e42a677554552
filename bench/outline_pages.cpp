// Pages printed with outlines as another program or a print shop prints
// them, read as the run reads a page: the benchmark sheet with one mark, its
// outlines on each box's own rectangle (solid, dotted, dashed) or dotted
// where this program prints them, scanned light (thin lines broken) or heavy
// (thickened), boxes filled at random and others filled and rubbed out; and
// the designer's defaults with one mark, outlined, copied 99 to 102.5 % onto
// paper of their own size. At 200, 300 and 400 dpi. Every sheet erases
// specks of up to 0.4 mm, as the designer's defaults do: a dotted outline's
// dots, and the pieces a light scan leaves of a thin line, are such specks.
#include "bench/outline_pages.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/page_table.h"
#include "bench/read_sheet.h"
#include "bench/reading_sheet.h"

namespace {

constexpr int kResolutions[3] = {200, 300, 400};

struct OutlineCase {
  const char* title;
  bool copy;  // the designer's defaults copied on their paper, else the benchmark sheet
  bool onBoxes;
  OutlineStroke stroke;
  ScanTone tone;
  double scale = 1;
};
const OutlineCase kCases[] = {
    {"solid on the boxes, light scan", false, true, OutlineStroke::kSolid, ScanTone::kLight},
    {"solid on the boxes, heavy scan", false, true, OutlineStroke::kSolid, ScanTone::kHeavy},
    {"dotted on the boxes, light scan", false, true, OutlineStroke::kDotted, ScanTone::kLight},
    {"dotted on the boxes, heavy scan", false, true, OutlineStroke::kDotted, ScanTone::kHeavy},
    {"dashed on the boxes, light scan", false, true, OutlineStroke::kDashed, ScanTone::kLight},
    {"dashed on the boxes, heavy scan", false, true, OutlineStroke::kDashed, ScanTone::kHeavy},
    {"dotted as printed here, light scan", false, false, OutlineStroke::kDotted, ScanTone::kLight},
    {"dotted as printed here, heavy scan", false, false, OutlineStroke::kDotted, ScanTone::kHeavy},
    {"copy 99 %, outlined here", true, false, OutlineStroke::kSolid, ScanTone::kNormal, 0.99},
    {"copy 99.5 %, dashed on boxes", true, true, OutlineStroke::kDashed, ScanTone::kNormal, 0.995},
    {"copy 100.5 %, solid on boxes", true, true, OutlineStroke::kSolid, ScanTone::kHeavy, 1.005},
    {"copy 101.5 %, dotted on boxes", true, true, OutlineStroke::kDotted, ScanTone::kLight, 1.015},
    {"copy 102 %, dashed on boxes", true, true, OutlineStroke::kDashed, ScanTone::kLight, 1.02},
    {"copy 102.5 %, solid on boxes", true, true, OutlineStroke::kSolid, ScanTone::kNormal, 1.025},
    {"copy 99.3 %, dotted here", true, false, OutlineStroke::kDotted, ScanTone::kNormal, 0.993},
    {"copy 100.8 %, dotted on boxes", true, true, OutlineStroke::kDotted, ScanTone::kHeavy, 1.008},
};
constexpr int kCaseCount = sizeof kCases / sizeof kCases[0];

// `sheet` with one mark, erasing specks up to `noiseSize`.
MarkedSheet MakeOneMarkSheet(SheetDefinition sheet, int noiseSize) {
  sheet.papers[0].noiseSize = noiseSize;
  return WithMarks(std::move(sheet), 1);
}

void ReadPage(const OutlineCase& c, const MarkedSheet& m, int dpi, uint32_t seed,
              PageCounts* tally) {
  SheetRandom random(seed);
  SheetRequest request = PageRequest(seed, dpi);
  request.printedOutlines = !c.onBoxes;
  request.outlinesOnBoxes = c.onBoxes;
  request.outlineStroke = c.stroke;
  request.fills = RandomFills(m.sheet, "0001", 0.3, random);
  const std::vector<FieldFill> erased = ErasedFills(m.sheet, "0001", request.fills, 0.2, random);
  request.fills.insert(request.fills.end(), erased.begin(), erased.end());
  request.scan.scaleX = request.scan.scaleY = c.scale;
  request.scan.paperSize = c.copy;
  request.scan.tone = c.tone;
  request.scan.shiftXmm = random.Uniform(-1, 1);
  request.scan.shiftYmm = random.Uniform(-1, 1);
  request.scan.specks = m.sheet.papers[0].noiseSize > 0 ? random.Below(201) : 0;
  GeneratedSheet generated;
  const PageReading read = ReadGeneratedPage(m.sheet, m.fields, request, &generated);
  CountPage(m.fields, generated, read, "outline", c.title, seed, dpi, tally);
}

}  // namespace

bool ReportOutlinePages(long pages, uint32_t after) {
  const MarkedSheet bench = MakeOneMarkSheet(BenchmarkSheet(), 2);
  const MarkedSheet copies = MakeOneMarkSheet(DesignerDefaultsSheet(), 2);
  std::vector<PageCounts> rows;
  for (const OutlineCase& c : kCases) {
    for (int dpi : kResolutions) rows.push_back({c.title, dpi});
  }
  // Seed k is case k % cases at resolution (k / cases) % 3.
  const long read = std::max<long>(pages, 3 * kCaseCount);
  for (uint32_t seed = after + 1; seed <= after + static_cast<uint32_t>(read); ++seed) {
    const int c = static_cast<int>(seed % kCaseCount);
    const int r = static_cast<int>((seed / kCaseCount) % 3);
    const OutlineCase& oc = kCases[c];
    const MarkedSheet& m = oc.copy ? copies : bench;
    ReadPage(oc, m, kResolutions[r], seed, &rows[c * 3 + r]);
  }
  return PrintPageTable(
      "reading accuracy, outlines printed where this program does not print "
      "them, fills rubbed out, and outlined one-mark copies on their paper:",
      rows);
}
