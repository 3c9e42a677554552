// Pages of touching boxes of 4 x 3 mm read at the threshold of 50: 40 rows
// of 6 choices taking up to 3 marks and two grids of digits whose rows touch
// too. In every field one box is marked by a person's line along one of its
// sides (a pen of 0.3 to 0.5 mm, 50 to 90 % of the side long, 0.25 to 0.6
// mm inside it) and one by a scribble whose ink runs 0.5 to 1 mm over one
// side into the empty box beside it; other boxes are filled by a chance of
// 15 % (the sheet generator's SideLineAndOverrunFills). Two or three marks,
// the boxes in a drop-out colour or outlined, at 200, 300 and 400 dpi,
// scanned with the benchmark's degradations, and two marks in a drop-out
// colour copied 99.3 to 100.8 % onto paper of its own size, degraded as the
// others but for their scale. Each page is read again with
// its lines drawn through their boxes' middles: what a line reads there is
// whether it is a mark.
#include "bench/touching_boxes_pages.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/read_sheet.h"

namespace {

constexpr int kResolutions[3] = {200, 300, 400};
const char* const kKindTitles[kTouchingKinds] = {"two marks, drop-out", "two marks, outlined",
                                                 "three marks, drop-out", "three marks, outlined",
                                                 "two marks, drop-out, copy 99.3-100.8 %"};

SheetFieldRow TouchingBoxes(SheetFieldRow field) {
  field.boxWidth = 4;
  field.boxHeight = 3;
  field.threshold = 50;
  field.gap = 0;
  field.arrayGap = 0;
  return field;
}

SheetDefinition TouchingBoxesSheet(int marks) {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.name = "TOUCHING";
  paper.outputTable = "TOUCHINGOUT";
  paper.compensationMode = marks;
  paper.noiseSize = 2;
  d.papers.push_back(paper);
  char code[8], name[8];
  int n = 0;
  // Clear of the corners where the marks are searched (up to 36 x 51 mm).
  for (; n < 40; ++n) {
    std::snprintf(code, sizeof code, "%04d", n + 1);
    std::snprintf(name, sizeof name, "Q%02d", n + 1);
    d.fields.push_back(TouchingBoxes(
        DesignedCheckFieldRow(code, name, n < 20 ? 40 : 110, 55 + 8 * (n % 20), 6, 3)));
  }
  std::snprintf(code, sizeof code, "%04d", ++n);
  d.fields.push_back(TouchingBoxes(DigitGridRow(code, "ROWS", 40, 222, 3, "Ｘ")));
  std::snprintf(code, sizeof code, "%04d", ++n);
  d.fields.push_back(TouchingBoxes(DigitGridRow(code, "COLUMNS", 110, 222, 2, "Ｙ")));
  return d;
}

// Counts a field's boxes read against what was filled, and the line along a
// side against what the same line reads through the middle (`middle`, a
// density): none where that is as near the threshold as a pixel's width of
// the thinnest pen (0.3 mm) at `dpi` makes of a line (whether the pen's edge
// takes a pixel or not, all along it).
void CountField(const ExpectedField& expected, const std::string& read,
                const std::vector<int>& densities, const SideLineFills& plan, int middle,
                int threshold, int dpi, uint32_t seed, TouchingCounts* counts) {
  const double pixelOfPen = 25.4 / (0.3 * dpi);
  for (std::size_t b = 0; b < expected.marks.size(); ++b) {
    const bool sideLine = static_cast<int>(b) == plan.sideLine,
               runInto = static_cast<int>(b) == plan.runInto;
    char filled = expected.marks[b];
    if (sideLine) {
      const bool mark = middle >= threshold * (1 + pixelOfPen),
                 faint = middle <= threshold * (1 - pixelOfPen);
      ++(mark ? counts->sideLines : faint ? counts->faintLines : counts->nearThreshold);
      if (!mark && !faint) continue;
      filled = mark ? '1' : ' ';
    } else {
      ++counts->boxes;
    }
    if (runInto) ++counts->overruns;
    if (read[b] == filled) continue;
    ++(sideLine ? counts->sideLinesWrong : counts->wrong);
    counts->overrunsRead += runInto;
    if (counts->wrong + counts->sideLinesWrong <= 10) {
      std::printf("touching boxes, sheet %u, %s box %zu: read '%c' (%d), filled '%c'", seed,
                  expected.name.c_str(), b + 1, read[b], densities[b], filled);
      if (sideLine) std::printf(", a line along a side (%d through the middle)", middle);
      std::printf("%s\n", runInto ? ", run into" : "");
    }
  }
}

}  // namespace

TouchingTally ReadTouchingBoxPages(uint32_t first, uint32_t end, uint32_t step) {
  const MarkedSheet sheets[2] = {WithMarks(TouchingBoxesSheet(2), 2),
                                 WithMarks(TouchingBoxesSheet(3), 3)};
  TouchingTally tally{};
  for (uint32_t seed = first; seed < end; seed += step) {
    const int resolution = static_cast<int>(seed % 3);
    const int kind = static_cast<int>((seed / 9) % kTouchingKinds);
    const bool copy = kind == 4;
    const MarkedSheet& sheet = sheets[copy ? 0 : kind / 2];
    TouchingCounts& counts = tally.of[kind][resolution];
    SheetRandom random(seed);
    SheetRequest request = PageRequest(seed, kResolutions[resolution]);
    request.printedOutlines = kind % 2 == 1;
    std::vector<SideLineFills> plans;
    for (const SheetFieldRow& field : sheet.sheet.fields) {
      plans.push_back(SideLineAndOverrunFills(field, random));
      request.fills.insert(request.fills.end(), plans.back().fills.begin(),
                           plans.back().fills.end());
    }
    request.scan = RandomDegradation(random);
    request.scan.upsideDown = seed % 7 == 0;
    if (copy) {
      request.printedOutlines = false;
      request.scan.paperSize = true;
      request.scan.scaleX = request.scan.scaleY = (993 + random.Below(16)) / 1000.0;
    }
    // Whether a line is a mark is what it reads drawn through the middle.
    SheetRequest middle = request;
    for (FieldFill& fill : middle.fills) fill.inTheMiddle = fill.stroke == PenStroke::kSideLine;
    GeneratedSheet generated, twin;
    const PageReading read = ReadGeneratedPage(sheet.sheet, sheet.fields, request, &generated);
    const PageReading inTheMiddle = ReadGeneratedPage(sheet.sheet, sheet.fields, middle, &twin);
    ++counts.pages;
    if (!read.read || !inTheMiddle.read) {
      ++(read.offField.empty() && inTheMiddle.offField.empty() ? counts.refused
                                                               : counts.scaleRefused);
      continue;
    }
    for (std::size_t f = 0; f < plans.size(); ++f) {
      const int middle = inTheMiddle.densities[f][plans[f].sideLine];
      CountField(generated.expected[f], read.marks[f], read.densities[f], plans[f], middle,
                 sheet.sheet.fields[f].threshold, request.dpi, seed, &counts);
    }
  }
  std::fflush(stdout);
  return tally;
}

void AddTouchingTally(TouchingTally* total, const TouchingTally& tally) {
  for (int k = 0; k < kTouchingKinds; ++k) {
    for (int r = 0; r < 3; ++r) total->of[k][r] += tally.of[k][r];
  }
}

bool ReportTouchingBoxPages(const TouchingTally& tally) {
  std::printf(
      "reading accuracy, touching boxes of 4 x 3 mm at the threshold of 50, a line along "
      "a side and a fill run over into the box beside it in every field:\n");
  std::printf("  %-38s %4s %6s %7s %6s %8s %6s %6s %6s %6s %6s %8s %8s\n", "case", "dpi", "pages",
              "boxes", "wrong", "run into", "read", "lines", "faint", "near", "other", "refused",
              "no mark");
  TouchingCounts total;
  for (int k = 0; k < kTouchingKinds; ++k) {
    for (int r = 0; r < 3; ++r) {
      const TouchingCounts& t = tally.of[k][r];
      std::printf("  %-38s %4d %6ld %7ld %6ld %8ld %6ld %6ld %6ld %6ld %6ld %8ld %8ld\n",
                  kKindTitles[k], kResolutions[r], t.pages, t.boxes, t.wrong, t.overruns,
                  t.overrunsRead, t.sideLines, t.faintLines, t.nearThreshold, t.sideLinesWrong,
                  t.scaleRefused, t.refused);
      total += t;
    }
  }
  const long lines = total.sideLines + total.faintLines;
  const double share = lines ? static_cast<double>(total.sideLinesWrong) / lines : 0;
  std::printf(
      "  all: %ld pages; %ld boxes filled or left empty, %ld read otherwise (%ld of %ld run "
      "into, read marked); %ld lines along a side (%ld marks, %ld too faint; %ld near the "
      "threshold not counted), %ld read otherwise than through the middle (share %.2e); %ld "
      "pages refused with their message, %ld for a missing mark\n",
      total.pages, total.boxes, total.wrong, total.overrunsRead, total.overruns, lines,
      total.sideLines, total.faintLines, total.nearThreshold, total.sideLinesWrong, share,
      total.scaleRefused, total.refused);
  const bool met = total.wrong == 0 && share <= 1e-3 && total.refused == 0;
  std::printf(
      "  target: 0 boxes read otherwise, lines read otherwise than through the middle share "
      "<= 1e-03 (ratio %.2f), 0 pages refused for a missing mark: %s\n",
      share / 1e-3, met ? "met" : "not met");
  return met;
}
