#include "bench/page_grid_pages.h"

#include <cstdio>
#include <vector>

#include "tools/sheetgen/page_grid.h"

namespace {

constexpr int kResolutions[3] = {200, 300, 400};
const char* const kKindTitles[kGridKinds] = {
    "one mark, drop-out, the page",         "one mark, drop-out, the scan area",
    "one mark, drop-out, the page cut",     "one mark, outlined, the page",
    "one mark, outlined, the scan area",    "one mark, outlined, the page cut",
    "two marks, drop-out, the page",        "two marks, drop-out, the scan area",
    "two marks, drop-out, the page cut",    "two marks, outlined, the page",
    "two marks, outlined, the scan area",   "two marks, outlined, the page cut",
    "three marks, drop-out, the page",      "three marks, drop-out, the scan area",
    "three marks, drop-out, the page cut",  "three marks, outlined, the page",
    "three marks, outlined, the scan area", "three marks, outlined, the page cut",
};

int KindOf(const GridPage& page) {
  return (page.marks - 1) * 6 + (page.print == GridPrint::kOutlined ? 3 : 0) +
         static_cast<int>(page.image);
}

int ResolutionOf(int dpi) { return dpi == 200 ? 0 : dpi == 300 ? 1 : 2; }

}  // namespace

GridTally ReadGridPages(uint32_t first, uint32_t end, uint32_t step) {
  GridTally tally{};
  for (uint32_t seed = first; seed < end; seed += step) {
    const GridPage page = NthGridPage(static_cast<long>(seed - 1) % GridPageCount());
    if (GridPageBeyondItsEvidence(page)) {
      ++tally.beyondEvidence;
      continue;
    }
    PageCounts& counts = tally.of[KindOf(page)][ResolutionOf(page.dpi)];
    const GridOutcome outcome = ReadGridPage(page);
    ++counts.pages;
    if (!outcome.read.read) {
      // A mark the scan brings to the image's edge is refused with its
      // message, as one beyond the image is.
      ++(outcome.sound() ? counts.refused : counts.noMark);
      if (!outcome.sound()) {
        std::printf("grid page %s: refused for a missing mark\n", DescribeGridPage(page).c_str());
      }
      continue;
    }
    for (const ExpectedField& field : outcome.generated.expected)
      counts.boxes += static_cast<long>(field.marks.size());
    counts.wrong += outcome.wrongBoxes;
    if (outcome.wrongBoxes > 0) {
      std::printf("grid page %s: %d boxes read wrongly\n", DescribeGridPage(page).c_str(),
                  outcome.wrongBoxes);
    }
  }
  std::fflush(stdout);
  return tally;
}

void AddGridTally(GridTally* total, const GridTally& tally) {
  for (int k = 0; k < kGridKinds; ++k) {
    for (int r = 0; r < 3; ++r) {
      PageCounts& to = total->of[k][r];
      const PageCounts& from = tally.of[k][r];
      to.pages += from.pages, to.boxes += from.boxes, to.wrong += from.wrong;
      to.refused += from.refused, to.noMark += from.noMark;
    }
  }
  total->beyondEvidence += tally.beyondEvidence;
}

bool ReportGridPages(const GridTally& tally, long pages) {
  std::vector<PageCounts> rows;
  for (int k = 0; k < kGridKinds; ++k) {
    for (int r = 0; r < 3; ++r) {
      PageCounts row = tally.of[k][r];
      row.title = kKindTitles[k];
      row.dpi = kResolutions[r];
      rows.push_back(row);
    }
  }
  char heading[256];
  std::snprintf(heading, sizeof heading,
                "reading accuracy, the page grid (%ld of its %ld pages; %ld of them in the cells "
                "docs/limits.md names, not read):",
                pages, GridPageCount(), tally.beyondEvidence);
  return PrintPageTable(heading, rows);
}
