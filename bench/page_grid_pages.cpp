/*
 * Reads pages of the page grid, and one-mark pages fed turned, into a GridTally kept by kind and
 * resolution, and prints those tallies as tables. ReadGridPages and ReadTurnedOneMarkPages choose
 * a page for each seed, count the pages they skip as beyond their evidence, and pass the rest to
 * ReadIntoTally, which reads each page and sorts it into refused, missing mark or boxes read.
 * AddGridTally sums the tallies that separate jobs return. The Report functions turn a tally into
 * rows through TallyRows and KindTitle and print them with PrintPageTable. A page the generator
 * cannot make ends the process with status 2.
 */
#include "bench/page_grid_pages.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sheetgen/page_grid.h"

namespace {

constexpr int kResolutions[3] = {200, 300, 400};
// The kind is ((marks - 1) * 4 + print) * 3 + image, so two marks, print 2 and image 1 gives (4 +
// 2) * 3 + 1 = 19; KindTitle undoes this with kind / 12, kind / 3 % 4 and kind % 3.
int KindOf(const GridPage& page) {
  return ((page.marks - 1) * 4 + static_cast<int>(page.print)) * 3 + static_cast<int>(page.image);
}

// "two marks, dotted on the boxes, the page cut", by kind.
const char* KindTitle(int kind) {
  // Each title is built once and kept in a static array, so the pointer returned stays usable
  // after the call; PageCounts stores this pointer as its title.
  static std::string titles[kGridKinds];
  std::string& title = titles[kind];
  if (title.empty()) {
    const char* const marks[3] = {"one mark", "two marks", "three marks"};
    title = std::string(marks[kind / 12]) + ", " + PrintName(static_cast<GridPrint>(kind / 3 % 4)) +
            ", " + ImageName(static_cast<GridImage>(kind % 3));
  }
  return title.c_str();
}

// Any resolution other than 200 or 300 falls into the 400 dpi column.
int ResolutionOf(int dpi) { return dpi == 200 ? 0 : dpi == 300 ? 1 : 2; }

}  // namespace

namespace {

// Reads `page` into its kind's counts of `tally`.
void ReadIntoTally(const GridPage& page, GridTally* tally) {
  PageCounts& counts = tally->of[KindOf(page)][ResolutionOf(page.dpi)];
  const GridOutcome outcome = ReadGridPage(page);
  // Ending with status 2 keeps a broken generator from turning into a count of refused pages.
  if (!outcome.generated.error.empty()) {
    // A page the generator cannot make is a fault of the benchmark, not
    // a page refused.
    std::fprintf(stderr, "grid page %s: not generated: %s\n", DescribeGridPage(page).c_str(),
                 outcome.generated.error.c_str());
    std::exit(2);
  }
  ++counts.pages;
  if (!outcome.read.read) {
    // A mark the scan brings to the image's edge is refused with its
    // message, as one beyond the image is.
    ++(outcome.sound() ? counts.refused : counts.noMark);
    if (!outcome.sound()) {
      std::printf("grid page %s: refused for a missing mark\n", DescribeGridPage(page).c_str());
    }
    return;
  }
  // Boxes are counted only on pages that were read, so a refused page adds nothing to boxes or
  // wrong.
  for (const ExpectedField& field : outcome.generated.expected)
    counts.boxes += static_cast<long>(field.marks.size());
  counts.wrong += outcome.wrongBoxes;
  if (outcome.wrongBoxes > 0) {
    std::printf("grid page %s: %d boxes read wrongly\n", DescribeGridPage(page).c_str(),
                outcome.wrongBoxes);
  }
}

}  // namespace

GridTally ReadGridPages(uint32_t first, uint32_t end, uint32_t step) {
  GridTally tally{};
  for (uint32_t seed = first; seed < end; seed += step) {
    // Seed 1 is grid page 0, and seeds past the grid's end wrap around to its start.
    const GridPage page = NthGridPage(static_cast<long>(seed - 1) % GridPageCount());
    if (GridPageBeyondItsEvidence(page)) {
      ++tally.beyondEvidence;
      continue;
    }
    ReadIntoTally(page, &tally);
  }
  // The jobs that call this end with _exit, which does not flush stdio, so the printed lines are
  // flushed here.
  std::fflush(stdout);
  return tally;
}

GridTally ReadTurnedOneMarkPages(uint32_t first, uint32_t end, uint32_t step, bool dropOut) {
  GridTally tally{};
  for (uint32_t seed = first; seed < end; seed += step) {
    GridPage page;
    page.marks = 1;
    // The seed fixes the case: seed 17 gives print 1, image 17 / 4 % 3 = 1 and dpi index 17 / 12 %
    // 3 = 1, which is 300 dpi.
    page.print = static_cast<GridPrint>(seed % 4);
    page.image = static_cast<GridImage>(seed / 4 % 3);
    page.dpi = kResolutions[seed / 12 % 3];
    page.seed = seed;
    // A stream of its own, derived from the seed, so each seed always gets the same turn.
    SheetRandom random(seed * 7919u + 1);
    // (5 + 0..195) / 100 gives 0.05 to 2.00 degrees, and the sign is chosen next.
    const double degrees = (5 + random.Below(196)) / 100.0;
    page.skewDegrees = random.Chance(0.5) ? degrees : -degrees;
    // Keeps only the drop-out pages when dropOut is set, and only the others when it is not.
    if ((page.print == GridPrint::kDropOut) != dropOut) {
      ++tally.beyondEvidence;
      continue;
    }
    ReadIntoTally(page, &tally);
  }
  std::fflush(stdout);
  return tally;
}

// PageCounts::operator+= leaves title and dpi untouched; TallyRows sets them later.
void AddGridTally(GridTally* total, const GridTally& tally) {
  for (int k = 0; k < kGridKinds; ++k) {
    for (int r = 0; r < 3; ++r) total->of[k][r] += tally.of[k][r];
  }
  total->beyondEvidence += tally.beyondEvidence;
}

namespace {

// The rows of the first `kinds` kinds, each at 200, 300 and 400 dpi.
std::vector<PageCounts> TallyRows(const GridTally& tally, int kinds) {
  std::vector<PageCounts> rows;
  for (int k = 0; k < kinds; ++k) {
    for (int r = 0; r < 3; ++r) {
      // Each row copies the counts and then takes the kind's title and the column's resolution.
      PageCounts row = tally.of[k][r];
      row.title = KindTitle(k);
      row.dpi = kResolutions[r];
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace

bool ReportGridPages(const GridTally& tally, long pages) {
  // snprintf cuts the heading to 255 characters if it runs longer.
  char heading[256];
  std::snprintf(heading, sizeof heading,
                "reading accuracy, the page grid (%ld of its %ld pages; %ld of them in the cells "
                "docs/limits.md names, not read):",
                pages, GridPageCount(), tally.beyondEvidence);
  return PrintPageTable(heading, TallyRows(tally, kGridKinds));
}

bool ReportTurnedOneMarkPages(const GridTally& tally, long pages, bool dropOut) {
  char heading[256];
  std::snprintf(heading, sizeof heading,
                dropOut
                    ? "reading accuracy, pages of one mark printed in a drop-out colour, which "
                      "shows no turn (docs/limits.md), fed turned 0.05 to 2 degrees (%ld pages; "
                      "%ld of them printed otherwise, not read):"
                    : "reading accuracy, pages of one mark fed turned 0.05 to 2 degrees (%ld "
                      "pages; %ld of them printed in a drop-out colour, which shows no turn "
                      "(docs/limits.md), not read):",
                pages, tally.beyondEvidence);
  // With kGridKinds / 3 = 12, the rows are kinds 0 to 11, which are the one-mark kinds.
  return PrintPageTable(heading, TallyRows(tally, kGridKinds / 3));
}
