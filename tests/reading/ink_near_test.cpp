// The table of ink near each place of the sheet matrix against a look at
// every cell about the place.
#include <gtest/gtest.h>

#include <random>

#include "reading/sheet_core.h"

namespace {

// Reference answer for the table: looks at every cell of the square of side 2 * within + 1 about
// (x, y), e.g. 25 cells for within 2. Places off the matrix are asked of SheetCell too, so
// whatever it answers there is what the table must match.
bool BlackWithin(int x, int y, int within) {
  for (int row = y - within; row <= y + within; ++row) {
    for (int col = x - within; col <= x + within; ++col) {
      if (SheetCell(col, row) == kCellBlack) return true;
    }
  }
  return false;
}

// For each case, the table's answer at every place, four places past each edge included, must
// equal the brute-force look, for radii 1 and 2.
TEST(InkNearTable, TellsInkNearEveryPlaceAsTheCellsAboutItDo) {
  struct Case {
    const char* what;
    int columns, rows, specks;
  };
  const Case cases[] = {
      {"empty page", 40, 30, 0},
      {"a speck or two", 40, 30, 2},
      {"specks up to the edges", 23, 17, 60},
      {"dense", 31, 12, 250},
  };
  // A fixed seed puts the specks in the same places on every run, so a failure can be repeated.
  std::mt19937 random(104);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a cleared matrix painted white, so specks of the case before don't
    // carry over.
    ClearSheetCells();
    FillSheetCells(0, 0, c.columns, c.rows, kCellWhite);
    for (int i = 0; i < c.specks; ++i) {
      // The corners and edges of the matrix too, where a look is cut off.
      const int x = static_cast<int>(random() % c.columns), y = static_cast<int>(random() % c.rows);
      FillSheetCells(x, y, 1, 1, kCellBlack);
    }
    // Constructed only after every speck is drawn, so it sees the finished page.
    InkNearTable table;
    for (int within : {1, 2}) {
      // From -4 to four past the far edge, where the look about a place is cut off by the matrix's
      // border.
      for (int y = -4; y < c.rows + 4; ++y) {
        for (int x = -4; x < c.columns + 4; ++x) {
          // ASSERT ends the test at the first mismatch rather than printing thousands.
          ASSERT_EQ(table.BlackNear(x, y, within), BlackWithin(x, y, within))
              << "at " << x << "," << y << " within " << within;
        }
      }
    }
  }
  // Cleared so the next test starts without these cells.
  ClearSheetCells();
}

// CountNear is checked against the sum of BlackNear over the same places, so it counts on
// BlackNear having passed the test above.
TEST(InkNearTable, CountsInkNearAlongALineAsPlaceByPlace) {
  std::mt19937 random(105);
  ClearSheetCells();
  const int columns = 37, rows = 29;
  FillSheetCells(0, 0, columns, rows, kCellWhite);
  for (int i = 0; i < 40; ++i) {
    FillSheetCells(static_cast<int>(random() % columns), static_cast<int>(random() % rows), 1, 1,
                   kCellBlack);
  }
  InkNearTable table;
  for (bool down : {false, true}) {
    // Going down, `at` is a column and a stretch runs along its rows; across, `at` is a row and
    // the stretch runs along its columns.
    const int lines = down ? columns : rows, length = down ? rows : columns;
    for (int within : {1, 2}) {
      // Lines and stretches off the matrix too, and none at all.
      for (int at = -4; at < lines + 4; ++at) {
        for (int step : {1, 3, 7}) {
          for (int from = -6; from < length + 4; from += 5) {
            // Four stretch ends per start: from - 1 is an empty stretch (expected 0), from is a
            // single place, from + 9 a short run, and length + 5 runs off the matrix's end.
            for (int to : {from - 1, from, from + 9, length + 5}) {
              int expected = 0;
              // `to` is counted when a step lands on it: from 0 to 9 by 3 counts places 0, 3, 6
              // and 9.
              for (int place = from; place <= to; place += step) {
                expected +=
                    down ? table.BlackNear(at, place, within) : table.BlackNear(place, at, within);
              }
              ASSERT_EQ(table.CountNear(down, at, from, to, step, within), expected)
                  << (down ? "column " : "row ") << at << " from " << from << " to " << to
                  << " step " << step << " within " << within;
            }
          }
        }
      }
    }
  }
  ClearSheetCells();
}

}  // namespace
