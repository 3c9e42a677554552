// Reading accuracy on generated sheets: every sheet of the benchmark sheet
// filled at random and scanned with a random degradation (skew up to 1.5
// degrees, scale 97 to 103 %, shift, specks, light, normal and heavy ink,
// 200, 300 and 400 dpi, every seventh upside down), then read in memory as
// the run reads a page. Every fifth sheet is the back of a two-sided sheet,
// fed upside down and skewed 0.3 to 1.0 degrees, read as the back of a
// two-sided run (whose marks must agree with the back's printing). Then as
// many sheets of the designer's defaults (touching boxes, threshold 10,
// digit grids down and across) with their outlines printed, one-sided. Then
// pages scaled where their marks do not measure it: sheets of one mark
// enlarged 1.5 and 3 %, of two marks scaled 0.8 and 3 % across only (as a
// sheet feeder scales) and evenly (as a copy is), boxes printed in a
// drop-out colour and with their outlines, and of three marks scaled 3 %,
// each at 200, 300 and 400 dpi: every box read as filled or the sheet
// refused with its message. Then pages whose image is not the page at its
// scale (bench/scan_area_pages.cpp), pages outlined where this program does
// not print outlines and outlined one-mark copies (bench/outline_pages.cpp),
// and blank pages (bench/blank_pages.cpp),
// each to be refused with its message, and pages of touching boxes with
// lines along a side and fills run over into the box beside
// (bench/touching_boxes_pages.cpp). Prints for each kind the share of boxes
// read otherwise than filled and the sheets refused, with their targets and
// a verdict over all; exits 0.
//
//   reading_accuracy_bench [sheets] [jobs] [after]
//                          [scaled|grid|turned [drop-out]|touching|sheets [dpi]]
//   (10000, 1, 0)
//
// The sheets are those of seeds after + 1 to after + sheets, the scaled
// and scan area pages and the pages of touching boxes the first tenth of
// them each, the blank pages the first fiftieth; with "scaled", only the
// scaled, scan area, outline and touching boxes pages; with "touching",
// only pages of touching boxes, as many as sheets. With "grid", only
// pages of the page grid (tools/sheetgen/page_grid.h): its pages after to
// after + sheets, every one of them when sheets is 0. With "turned", only
// pages of one mark fed turned (bench/page_grid_pages.h), as many as
// sheets, those printed in a drop-out colour left out, or with "drop-out"
// read alone. With "sheets", only
// the benchmark sheet and the designer's defaults, each kind in a process
// of its own, all at `dpi` when given (the instructions a sheet costs are
// counted on them: bench/reading_instructions.sh); SHEETDESK_SAVED_PAGES
// names a folder to save each of those pages to with all it is read
// against (bench/saved_page.h), for another commit's reader.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/blank_pages.h"
#include "bench/callgrind_toggle.h"
#include "bench/outline_pages.h"
#include "bench/page_grid_pages.h"
#include "bench/page_table.h"
#include "bench/read_sheet.h"
#include "bench/reading_sheet.h"
#include "bench/saved_page.h"
#include "bench/scan_area_pages.h"
#include "bench/touching_boxes_pages.h"
#include "tools/sheetgen/page_grid.h"
#include "tools/sheetgen/page_reader.h"

namespace {

struct Tally {
  long pages = 0, boxes = 0, wrong = 0, refused = 0;
  long backs = 0, backsRefused = 0, backBoxesWrong = 0;
  long scaleRefused = 0;  // sheets refused with their message (a field that cannot follow the
                          // page's scale, a field or mark beyond its image)
  double generating = 0, reading = 0;  // seconds
};

// Counts the boxes of a page read as `read` against what was filled.
void CountBoxes(const std::vector<std::size_t>& checkFields, const GeneratedSheet& generated,
                const PageReading& read, uint32_t seed, bool back, Tally* tally) {
  for (std::size_t f = 0; f < checkFields.size(); ++f) {
    const ExpectedField& expected = generated.expected[checkFields[f]];
    for (std::size_t b = 0; b < expected.marks.size(); ++b) {
      ++tally->boxes;
      if (read.marks[f][b] == expected.marks[b]) continue;
      tally->backBoxesWrong += back;
      if (++tally->wrong <= 10) {
        std::printf("sheet %u, %s box %zu: read '%c', filled '%c'\n", seed, expected.name.c_str(),
                    b + 1, read.marks[f][b], expected.marks[b]);
      }
    }
  }
}

// The benchmark sheet printed on both sides: the back ("0002") with the
// front's fields and the back mark below its top-left one.
SheetDefinition TwoSidedBenchmarkSheet() {
  SheetDefinition sheet = BenchmarkSheet();
  SheetPaperRow back = *sheet.Paper("0001");
  back.side = "0002";
  sheet.papers.push_back(back);
  const std::size_t frontFields = sheet.fields.size();
  for (std::size_t i = 0; i < frontFields; ++i) {
    SheetFieldRow field = sheet.fields[i];
    field.side = "0002";
    sheet.fields.push_back(field);
  }
  return sheet;
}

// Which sheet a run reads.
struct SheetKind {
  const char* title;
  const char* file;  // the start of the names of its saved pages
  SheetDefinition (*make)();
  bool twoSided;         // every fifth sheet a back
  bool printedOutlines;  // box outlines printed black, as the program prints them
};

const SheetKind kSheetKinds[] = {
    {"the benchmark sheet", "benchmark", TwoSidedBenchmarkSheet, true, false},
    {"the designer's defaults", "defaults", DesignerDefaultsSheet, false, true},
};

// Ends the benchmark: figures missing a job's sheets would be no figures.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "reading_accuracy_bench: %s\n", what);
  std::exit(2);
}

// Saves `page` as read against `side` into the folder SHEETDESK_SAVED_PAGES
// names (nothing when unset), as <kind>-<seed>.page, for the reader of
// another commit to read (bench/saved_pages_read.cpp).
void SavePage(const SheetKind& kind, uint32_t seed, const SheetImage& page,
              const SheetPaperRow& paper, const SideFields& side, int dpi, int pairedSide,
              const GeneratedSheet& generated) {
  const char* folder = std::getenv("SHEETDESK_SAVED_PAGES");
  if (!folder || !*folder) return;
  SavedPage saved{page, paper, side.references.at(dpi), side.specs, pairedSide, {}};
  for (std::size_t e : side.expected) saved.filled.push_back(generated.expected[e].marks);
  char name[32];
  std::snprintf(name, sizeof name, "/%s-%03u.page", kind.file, seed);
  if (!SaveReadingPage(folder + std::string(name), saved)) Fail("a page could not be saved");
}

// Reads the sheets of seeds first, first + step, ... below end, each at the
// resolution its seed gives or all at `dpi`.
Tally ReadSheets(const SheetKind& kind, uint32_t first, uint32_t end, uint32_t step, int dpi = 0) {
  const SheetDefinition sheet = kind.make();
  const SideFields sides[2] = {FieldsOfSide(sheet, "0001"),
                               kind.twoSided ? FieldsOfSide(sheet, "0002") : SideFields{}};
  const int resolutions[3] = {200, 300, 400};

  Tally tally;
  for (uint32_t seed = first; seed < end; seed += step) {
    const bool back = kind.twoSided && seed % 5 == 0;
    const SideFields& side = sides[back ? 1 : 0];
    SheetRandom random(seed);
    SheetRequest request = PageRequest(seed, dpi ? dpi : resolutions[seed % 3]);
    request.side = back ? "0002" : "0001";
    request.printedOutlines = kind.printedOutlines;
    request.fills = RandomFills(sheet, request.side, 0.3, random);
    request.scan = RandomDegradation(random);
    request.scan.upsideDown = back || seed % 7 == 0;
    if (back) {
      const double skew = random.Uniform(0.3, 1.0);
      request.scan.skewDegrees = random.Chance(0.5) ? skew : -skew;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const GeneratedSheet generated = GenerateSheet(sheet, request);
    const auto t1 = std::chrono::steady_clock::now();
    SheetImage page = SheetImageFromGenerated(generated);
    SavePage(kind, seed, page, *sheet.Paper(request.side), side, request.dpi, back ? 2 : 0,
             generated);
    // Under callgrind started with --instr-atstart=no, the reading alone is
    // instrumented: the generator, as costly, runs at valgrind's plain speed.
    CALLGRIND_START_INSTRUMENTATION;
    const PageReading read =
        ReadPageInMemory(&page, *sheet.Paper(request.side), side.references.at(request.dpi),
                         side.specs, back ? 2 : 0);
    CALLGRIND_STOP_INSTRUMENTATION;
    const auto t2 = std::chrono::steady_clock::now();
    tally.generating += std::chrono::duration<double>(t1 - t0).count();
    tally.reading += std::chrono::duration<double>(t2 - t1).count();
    tally.backs += back;
    if (!read.read && read.RefusedWithMessage()) {
      ++tally.scaleRefused;
      std::printf("sheet %u refused: %s%s%s%s%s%s\n", seed, read.offField.c_str(),
                  read.offImage.c_str(), read.offPrint.c_str(), read.rubbedOut.c_str(),
                  read.turnedOff.c_str(),
                  !read.turnedOff.empty()   ? " moved off its place by the page's turn"
                  : !read.rubbedOut.empty() ? " may hold a fill rubbed out"
                  : !read.offPrint.empty()  ? " stands off its print"
                  : read.offImage.empty() && read.offField.empty() ? "a mark beyond the image"
                  : read.offImage.empty() ? " cannot follow the page's scale"
                                          : " lies beyond the image");
      continue;
    }
    if (!read.read) {
      ++(back ? tally.backsRefused : tally.refused);
      std::printf("sheet %u%s refused: a mark is missing\n", seed, back ? " (a back)" : "");
      continue;
    }
    CountBoxes(side.expected, generated, read, seed, back, &tally);
  }
  std::fflush(stdout);
  return tally;
}

void Add(Tally* total, const Tally& tally) {
  total->pages += tally.pages;
  total->boxes += tally.boxes;
  total->wrong += tally.wrong;
  total->refused += tally.refused;
  total->backs += tally.backs;
  total->backsRefused += tally.backsRefused;
  total->backBoxesWrong += tally.backBoxesWrong;
  total->scaleRefused += tally.scaleRefused;
  total->generating += tally.generating;
  total->reading += tally.reading;
}


// Reads `sheets` sheets, of the seeds after `after`, in `jobs` processes
// of their own (the reader's matrix is one per process): `read(first, end,
// step)` reads the sheets of seeds first, first + step, ... below end into
// a Result, which each process hands back through a pipe, and `add` sums
// them.
template <class Result, class Read, class Sum>
Result ReadInJobs(uint32_t after, long sheets, int jobs, Read read, Sum add) {
  const uint32_t end = after + 1 + static_cast<uint32_t>(sheets);
  std::vector<int> pipes;
  std::fflush(stdout);
  for (int job = 0; job < jobs; ++job) {
    int ends[2];
    if (pipe(ends) != 0) Fail("no pipe for a job");
    const pid_t child = fork();
    if (child < 0) Fail("no process for a job");
    if (child == 0) {
      close(ends[0]);
      const Result result = read(after + 1 + job, end, jobs);
      const bool sent = write(ends[1], &result, sizeof result) == sizeof result;
      _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    pipes.push_back(ends[0]);
  }
  Result total{};
  for (int fd : pipes) {
    // A result larger than a pipe's atomic write comes in pieces.
    Result result{};
    char* into = reinterpret_cast<char*>(&result);
    std::size_t got = 0;
    for (ssize_t n; got < sizeof result && (n = ::read(fd, into + got, sizeof result - got)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got != sizeof result) Fail("a job ended without its figures");
    add(&total, result);
  }
  while (wait(nullptr) > 0) {
  }
  return total;
}

// Prints a kind's figures; true when its targets are met.
bool Report(const SheetKind& kind, long sheets, const Tally& total) {
  const double share = total.boxes ? static_cast<double>(total.wrong) / total.boxes : 0;
  std::printf(
      "reading accuracy, %s: %ld sheets, %ld boxes, %ld read wrongly (share %.2e), "
      "%ld one-sided sheets refused for missing marks, %ld refused with their message "
      "(a field that cannot follow the page's scale, a field or mark beyond the image)\n",
      kind.title, sheets, total.boxes, total.wrong, share, total.refused, total.scaleRefused);
  if (kind.twoSided) {
    std::printf(
        "  backs fed upside down and skewed: %ld, %ld boxes of them read wrongly, "
        "%ld refused (counted apart)\n",
        total.backs, total.backBoxesWrong, total.backsRefused);
  }
  const bool met = share <= 1e-5 && total.refused == 0 && total.backBoxesWrong == 0;
  std::printf("  target: share <= 1e-05 (ratio %.2f), one-sided refused 0%s: %s\n", share / 1e-5,
              kind.twoSided ? ", back boxes read wrongly 0" : "", met ? "met" : "not met");
  std::printf("  time a sheet on one core: generating %.1f ms, reading %.1f ms\n",
              sheets ? total.generating * 1000 / sheets : 0.0,
              sheets ? total.reading * 1000 / sheets : 0.0);
  return met;
}

// A page scaled where its marks do not measure it, on the designer's
// defaults with one, two or three marks.
struct ScaledCase {
  const char* title;
  int mode;
  bool outlines;
  double scaleX, scaleY;
};
const ScaledCase kScaledCases[] = {
    {"one mark, drop-out, 1.5 % larger", 1, false, 1.015, 1.015},
    {"one mark, drop-out, 3 % larger", 1, false, 1.03, 1.03},
    {"one mark, outlined, 1.5 % larger", 1, true, 1.015, 1.015},
    {"one mark, outlined, 3 % larger", 1, true, 1.03, 1.03},
    {"two marks, drop-out, 0.8 % across only", 2, false, 1.008, 1},
    {"two marks, drop-out, 3 % across only", 2, false, 1.03, 1},
    {"two marks, drop-out, 0.8 % both ways", 2, false, 1.008, 1.008},
    {"two marks, drop-out, 3 % both ways", 2, false, 1.03, 1.03},
    {"two marks, outlined, 0.8 % across only", 2, true, 1.008, 1},
    {"two marks, outlined, 3 % across only", 2, true, 1.03, 1},
    {"two marks, outlined, 3 % both ways", 2, true, 1.03, 1.03},
    {"three marks, drop-out, 3 % both ways", 3, false, 1.03, 1.03},
};
constexpr int kScaledCaseCount = sizeof kScaledCases / sizeof kScaledCases[0];
const int kResolutions[3] = {200, 300, 400};

// The tallies of the scaled pages, by case and resolution.
struct ScaledTally {
  Tally of[kScaledCaseCount][3];
};

// Reads the scaled pages of seeds first, first + step, ... below end: seed
// k is case k % cases at resolution (k / cases) % 3, filled at random,
// shifted, specked and, but with one mark (whose page is read unturned),
// skewed up to half a degree.
ScaledTally ReadScaledSheets(uint32_t first, uint32_t end, uint32_t step) {
  MarkedSheet sheets[4];  // by mode
  for (int mode = 1; mode <= 3; ++mode) sheets[mode] = WithMarks(DesignerDefaultsSheet(), mode);
  ScaledTally tallies{};
  for (uint32_t seed = first; seed < end; seed += step) {
    const ScaledCase& c = kScaledCases[seed % kScaledCaseCount];
    const int resolution = static_cast<int>((seed / kScaledCaseCount) % 3);
    Tally& tally = tallies.of[seed % kScaledCaseCount][resolution];
    const SheetDefinition& sheet = sheets[c.mode].sheet;
    const SideFields& side = sheets[c.mode].fields;
    SheetRandom random(seed);
    SheetRequest request = PageRequest(seed, kResolutions[resolution]);
    request.printedOutlines = c.outlines;
    request.fills = RandomFills(sheet, "0001", 0.3, random);
    request.scan.scaleX = c.scaleX;
    request.scan.scaleY = c.scaleY;
    request.scan.skewDegrees = c.mode == 1 ? 0 : random.Uniform(-0.5, 0.5);
    request.scan.shiftXmm = random.Uniform(-2, 2);
    request.scan.shiftYmm = random.Uniform(-2, 2);
    request.scan.specks = random.Below(201);
    const auto t0 = std::chrono::steady_clock::now();
    const GeneratedSheet generated = GenerateSheet(sheet, request);
    const auto t1 = std::chrono::steady_clock::now();
    SheetImage page = SheetImageFromGenerated(generated);
    const PageReading read =
        ReadPageInMemory(&page, sheet.papers[0], side.references.at(request.dpi), side.specs);
    const auto t2 = std::chrono::steady_clock::now();
    tally.generating += std::chrono::duration<double>(t1 - t0).count();
    tally.reading += std::chrono::duration<double>(t2 - t1).count();
    ++tally.pages;
    if (!read.read) {
      ++(read.RefusedWithMessage() ? tally.scaleRefused : tally.refused);
      continue;
    }
    CountBoxes(side.expected, generated, read, seed, false, &tally);
  }
  std::fflush(stdout);
  return tallies;
}

// Prints the scaled pages' figures, case by case and resolution by
// resolution; true when no box was read wrongly and no page lost a mark.
bool ReportScaled(const ScaledTally& tallies) {
  std::vector<PageCounts> rows;
  for (int c = 0; c < kScaledCaseCount; ++c) {
    for (int r = 0; r < 3; ++r) {
      const Tally& t = tallies.of[c][r];
      rows.push_back({kScaledCases[c].title, kResolutions[r], t.pages, t.boxes, t.wrong,
                      t.scaleRefused, t.refused});
    }
  }
  return PrintPageTable(
      "reading accuracy, pages scaled where their marks do not measure it "
      "(the designer's defaults):",
      rows);
}

}  // namespace

int main(int argc, char** argv) {
  const long sheets = argc > 1 ? std::atol(argv[1]) : 10000;
  const int jobs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  const auto after = static_cast<uint32_t>(argc > 3 ? std::atol(argv[3]) : 0);
  const bool scaledOnly = argc > 4 && std::string(argv[4]) == "scaled";
  if (argc > 4 && std::string(argv[4]) == "grid") {
    const long pages = sheets > 0 ? sheets : GridPageCount();
    const bool met = ReportGridPages(
        ReadInJobs<GridTally>(after, pages, jobs, ReadGridPages, AddGridTally), pages);
    std::printf("verdict: %d of 1 sheets' targets met\n", met ? 1 : 0);
    return 0;
  }
  if (argc > 4 && std::string(argv[4]) == "turned") {
    const bool dropOut = argc > 5 && std::string(argv[5]) == "drop-out";
    const bool met =
        ReportTurnedOneMarkPages(ReadInJobs<GridTally>(
                                     after, sheets, jobs,
                                     [dropOut](uint32_t first, uint32_t end, uint32_t step) {
                                       return ReadTurnedOneMarkPages(first, end, step, dropOut);
                                     },
                                     AddGridTally),
                                 sheets, dropOut);
    std::printf("verdict: %d of 1 sheets' targets met\n", met ? 1 : 0);
    return 0;
  }
  if (argc > 4 && std::string(argv[4]) == "touching") {
    const bool met = ReportTouchingBoxPages(
        ReadInJobs<TouchingTally>(after, sheets, jobs, ReadTouchingBoxPages, AddTouchingTally));
    std::printf("verdict: %d of 1 sheets' targets met\n", met ? 1 : 0);
    return 0;
  }
  const bool sheetsOnly = argc > 4 && std::string(argv[4]) == "sheets";
  const int dpi = sheetsOnly && argc > 5 ? std::atoi(argv[5]) : 0;
  const int sheetKinds =
      scaledOnly ? 0 : static_cast<int>(sizeof kSheetKinds / sizeof kSheetKinds[0]);
  int met = 0;
  for (int k = 0; k < sheetKinds; ++k) {
    const SheetKind& kind = kSheetKinds[k];
    const Tally total = ReadInJobs<Tally>(
        after, sheets, jobs,
        [&kind, dpi](uint32_t first, uint32_t end, uint32_t step) {
          return ReadSheets(kind, first, end, step, dpi);
        },
        Add);
    met += Report(kind, sheets, total);
  }
  if (sheetsOnly) {
    std::printf("verdict: %d of %d sheets' targets met\n", met, sheetKinds);
    return 0;
  }
  // A tenth as many scaled pages, at least one of each case at each resolution.
  const long scaled = std::max<long>(sheets / 10, 3 * kScaledCaseCount);
  met += ReportScaled(ReadInJobs<ScaledTally>(after, scaled, jobs, ReadScaledSheets,
                                              [](ScaledTally* total, const ScaledTally& t) {
                                                for (int c = 0; c < kScaledCaseCount; ++c) {
                                                  for (int r = 0; r < 3; ++r)
                                                    Add(&total->of[c][r], t.of[c][r]);
                                                }
                                              }));
  met += ReportScanAreaPages(scaled, after);
  met += ReportOutlinePages(scaled, after);
  met += ReportTouchingBoxPages(
      ReadInJobs<TouchingTally>(after, scaled, jobs, ReadTouchingBoxPages, AddTouchingTally));
  // A fiftieth as many blank pages, at least one of each case.
  const bool blank = !scaledOnly;
  if (blank) met += ReportBlankPages(std::max<long>(sheets / 50, 18), after);
  std::printf("verdict: %d of %d sheets' targets met\n", met, sheetKinds + 4 + (blank ? 1 : 0));
  return 0;
}
