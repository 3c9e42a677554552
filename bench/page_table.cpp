/*
 * Prints a table of PageCounts rows, then their sum and whether the target was met.
 */
#include "bench/page_table.h"

#include <cstdio>

bool PrintPageTable(const char* heading, const std::vector<PageCounts>& rows) {
  std::printf("%s\n", heading);
  std::printf("  %-50s %4s %6s %8s %6s %8s %8s\n", "case", "dpi", "pages", "boxes", "wrong",
              "refused", "no mark");
  // The sum starts at the defaults (all counts zero) and grows through operator+=.
  PageCounts total;
  for (const PageCounts& row : rows) {
    std::printf("  %-50s %4d %6ld %8ld %6ld %8ld %8ld\n", row.title, row.dpi, row.pages, row.boxes,
                row.wrong, row.refused, row.noMark);
    total += row;
  }
  // Pages refused with their message do not fail the target; only boxes read wrongly and lost
  // marks do.
  const bool met = total.wrong == 0 && total.noMark == 0;
  std::printf(
      "  all: %ld pages, %ld boxes, %ld read wrongly, %ld refused with their message, "
      "%ld refused for a missing mark\n",
      total.pages, total.boxes, total.wrong, total.refused, total.noMark);
  std::printf("  target: 0 boxes read wrongly, 0 pages refused for a missing mark: %s\n",
              met ? "met" : "not met");
  std::fflush(stdout);
  return met;
}
