// A box that shows its outline where the rest of its field shows none: a
// light scan kept the print only where a person's ink lay over it (a fill
// thinned to its edges, or what an eraser left of one). Such a box is never
// read empty, nor marked but clearly: its field names it and its page is
// refused. Print the scan kept about every box, or a copy kept here and
// there, a stroke along one side and a fill run over from the box beside
// are read as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reading/rubbed_out_fill.h"
#include "reading/sheet_core.h"

namespace {

// A row of square boxes 4 x 3 mm, `gapMm` apart, at `dpi`, its top left
// corner a fraction of a cell off the grid.
FieldBoxLayout RowOfBoxes(double gapMm, int dpi, double dx, double dy) {
  FieldBoxLayout layout;
  const double cell = dpi / 25.4;
  layout.x = 60 + dx, layout.y = 80 + dy;
  layout.boxWidth = 4 * cell, layout.boxHeight = 3 * cell, layout.pitch = gapMm * cell;
  layout.densityKind = 3, layout.threshold = 50, layout.checkFlag = 1;
  return layout;
}

struct Stroke {
  int thickness;  // cells across, about the line
  int offset;     // cells out from the outline
  int gapFrom;    // a gap in the line from this share of the side (per cent)
  int gapShare;   // of this share of it
};

// Draws a line along side `side` (left, right, top, bottom) of `box`.
void DrawSide(const BoxRect& box, int side, const Stroke& s) {
  const bool vertical = side < 2;
  const int at = (side == 0 ? box.left : side == 1 ? box.right : side == 2 ? box.top : box.bottom) +
                 (side % 2 == 0 ? -s.offset : s.offset);
  const int from = vertical ? box.top : box.left, to = vertical ? box.bottom : box.right;
  const int length = to - from + 1;
  const int gapStart = from + length * s.gapFrom / 100, gapEnd = gapStart + length * s.gapShare / 100;
  for (int along = from; along <= to; ++along) {
    if (along >= gapStart && along < gapEnd) continue;
    for (int k = 0; k < s.thickness; ++k) {
      const int across = at - s.thickness / 2 + k;
      if (vertical) {
        FillSheetCells(across, along, 1, 1, kCellBlack);
      } else {
        FillSheetCells(along, across, 1, 1, kCellBlack);
      }
    }
  }
}

void DrawDotted(const BoxRect& box) {
  for (int x = box.left; x <= box.right; x += 2) {
    FillSheetCells(x, box.top, 1, 1, kCellBlack);
    FillSheetCells(x, box.bottom, 1, 1, kCellBlack);
  }
  for (int y = box.top; y <= box.bottom; y += 2) {
    FillSheetCells(box.left, y, 1, 1, kCellBlack);
    FillSheetCells(box.right, y, 1, 1, kCellBlack);
  }
}

void BlankPage() {
  ClearSheetCells();
  ForgetPageDrift();
  FillSheetCells(0, 0, 1600, 600, kCellWhite);
}

// What a field of boxes reads: its marks, and the box it names as neither
// marked nor empty (-1: none).
struct Read {
  std::string value;
  std::vector<int> densities;
  int doubtful;
};
Read ReadRow(const FieldBoxLayout& layout, int count, int dpi) {
  const FieldBoxReading reading = ReadFieldBoxes(layout, count, dpi);
  Read read{reading.value, {}, reading.rubbedOutBox};
  std::stringstream densities(reading.densities);
  for (std::string d; std::getline(densities, d, ',');) read.densities.push_back(std::stoi(d));
  return read;
}

TEST(KeptOutline, AFillThinnedToItsEdgesWhereNoOtherBoxShowsItsPrintIsNeverReadEmpty) {
  std::mt19937 random(103);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int dpi : {200, 300, 400}) {
    // The print's line, thickened where the ink lay over it.
    const int line = std::max(2, MmToPixels(0.2, dpi));
    for (int round = 0; round < 60; ++round) {
      const int count = 4 + below(7);
      const double gap = below(2) ? 0.0 : 1.0;
      const FieldBoxLayout layout = RowOfBoxes(gap, dpi, below(10) / 10.0, below(10) / 10.0);
      const int box = below(count);
      BlankPage();
      const BoxRect outline = OuterFieldBoxes(layout, count)[box];
      for (int side = 0; side < 4; ++side) {
        // Kept along most of the side: a stretch at one end may be lost.
        const int gapShare = below(35);
        DrawSide(outline, side, {1 + below(line), below(3) - 1, below(2) ? 0 : 100 - gapShare, gapShare});
      }
      SCOPED_TRACE(testing::Message() << dpi << " dpi, round " << round << ", box " << box + 1 << " of "
                                      << count);
      const Read read = ReadRow(layout, count, dpi);
      if (read.doubtful == box) continue;
      // Or else a fill's edges, read marked clearly.
      EXPECT_EQ(read.doubtful, -1);
      EXPECT_EQ(read.value[box], '1') << read.value;
      EXPECT_GE(2 * read.densities[box], 3 * layout.threshold);
    }
  }
}

TEST(KeptOutline, TwoEdgesLeftOfAFillAreNoMarkNearItsThreshold) {
  // Boxes of 4 x 3 mm at 200 dpi side by side, their outlines' rectangles.
  std::vector<BoxRect> outer;
  for (int i = 0; i < 6; ++i) outer.push_back({100 + 40 * i, 100, 132 + 40 * i, 124});
  struct Case {
    const char* what;
    std::vector<int> sides;  // lined sides of box 3
    int density, inside;     // its density read, and in its measure alone
    bool doubtful;
  };
  const Case cases[] = {
      {"top and left, crumbs in the measure", {2, 0}, 53, 28, true},
      {"right and foot, nothing in the measure", {1, 3}, 70, 0, true},
      {"all round, marked clearly", {0, 1, 2, 3}, 240, 0, false},
      {"top and left, the measure marked", {2, 0}, 75, 60, false},
      {"one side, a stroke along it", {0}, 60, 0, false},
      {"top and left, read empty", {2, 0}, 30, 0, false},
      {"all round, read empty", {0, 1, 2, 3}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlankPage();
    for (int side : c.sides) DrawSide(outer[2], side, {1, 0, 0, 0});
    std::vector<int> densities(outer.size(), 0), insides(outer.size(), 0);
    densities[2] = c.density, insides[2] = c.inside;
    EXPECT_EQ(OutlinesKeptByInkOverThem(outer, densities, insides, 50, 200)[2], c.doubtful);
  }
}

TEST(KeptOutline, PrintKeptAboutEveryBoxOrHereAndThereAndStrokesOfOneBoxAreReadAsEver) {
  struct Case {
    const char* what;
    void (*draw)(const std::vector<BoxRect>& outline);
    const char* value;
  };
  const Case cases[] = {
      {"solid print about every box",
       [](const std::vector<BoxRect>& o) {
         for (const BoxRect& b : o)
           for (int side = 0; side < 4; ++side) DrawSide(b, side, {1, 0, 0, 0});
       },
       "        "},
      {"dotted print kept about boxes 3 and 4, 7 and 8 (a copy's resampling)",
       [](const std::vector<BoxRect>& o) {
         for (int i : {2, 3, 6, 7}) DrawDotted(o[i]);
       },
       "        "},
      {"a stroke along box 5's left side",
       [](const std::vector<BoxRect>& o) { DrawSide(o[4], 0, {2, -2, 0, 0}); },
       "        "},
      {"box 4 filled over its outline into box 5",
       [](const std::vector<BoxRect>& o) {
         FillSheetCells(o[3].left - 1, o[3].top - 1, o[3].right - o[3].left + 8,
                        o[3].bottom - o[3].top + 3, kCellBlack);
       },
       "   1    "},
      {"box 2 filled, its outline kept with it",
       [](const std::vector<BoxRect>& o) {
         FillSheetCells(o[1].left, o[1].top, o[1].right - o[1].left + 1, o[1].bottom - o[1].top + 1,
                        kCellBlack);
       },
       " 1      "},
  };
  for (int dpi : {200, 300, 400}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << dpi << " dpi");
      const FieldBoxLayout layout = RowOfBoxes(0.0, dpi, 0.3, 0.6);
      BlankPage();
      c.draw(OuterFieldBoxes(layout, 8));
      const Read read = ReadRow(layout, 8, dpi);
      EXPECT_EQ(read.value, c.value);
      EXPECT_EQ(read.doubtful, -1);
    }
  }
}

}  // namespace
