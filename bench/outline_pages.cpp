// Pages printed with outlines as another program or a print shop prints
// them, read as the run reads a page: the benchmark sheet with one mark, its
// outlines on each box's own rectangle (solid, dotted, dashed) or dotted
// where this program prints them, scanned light (thin lines broken) or heavy
// (thickened), boxes filled at random and others filled and rubbed out; and
// the designer's defaults with one mark, outlined, copied 99 to 102.5 % onto
// paper of their own size. At 200, 300 and 400 dpi. A dotted outline's dots
// are specks to a sheet whose specks are erased: the copies outlined dotted
// are of a sheet that erases none.
#include "bench/outline_pages.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "bench/page_table.h"
#include "bench/reading_sheet.h"
#include "tools/sheetgen/page_reader.h"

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
};
constexpr int kCaseCount = sizeof kCases / sizeof kCases[0];

// A sheet of one mark, its check fields as the reader takes them, and its
// mark registered at each resolution.
struct OneMarkSheet {
  SheetDefinition sheet;
  std::vector<SheetFieldSpec> fields;
  std::vector<std::size_t> expected;  // the check fields among the generated page's
  std::map<int, ReferenceMarks> references;
};
OneMarkSheet MakeOneMarkSheet(SheetDefinition sheet, int noiseSize) {
  OneMarkSheet m;
  m.sheet = std::move(sheet);
  m.sheet.papers[0].compensationMode = 1;
  m.sheet.papers[0].noiseSize = noiseSize;
  const std::vector<const SheetFieldRow*> rows = m.sheet.FieldsOf("0001");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]->IsCheck()) continue;
    m.fields.push_back(FieldSpecFromRow(*rows[i]));
    m.expected.push_back(i);
  }
  for (int dpi : kResolutions) m.references[dpi] = RegisterCleanPage(m.sheet, "0001", dpi);
  return m;
}

void ReadPage(const OutlineCase& c, const OneMarkSheet& m, int dpi, uint32_t seed, PageCounts* tally) {
  SheetRandom random(seed);
  SheetRequest request;
  request.seed = seed;
  request.dpi = dpi;
  request.ink = static_cast<Ink>((seed / 3) % 3);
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
  const GeneratedSheet generated = GenerateSheet(m.sheet, request);
  SheetImage page = SheetImageFromGenerated(generated);
  const PageReading read = ReadPageInMemory(&page, m.sheet.papers[0], m.references.at(dpi), m.fields);
  ++tally->pages;
  if (!read.read) {
    ++(read.RefusedWithMessage() ? tally->refused : tally->noMark);
    return;
  }
  for (std::size_t f = 0; f < m.fields.size(); ++f) {
    const ExpectedField& expected = generated.expected[m.expected[f]];
    for (std::size_t b = 0; b < expected.marks.size(); ++b) {
      ++tally->boxes;
      if (read.marks[f][b] == expected.marks[b]) continue;
      if (++tally->wrong <= 10) {
        std::printf("outline page %u (%s, %d dpi), %s box %zu: read '%c' (%d), filled '%c'\n", seed,
                    c.title, dpi, expected.name.c_str(), b + 1, read.marks[f][b], read.densities[f][b],
                    expected.marks[b]);
      }
    }
  }
}

}  // namespace

bool ReportOutlinePages(long pages, uint32_t after) {
  const OneMarkSheet bench = MakeOneMarkSheet(BenchmarkSheet(), 2);
  const OneMarkSheet copies = MakeOneMarkSheet(DesignerDefaultsSheet(), 2);
  const OneMarkSheet unerased = MakeOneMarkSheet(DesignerDefaultsSheet(), 0);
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
    const OneMarkSheet& m = !oc.copy ? bench : oc.stroke == OutlineStroke::kDotted ? unerased : copies;
    ReadPage(oc, m, kResolutions[r], seed, &rows[c * 3 + r]);
  }
  return PrintPageTable("reading accuracy, outlines printed where this program does not print "
                        "them, fills rubbed out, and outlined one-mark copies on their paper:",
                        rows);
}
