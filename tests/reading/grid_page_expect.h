// The property every page of the page grid (tools/sheetgen/page_grid.h)
// holds, as a test expects it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tools/sheetgen/page_grid.h"

// Reads `page`, expecting it read right or refused with a message; true
// when it was read. `kept` receives what became of it.
inline bool ExpectReadRightOrRefused(const GridPage& page, GridOutcome* kept = nullptr) {
  GridOutcome outcome = ReadGridPage(page);
  EXPECT_EQ(outcome.generated.error, "") << DescribeGridPage(page);
  const std::string what = outcome.read.read ? ": boxes read wrong: " + std::to_string(outcome.wrongBoxes)
                           : outcome.read.missing != MissingMark::kNone ? ": a mark lost"
                                                                        : ": refused without a message";
  EXPECT_TRUE(outcome.sound()) << DescribeGridPage(page) << what;
  const bool read = outcome.read.read;
  if (kept) *kept = std::move(outcome);
  return read;
}
