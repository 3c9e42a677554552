// The property every page of the page grid (tools/sheetgen/page_grid.h)
// holds, as a test expects it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/sheetgen/page_grid.h"

// Reads `page`, expecting it read right or refused with a message; true
// when it was read. `kept` receives what became of it, the page drawn on
// the memory of the one it held (as is the page of a call without it).
inline bool ExpectReadRightOrRefused(const GridPage& page, GridOutcome* kept = nullptr) {
  static GridOutcome reused;
  GridOutcome& outcome = kept ? *kept : reused;
  ReadGridPage(page, &outcome);
  EXPECT_EQ(outcome.generated.error, "") << DescribeGridPage(page);
  const std::string what = outcome.read.read ? ": boxes read wrong: " + std::to_string(outcome.wrongBoxes)
                           : outcome.read.missing != MissingMark::kNone ? ": a mark lost"
                                                                        : ": refused without a message";
  EXPECT_TRUE(outcome.sound()) << DescribeGridPage(page) << what;
  return outcome.read.read;
}
