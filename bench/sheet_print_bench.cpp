// Printing blank OCR sheets under Wine through CUPS to the PDF printer:
// numbered sheets a second for a run of 1,000 (the program's job alone, and
// until the PDF is whole), and the reading speed on pages the program
// printed (rendered at 300 dpi, filled and scanned) next to the generator's
// own pages of the same sheet with the same fills and scans: the ratio
// printed / generated. Each run prints its figures; then min / median / max
// over the runs against the targets, with their ratios; exits 0.
//
//   sheet_print_bench [sheets] [pages read] [runs]   (1000, 200, 1)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/spread.h"
#include "foundation/db.h"
#include "foundation/test_hooks.h"
#include "tally/sheet_printing.h"
#include "tests/support/hook_recorder.h"
#include "tools/print_round_trip/round_trip.h"

namespace {

constexpr double kTargetPagesPerSecond = 20;
constexpr double kTargetReadingRatio = 0.9;

int CountBoxes(const MessageBoxCall& call, void* count) {
  ++*static_cast<int*>(count);
  std::fprintf(stderr, "box: %s\n", call.text.c_str());
  return IDOK;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* Verdict(bool met) { return met ? "met" : "not met"; }

// The figures of one run.
struct RunFigures {
  double pdfRate = 0, jobRate = 0, afterJob = 0;  // pages a second; seconds
  double printedRate = 0, generatedRate = 0;      // pages read a second
  int printedWrong = 0, generatedWrong = 0, boxesRead = 0;
};

// A numbered run of `sheets` into a PDF; false when it did not print.
bool PrintRun(int sheets, const int& boxes, RunFigures* f) {
  ModalDialogRecorder dialogs(ChooseDefaultPrinter);
  SheetPrintRequest& r = g_sheetPrintRequest;
  r.documentName = UniqueDocumentName("bench");
  r.idField = "ID";
  r.startNumber = "000001";
  char last[16];
  std::snprintf(last, sizeof last, "%06d", sheets);
  r.endNumber = last;
  const auto start = std::chrono::steady_clock::now();
  const int rc = PrintSheetsWithIds(kSideChoiceNone);
  const double job = Since(start);
  const std::string pdf = rc == 0 ? WaitForPdfFile(r.documentName, 1800 * 1000) : "";
  const double whole = Since(start);
  if (pdf.empty()) {
    std::printf("the run of %d sheets did not print (%d message boxes)\n", sheets, boxes);
    return false;
  }
  DeleteFileA(pdf.c_str());
  f->pdfRate = sheets / whole;
  f->jobRate = sheets / job;
  f->afterJob = whole - job;
  std::printf("numbered sheets: %d printed, the job %.2f s (%.1f pages a second), into the PDF "
              "%.2f s: %.1f pages a second; of that, after the job (the spooler, CUPS and its "
              "Ghostscript backend): %.2f s\n",
              sheets, job, f->jobRate, whole, f->pdfRate, f->afterJob);
  return true;
}

// Reads `reads` fills of the printed page and of the generator's own page
// of the same sheet, one after the other.
void ReadPages(const SheetDefinition& sheet, const GeneratedSheet& printed, int reads,
               RunFigures* f) {
  double printedSeconds = 0, generatedSeconds = 0;
  for (int k = 1; k <= reads; ++k) {
    const RoundTripCase c{300, static_cast<uint32_t>(k), true};
    const RoundTripResult p = ReadFilledPage(sheet, printed, c);
    const RoundTripResult g = ReadGeneratedPage(sheet, c);
    printedSeconds += p.seconds;
    generatedSeconds += g.seconds;
    f->printedWrong += p.wrong + (p.read ? 0 : 1);
    f->generatedWrong += g.wrong + (g.read ? 0 : 1);
    f->boxesRead += p.boxes;
  }
  f->printedRate = reads / printedSeconds;
  f->generatedRate = reads / generatedSeconds;
  std::printf("reading at 300 dpi, %d pages each: printed %.1f pages a second (%d faults in %d "
              "boxes), generated %.1f pages a second (%d faults); printed / generated %.2f\n",
              reads, f->printedRate, f->printedWrong, f->boxesRead, f->generatedRate,
              f->generatedWrong, f->printedRate / f->generatedRate);
}

// Min / median / max over the runs of one figure.
template <typename Field>
Spread Over(const std::vector<RunFigures>& runs, Field field) {
  std::vector<double> values;
  for (const RunFigures& f : runs) values.push_back(field(f));
  return SpreadOf(values);
}

}  // namespace

int main(int argc, char** argv) {
  const int sheets = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const int reads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  const int runCount = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  int boxes = 0;
  SetMessageBoxHook(CountBoxes, &boxes);
  db_init();
  const SheetDefinition sheet = RoundTripSheet();
  if (OpenRoundTripSheet("sheet_print_bench_work", sheet) != 0) {
    std::printf("the benchmark's sheet could not be opened\n");
    return 0;
  }
  // The page read: the program's print of the sheet, rendered at 300 dpi.
  std::vector<std::vector<PdfPage>> rendered;
  std::string why;
  if (PrintNumberedSheets("000001", "000002", 600, {300}, &rendered, &why) != 0) {
    std::printf("the pages to read could not be printed: %s\n", why.c_str());
    return 0;
  }
  const GeneratedSheet printed = PrintedPageOf(rendered[0][0]);

  std::vector<RunFigures> runs;
  for (int run = 1; run <= runCount; ++run) {
    std::printf("run %d of %d\n", run, runCount);
    RunFigures f;
    if (!PrintRun(sheets, boxes, &f)) return 0;
    ReadPages(sheet, printed, reads, &f);
    runs.push_back(f);
    std::fflush(stdout);
  }

  // After the job the document is Wine's spooler's and CUPS's: its backend
  // turns the PostScript into the PDF with Ghostscript.
  const Spread pdf = Over(runs, [](const RunFigures& f) { return f.pdfRate; });
  const Spread job = Over(runs, [](const RunFigures& f) { return f.jobRate; });
  const Spread after = Over(runs, [](const RunFigures& f) { return f.afterJob; });
  const Spread printedRate = Over(runs, [](const RunFigures& f) { return f.printedRate; });
  const Spread generatedRate = Over(runs, [](const RunFigures& f) { return f.generatedRate; });
  const Spread ratio =
      Over(runs, [](const RunFigures& f) { return f.printedRate / f.generatedRate; });
  int printedWrong = 0, generatedWrong = 0, boxesRead = 0;
  for (const RunFigures& f : runs) {
    printedWrong += f.printedWrong;
    generatedWrong += f.generatedWrong;
    boxesRead += f.boxesRead;
  }
  std::printf("over %d run(s), min / median / max:\n", runCount);
  std::printf("  pages a second into the PDF: %.1f / %.1f / %.1f; target %.0f (ratio of the median "
              "%.2f): %s\n",
              pdf.min, pdf.median, pdf.max, kTargetPagesPerSecond, pdf.median / kTargetPagesPerSecond,
              Verdict(pdf.median >= kTargetPagesPerSecond));
  std::printf("  pages a second of the program's job alone: %.1f / %.1f / %.1f\n", job.min, job.median,
              job.max);
  std::printf("  seconds after the job (spooler, CUPS, Ghostscript backend): %.2f / %.2f / %.2f\n",
              after.min, after.median, after.max);
  std::printf("  printed pages read a second: %.1f / %.1f / %.1f; generated: %.1f / %.1f / %.1f\n",
              printedRate.min, printedRate.median, printedRate.max, generatedRate.min,
              generatedRate.median, generatedRate.max);
  std::printf("  printed / generated: %.2f / %.2f / %.2f; target at least %.1f (ratio of the "
              "median %.2f): %s\n",
              ratio.min, ratio.median, ratio.max, kTargetReadingRatio,
              ratio.median / kTargetReadingRatio, Verdict(ratio.median >= kTargetReadingRatio));
  std::printf("  faults on printed pages: %d in %d boxes; target 0: %s (generated pages: %d)\n",
              printedWrong, boxesRead, Verdict(printedWrong == 0), generatedWrong);
  const int met = (pdf.median >= kTargetPagesPerSecond) + (ratio.median >= kTargetReadingRatio) +
                  (printedWrong == 0);
  std::printf("verdict: %d of 3 targets met\n", met);
  SetMessageBoxHook(nullptr, nullptr);
  db_term();
  return 0;
}
