// Pages whose image is not the page scanned at its scale, read as the run
// reads a page: the designer's defaults copied 1 to 2 % larger or smaller
// onto paper of their own size; scanned at 100 % over an area 1, 2, 15 or
// 20 % longer than the paper, 3 to 30 % shorter (the last cutting the
// lowest fields), 3 % narrower, or Letter's for A4 (shorter and wider);
// scaled 97.5 to 102.5 % (98 and 102 % across only too) and skewed 1.2 to
// 1.7 degrees in an image that holds the whole skewed page; with one mark
// stretched 98, 102 and 103 % across, its image as long as its paper;
// their boxes in a drop-out colour or outlined, at 200, 300 and 400 dpi.
#include "bench/scan_area_pages.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/page_table.h"
#include "bench/read_sheet.h"
#include "bench/reading_sheet.h"

namespace {

constexpr int kResolutions[3] = {200, 300, 400};

struct AreaCase {
  const char* title;
  int mode;
  bool outlines;
  double scaleX, scaleY;
  bool paperSize;         // a copy on its paper
  double runOn;           // the scan area runs on below the page (negative: ends short of it)
  bool skewedWhole;       // skewed 1.2 to 1.7 degrees, the image holding it whole
  double runOnRight = 0;  // the scan area runs on right of the page (negative: ends short)
};
const AreaCase kCases[] = {
    {"two marks, drop-out, copy 98.5 % on paper", 2, false, 0.985, 0.985, true, 0, false},
    {"two marks, drop-out, copy 99 % on paper", 2, false, 0.99, 0.99, true, 0, false},
    {"two marks, drop-out, copy 101 % on paper", 2, false, 1.01, 1.01, true, 0, false},
    {"two marks, drop-out, copy 101.5 % on paper", 2, false, 1.015, 1.015, true, 0, false},
    {"two marks, drop-out, copy 102 % on paper", 2, false, 1.02, 1.02, true, 0, false},
    {"two marks, outlined, copy 98.5 % on paper", 2, true, 0.985, 0.985, true, 0, false},
    {"two marks, outlined, copy 102 % on paper", 2, true, 1.02, 1.02, true, 0, false},
    {"two marks, drop-out, 100 %, area 1 % longer", 2, false, 1, 1, false, 0.01, false},
    {"two marks, drop-out, 100 %, area 2 % longer", 2, false, 1, 1, false, 0.02, false},
    {"two marks, outlined, 100 %, area 2 % longer", 2, true, 1, 1, false, 0.02, false},
    {"one mark, drop-out, 100 %, area 2 % longer", 1, false, 1, 1, false, 0.02, false},
    {"one mark, outlined, 100 %, area 2 % longer", 1, true, 1, 1, false, 0.02, false},
    {"two marks, drop-out, 97.5 %, skewed whole", 2, false, 0.975, 0.975, false, 0, true},
    {"two marks, drop-out, 100 %, skewed whole", 2, false, 1, 1, false, 0, true},
    {"two marks, drop-out, 102.5 %, skewed whole", 2, false, 1.025, 1.025, false, 0, true},
    {"two marks, drop-out, 102.5 % across, skewed whole", 2, false, 1.025, 1, false, 0, true},
    {"two marks, drop-out, 98 % across, skewed whole", 2, false, 0.98, 1, false, 0, true},
    {"two marks, drop-out, 102 % across, skewed whole", 2, false, 1.02, 1, false, 0, true},
    {"one mark, drop-out, 98 % across only", 1, false, 0.98, 1, false, 0, false},
    {"one mark, drop-out, 102 % across only", 1, false, 1.02, 1, false, 0, false},
    {"one mark, drop-out, 103 % across only", 1, false, 1.03, 1, false, 0, false},
    {"one mark, drop-out, 100 %, area 15 % longer", 1, false, 1, 1, false, 0.15, false},
    {"one mark, outlined, 100 %, area 20 % longer", 1, true, 1, 1, false, 0.2, false},
    {"two marks, drop-out, 100 %, area 15 % longer", 2, false, 1, 1, false, 0.15, false},
    {"two marks, drop-out, 100 %, area 20 % longer", 2, false, 1, 1, false, 0.2, false},
    {"three marks, drop-out, 100 %, area 15 % longer", 3, false, 1, 1, false, 0.15, false},
    {"three marks, outlined, 100 %, area 20 % longer", 3, true, 1, 1, false, 0.2, false},
    {"one mark, drop-out, 100 %, area 6 % shorter", 1, false, 1, 1, false, -0.06, false},
    {"one mark, outlined, 100 %, area 20 % shorter", 1, true, 1, 1, false, -0.2, false},
    {"two marks, drop-out, 100 %, area 6 % shorter", 2, false, 1, 1, false, -0.06, false},
    {"two marks, drop-out, 100 %, area 20 % shorter", 2, false, 1, 1, false, -0.2, false},
    {"two marks, drop-out, 100 %, area 30 % shorter", 2, false, 1, 1, false, -0.3, false},
    {"two marks, outlined, 100 %, area 30 % shorter", 2, true, 1, 1, false, -0.3, false},
    {"three marks, drop-out, 100 %, area 3 % shorter", 3, false, 1, 1, false, -0.03, false},
    {"three marks, drop-out, 100 %, area 6 % shorter", 3, false, 1, 1, false, -0.06, false},
    {"three marks, outlined, 100 %, area 20 % shorter", 3, true, 1, 1, false, -0.2, false},
    {"one mark, drop-out, 100 %, area 3 % narrower", 1, false, 1, 1, false, 0, false, -0.03},
    {"two marks, drop-out, 100 %, area 3 % narrower", 2, false, 1, 1, false, 0, false, -0.03},
    {"two marks, drop-out, 100 %, Letter for A4", 2, false, 1, 1, false, -0.06, false, 0.03},
    {"three marks, drop-out, 100 %, Letter for A4", 3, false, 1, 1, false, -0.06, false, 0.03},
};
constexpr int kCaseCount = sizeof kCases / sizeof kCases[0];

// Reads the page of `seed` in case `c` at `dpi` into `tally`.
void ReadPage(const AreaCase& c, const MarkedSheet& m, int dpi, uint32_t seed, PageCounts* tally) {
  SheetRandom random(seed);
  SheetRequest request = PageRequest(seed, dpi);
  request.printedOutlines = c.outlines;
  request.fills = RandomFills(m.sheet, "0001", 0.3, random);
  request.scan.scaleX = c.scaleX;
  request.scan.scaleY = c.scaleY;
  request.scan.paperSize = c.paperSize;
  request.scan.runOn = c.runOn;
  request.scan.runOnRight = c.runOnRight;
  request.scan.wholeSkew = c.skewedWhole;
  // A page of one mark is read as it lies; a copy enlarged on its paper
  // brings its marks nearer the paper's edge.
  const double skew = c.skewedWhole ? random.Uniform(1.2, 1.7) : random.Uniform(0, 0.5);
  request.scan.skewDegrees = c.mode == 1 ? 0 : random.Chance(0.5) ? skew : -skew;
  request.scan.shiftXmm = random.Uniform(-0.5, 0.5);
  request.scan.shiftYmm = random.Uniform(-0.5, 0.5);
  request.scan.specks = random.Below(201);
  GeneratedSheet generated;
  const PageReading read = ReadGeneratedPage(m.sheet, m.fields, request, &generated);
  CountPage(m.fields, generated, read, "scan area", c.title, seed, dpi, tally);
}

}  // namespace

bool ReportScanAreaPages(long pages, uint32_t after) {
  const MarkedSheet sheets[3] = {WithMarks(DesignerDefaultsSheet(), 1),
                                 WithMarks(DesignerDefaultsSheet(), 2),
                                 WithMarks(DesignerDefaultsSheet(), 3)};
  std::vector<PageCounts> rows;
  for (const AreaCase& c : kCases) {
    for (int dpi : kResolutions) rows.push_back({c.title, dpi});
  }
  // Seed k is case k % cases at resolution (k / cases) % 3: every case in
  // turn, each at least once at each resolution.
  const long read = std::max<long>(pages, 3 * kCaseCount);
  for (uint32_t seed = after + 1; seed <= after + static_cast<uint32_t>(read); ++seed) {
    const int c = static_cast<int>(seed % kCaseCount);
    const int r = static_cast<int>((seed / kCaseCount) % 3);
    ReadPage(kCases[c], sheets[kCases[c].mode - 1], kResolutions[r], seed, &rows[c * 3 + r]);
  }
  return PrintPageTable(
      "reading accuracy, pages whose image is not the page at its scale "
      "(the designer's defaults):",
      rows);
}
