// The table the reading accuracy benchmark prints for pages read case by
// case at each resolution.
#pragma once

#include <vector>

// What became of the pages of one case at one resolution.
struct PageCounts {
  const char* title = "";
  int dpi = 0;
  long pages = 0, boxes = 0, wrong = 0;
  long refused = 0;  // with their message: for a field that cannot follow the page's scale,
                     // or a field or mark that lies beyond the page's image
  long noMark = 0;   // for a mark taken for lost

  PageCounts& operator+=(const PageCounts& other) {
    pages += other.pages, boxes += other.boxes, wrong += other.wrong;
    refused += other.refused, noMark += other.noMark;
    return *this;
  }
};

// Prints `heading`, a row for each of `rows`, their sum and the target: no
// box read wrongly, no page refused for a missing mark. True when it is met.
bool PrintPageTable(const char* heading, const std::vector<PageCounts>& rows);
