// The sheet generator: what it draws and expects, and its pages read back by
// the reading arithmetic after every degradation a scanner brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "reading/sheet_core.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

SheetFieldRow CheckRow(const char* code, const char* name, int x, int y, int count) {
  return CheckFieldRow(code, name, x, y, count, 4);
}

// An A4 sheet read with three marks: rows of choices of every kind the run
// converts, and a write-in field.
SheetDefinition TestSheet(int mode = 3) {
  SheetDefinition d;
  SheetPaperRow front;
  front.compensationMode = mode;
  d.papers.push_back(front);
  SheetPaperRow back = front;
  back.side = "0002";
  d.papers.push_back(back);
  d.fields.push_back(CheckRow("0001", "Q1", 160, 200, 10));
  SheetFieldRow codes = CheckRow("0002", "Q2", 160, 260, 5);
  codes.overlay = "abcde";
  d.fields.push_back(codes);
  SheetFieldRow ovals = CheckRow("0003", "Q3", 160, 320, 6);
  ovals.markType = 1;
  ovals.threshold = 15;
  ovals.type = "Ｘ";
  ovals.arrayCount = 2;
  ovals.arrayGap = 2;
  d.fields.push_back(ovals);
  SheetFieldRow flag = CheckRow("0004", "Q4", 160, 420, 1);
  flag.charType = "ﾌﾗｸﾞ";
  flag.condition = "0=N,1=Y";
  d.fields.push_back(flag);
  SheetFieldRow limited = CheckRow("0005", "Q5", 160, 480, 4);
  limited.decimals = 2;
  d.fields.push_back(limited);
  d.fields.push_back(WriteInFieldRow("0006", "NAME", 160, 560, 6));
  SheetFieldRow backRow = CheckRow("0001", "B1", 160, 200, 8);
  backRow.side = "0002";
  d.fields.push_back(backRow);
  return d;
}

// Generates the page a request asks for, reads it in memory against the
// references and expects every field (all of them check fields) read as
// filled.
void ExpectReadAsFilled(const SheetDefinition& sheet, const SheetRequest& request,
                        const ReferenceMarks& references, const std::vector<SheetFieldSpec>& fields) {
  const GeneratedSheet generated = GenerateSheet(sheet, request);
  ASSERT_EQ(generated.error, "");
  SheetImage page = SheetImageFromGenerated(generated);
  const PageReading read = ReadPageInMemory(&page, *sheet.Paper(request.side), references, fields);
  ASSERT_TRUE(read.read);
  ASSERT_EQ(read.marks.size(), generated.expected.size());
  for (std::size_t f = 0; f < read.marks.size(); ++f) {
    EXPECT_EQ(read.marks[f], generated.expected[f].marks) << generated.expected[f].name;
  }
}

TEST(SheetGenerator, DrawsTheMarksWhereThePaperPrintsThem) {
  const SheetDefinition d = TestSheet();
  struct Case {
    const char* side;
    int mode, dpi;
    std::vector<PrintedMark> marks;
  };
  const Case cases[] = {
      {"0001", 3, 300, {{118, 165, 35}, {2327, 165, 35}, {118, 3354, 35}}},
      {"0002", 3, 300, {{118, 165, 35}, {2327, 165, 35}, {118, 3354, 35}, {118, 224, 35}}},
      {"0001", 2, 200, {{47, 47, 16}, {1591, 47, 16}}},
      {"0002", 1, 400, {{94, 94, 31}, {94, 157, 31}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " mode " << c.mode << " at " << c.dpi);
    const std::vector<PrintedMark> marks = PrintedMarks(TestSheet(c.mode), c.side, c.dpi);
    ASSERT_EQ(marks.size(), c.marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i].left, c.marks[i].left) << i;
      EXPECT_EQ(marks[i].top, c.marks[i].top) << i;
      EXPECT_EQ(marks[i].size, c.marks[i].size) << i;
    }
  }
  SheetRequest request;
  const GeneratedSheet sheet = GenerateSheet(d, request);
  ASSERT_EQ(sheet.error, "");
  EXPECT_EQ(sheet.width, 2480);
  EXPECT_EQ(sheet.height, 3508);
  auto black = [&](int x, int y) { return sheet.black[y * sheet.width + x] != 0; };
  EXPECT_TRUE(black(118, 165));
  EXPECT_TRUE(black(152, 199));
  EXPECT_FALSE(black(117, 165));
  EXPECT_FALSE(black(153, 199));
  // Fed across, the mark's outer corner pixel (118, 165) becomes the top
  // right of a mark at the top right (turned clockwise) or the bottom left of
  // one at the bottom left (anticlockwise).
  struct Across {
    int turn, x, y, outX, outY;
  };
  for (const Across& a : {Across{1, 3342, 118, 3343, 117}, Across{-1, 165, 2361, 164, 2362}}) {
    SCOPED_TRACE(a.turn);
    request.scan.quarterTurns = a.turn;
    const GeneratedSheet across = GenerateSheet(d, request);
    ASSERT_EQ(across.width, 3508);
    ASSERT_EQ(across.height, 2480);
    auto at = [&](int x, int y) { return across.black[y * across.width + x] != 0; };
    EXPECT_TRUE(at(a.x, a.y));
    EXPECT_FALSE(at(a.outX, a.y));
    EXPECT_FALSE(at(a.x, a.outY));
  }
}

TEST(SheetGenerator, FillsTheChosenBoxesAndExpectsTheirCodes) {
  const SheetDefinition d = TestSheet();
  SheetRequest request;
  request.fills = {{"Q1", {0, 10, 9}, PenStroke::kScribble},  // box 11 does not exist
                   {"Q2", {1, 4}, PenStroke::kCircle},
                   {"Q3", {5}, PenStroke::kScribble},
                   {"Q4", {0}, PenStroke::kTick},
                   {"Q5", {0, 1, 2}, PenStroke::kScribble}};
  const GeneratedSheet sheet = GenerateSheet(d, request);
  ASSERT_EQ(sheet.error, "");
  struct Expect {
    const char* name;
    const char* marks;
    const char* value;
  };
  const Expect expected[] = {{"Q1", "1        1", "１０"}, {"Q2", " 1  1", "ｂｅ"},
                             {"Q3", "     1", "６"},        {"Q4", "1", "Ｙ"},
                             {"Q5", "111 ", ""},           {"NAME", "      ", ""}};
  ASSERT_EQ(sheet.expected.size(), std::size(expected));
  for (std::size_t i = 0; i < sheet.expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(sheet.expected[i].name, expected[i].name);
    EXPECT_EQ(sheet.expected[i].marks, expected[i].marks);
    EXPECT_EQ(sheet.expected[i].value, expected[i].value);
  }
  // Ink inside the first box of Q1 and none in its second: 3 pixels a grid
  // dot at 300 dpi, boxes of 16 dots from dot 161, 8 dots apart, dots 200
  // to 216 down.
  auto inkBetween = [&](int leftDot, int rightDot) {
    auto pixel = [](int d) { return 3 * d; };
    int ink = 0;
    for (int y = pixel(200); y < pixel(216); ++y) {
      for (int x = pixel(leftDot); x < pixel(rightDot); ++x) ink += sheet.black[y * sheet.width + x];
    }
    return ink;
  };
  EXPECT_GT(inkBetween(161, 177), 47 * 47 / 3);
  EXPECT_EQ(inkBetween(185, 201), 0);

  SheetDefinition drawn = d;
  drawn.fields[0].shape = "Ｃ";
  EXPECT_NE(GenerateSheet(drawn, request).error, "");
}

// Lines along a side and scribbles run over a side, in the middle box of
// three touching boxes of 4 x 3 mm at 300 dpi (48 x 36 pixels from pixel
// (531, 960)), unscanned: where their ink lies, in millimetres from the side.
TEST(SheetGenerator, DrawsLinesAlongASideAndScribblesRunOverOne) {
  SheetDefinition d;
  d.papers.emplace_back();
  SheetFieldRow row = DesignedCheckFieldRow("0001", "Q1", 40, 80, 3, 3);
  row.boxWidth = 4, row.boxHeight = 3, row.gap = 0;
  d.fields.push_back(row);
  const double pixel = 25.4 / 300;
  const int left = 531, top = 960, width = 48, height = 36;
  struct Extent {
    double nearest = 1e9, farthest = -1e9;  // in from the side (negative: beyond it)
    double from = 1e9, to = -1e9;           // along the side, from its start
  };
  // The ink about the box seen from `side`.
  const auto extent = [&](const GeneratedSheet& page, BoxSide side) {
    Extent e;
    for (int y = top - 24; y < top + height + 24; ++y) {
      for (int x = left - 24; x < left + width + 24; ++x) {
        if (!page.black[static_cast<std::size_t>(y) * page.width + x]) continue;
        const double in = side == BoxSide::kLeft    ? x - left
                          : side == BoxSide::kRight ? left + width - 1 - x
                          : side == BoxSide::kTop   ? y - top
                                                    : top + height - 1 - y;
        const double along = side == BoxSide::kLeft || side == BoxSide::kRight ? y - top : x - left;
        e.nearest = std::min(e.nearest, in * pixel),
        e.farthest = std::max(e.farthest, (in + 1) * pixel);
        e.from = std::min(e.from, along * pixel), e.to = std::max(e.to, (along + 1) * pixel);
      }
    }
    return e;
  };
  for (BoxSide side : {BoxSide::kLeft, BoxSide::kTop, BoxSide::kRight, BoxSide::kBottom}) {
    const bool acrossTheBox = side == BoxSide::kTop || side == BoxSide::kBottom;
    const double sideMm = (acrossTheBox ? width : height) * pixel,
                 depthMm = (acrossTheBox ? height : width) * pixel;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << "side " << static_cast<int>(side) << ", seed " << seed);
      SheetRequest request;
      request.seed = seed;
      request.fills = {{"Q1", {1}, PenStroke::kSideLine, side}};
      GeneratedSheet page = GenerateSheet(d, request);
      ASSERT_EQ(page.error, "");
      EXPECT_EQ(page.expected[0].marks, " 1 ");
      // A pen of 0.3 to 0.5 mm, its middle 0.25 to 0.6 mm in, 50 to 90 %
      // of the side long: a pixel's rounding either way.
      Extent line = extent(page, side);
      EXPECT_GE(line.nearest, 0.0);
      EXPECT_LE(line.nearest, 0.45 + pixel);
      EXPECT_GE(line.farthest, 0.4 - pixel);
      EXPECT_LE(line.farthest, 0.85 + pixel);
      EXPECT_GE(line.to - line.from, 0.5 * sideMm - 2 * pixel);
      EXPECT_LE(line.to - line.from, 0.9 * sideMm + 2 * pixel);
      // The same line through the middle: as long, about the middle.
      request.fills[0].inTheMiddle = true;
      page = GenerateSheet(d, request);
      const Extent middle = extent(page, side);
      EXPECT_NEAR(middle.to - middle.from, line.to - line.from, 2 * pixel);
      EXPECT_LT(middle.nearest, depthMm / 2);
      EXPECT_GT(middle.farthest, depthMm / 2);
      // A scribble run over the side: 0.5 to 1 mm beyond it, short of the
      // other sides.
      request.fills = {{"Q1", {1}, PenStroke::kOverrun, side}};
      page = GenerateSheet(d, request);
      const Extent scribble = extent(page, side);
      EXPECT_LE(scribble.nearest, -0.5 + pixel);
      EXPECT_GE(scribble.nearest, -1.0 - pixel);
      EXPECT_LE(scribble.farthest, depthMm);
      EXPECT_GE(scribble.from, 0.0);
      EXPECT_LE(scribble.to, sideMm);
    }
  }
}

// Outlines printed on each box's own rectangle, solid, dotted and dashed,
// as a light and a heavy scan take them, and a fill rubbed out: at 300 dpi
// on the first of three touching boxes of 4 x 3 mm (48 x 36 pixels from
// pixel (483, 960)), unscanned.
TEST(SheetGenerator, DrawsOutlinesOnTheBoxesAsTheScanTakesThemAndFillsRubbedOut) {
  SheetDefinition d;
  d.papers.emplace_back();
  d.papers[0].compensationMode = 0;
  SheetFieldRow row = DesignedCheckFieldRow("0001", "Q1", 40, 80, 3, 3);
  row.boxWidth = 4, row.boxHeight = 3, row.gap = 0, row.threshold = 50;
  d.fields.push_back(row);
  const int left = 483, top = 960, right = left + 48, bottom = top + 36;
  const auto black = [](const GeneratedSheet& page, int x, int y) {
    return page.black[static_cast<std::size_t>(y) * page.width + x] != 0;
  };
  // Black pixels of row `y` from `from` to `to`.
  const auto onRow = [&](const GeneratedSheet& page, int y, int from, int to) {
    int n = 0;
    for (int x = from; x <= to; ++x) n += black(page, x, y);
    return n;
  };
  // The outline 0.15 mm (2 pixels) thick about each side: its top line on
  // rows 959 and 960, its left on columns 482 and 483.
  struct Case {
    const char* what;
    OutlineStroke stroke;
    ScanTone tone;
    double lowShare, highShare;  // of the top line's pixels black
    int thick;                   // rows of the top line black at a column of ink
  };
  const Case cases[] = {
      {"solid", OutlineStroke::kSolid, ScanTone::kNormal, 1.0, 1.0, 2},
      {"dotted", OutlineStroke::kDotted, ScanTone::kNormal, 0.3, 0.36, 2},
      {"dashed", OutlineStroke::kDashed, ScanTone::kNormal, 0.7, 0.8, 2},
      {"dotted, heavy scan", OutlineStroke::kDotted, ScanTone::kHeavy, 0.45, 0.55, 3},
      {"solid, light scan", OutlineStroke::kSolid, ScanTone::kLight, 1.0, 1.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetRequest request;
    request.outlinesOnBoxes = true;
    request.outlineStroke = c.stroke;
    request.scan.tone = c.tone;
    const GeneratedSheet page = GenerateSheet(d, request);
    ASSERT_EQ(page.error, "");
    const int length = right - left + 1;
    const double share = static_cast<double>(onRow(page, top, left, right)) / length;
    EXPECT_GE(share, c.lowShare);
    EXPECT_LE(share, c.highShare);
    int column = left + 5;
    while (column < right - 5 && !black(page, column, top)) ++column;
    int rows = 0;
    for (int y = top - 3; y <= top + 3; ++y) rows += black(page, column, y);
    EXPECT_EQ(rows, c.thick) << "at column " << column;
    EXPECT_EQ(onRow(page, top + 18, left + 3, right - 3), 0) << "nothing inside the box";
    EXPECT_TRUE(black(page, left - 1, top) && black(page, left, top)) << "the left line";
  }
  // A light scan breaks a line a pixel thin, as this program prints its
  // outlines at 300 dpi, and keeps most of it.
  SheetRequest light;
  light.printedOutlines = true;
  light.scan.tone = ScanTone::kLight;
  const GeneratedSheet broken = GenerateSheet(d, light);
  light.scan.tone = ScanTone::kNormal;
  const GeneratedSheet whole = GenerateSheet(d, light);
  int wholeInk = 0, brokenInk = 0;
  for (int y = top - 10; y <= bottom + 10; ++y) {
    wholeInk += onRow(whole, y, left - 10, right + 10);
    brokenInk += onRow(broken, y, left - 10, right + 10);
  }
  EXPECT_GT(brokenInk, wholeInk / 2);
  EXPECT_LT(brokenInk, 3 * wholeInk / 4);
  // A fill rubbed out is expected empty and leaves under half the
  // threshold of ink however the scan thickens it: some of a scribble, a
  // line along a side all but gone.
  for (PenStroke stroke : {PenStroke::kScribble, PenStroke::kSideLine}) {
    for (ScanTone tone : {ScanTone::kNormal, ScanTone::kHeavy}) {
      SCOPED_TRACE(testing::Message() << (stroke == PenStroke::kScribble ? "scribble" : "side line")
                                      << (tone == ScanTone::kHeavy ? ", heavy scan" : ""));
      SheetRequest erased;
      erased.fills = {{"Q1", {0}, stroke}};
      erased.fills[0].erased = true;
      erased.scan.tone = tone;
      const GeneratedSheet page = GenerateSheet(d, erased);
      EXPECT_EQ(page.expected[0].marks, "   ");
      int ink = 0;
      for (int y = top; y < bottom; ++y) ink += onRow(page, y, left, right - 1);
      if (stroke == PenStroke::kScribble) {
        EXPECT_GT(ink, 0);
      }
      EXPECT_LT(1000 * ink, 48 * 36 * row.threshold / 2);
    }
  }
}

// The box beside another, as the reader lays out rows and grids.
TEST(SheetGenerator, KnowsTheBoxBesideEachBox) {
  const SheetFieldRow row = DesignedCheckFieldRow("0001", "Q1", 40, 80, 5, 1);
  const SheetFieldRow rows = DigitGridRow("0002", "ROWS", 40, 100, 3, "Ｘ");     // 3 rows of 10
  const SheetFieldRow columns = DigitGridRow("0003", "COLS", 40, 150, 2, "Ｙ");  // 2 columns of 10
  struct Case {
    const SheetFieldRow* field;
    int box;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {&row, 0, -1, -1, 1, -1},     {&row, 4, 3, -1, -1, -1},     {&rows, 0, -1, -1, 1, 10},
      {&rows, 9, 8, -1, -1, 19},    {&rows, 15, 14, 5, 16, 25},   {&rows, 29, 28, 19, -1, -1},
      {&columns, 0, -1, -1, 10, 1}, {&columns, 9, -1, 8, 19, -1}, {&columns, 15, 5, 14, -1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field->name << " box " << c.box);
    EXPECT_EQ(BoxBeside(*c.field, c.box, BoxSide::kLeft), c.left);
    EXPECT_EQ(BoxBeside(*c.field, c.box, BoxSide::kTop), c.top);
    EXPECT_EQ(BoxBeside(*c.field, c.box, BoxSide::kRight), c.right);
    EXPECT_EQ(BoxBeside(*c.field, c.box, BoxSide::kBottom), c.bottom);
  }
}

TEST(SheetGenerator, WritesHandwritingIntoTheBoxesTheRunLaysOut) {
  const SheetDefinition d = TestSheet();
  const SheetPaperRow& paper = *d.Paper("0001");
  const ReferenceMarks references = RegisterCleanPage(d, "0001", 300);
  struct Case {
    const char* what;
    const char* text;
    bool written;
  };
  const Case cases[] = {
      {"digits", "0123", true},
      {"capitals and a blank", "A Z", true},
      {"a full field", "QX7T48", true},
      {"katakana are not written", "\x83\x41", false},
      {"more characters than boxes", "1234567", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetRequest request;
    request.writings = {{"NAME", c.text}};
    const GeneratedSheet sheet = GenerateSheet(d, request);
    if (!c.written) {
      EXPECT_NE(sheet.error, "");
      continue;
    }
    ASSERT_EQ(sheet.error, "");
    EXPECT_EQ(sheet.expected[5].written, c.text);
    EXPECT_EQ(sheet.expected[5].value, "") << "the run reads write-in boxes as blanks";
    SheetImage image = SheetImageFromGenerated(sheet);
    const PageReading reading =
        ReadPageInMemory(&image, paper, references, {FieldSpecFromRow(d.fields[5])});
    ASSERT_TRUE(reading.read);
    ASSERT_EQ(reading.boxes[0].size(), 6u);
    const std::string text = c.text;
    for (std::size_t k = 0; k < 6; ++k) {
      const BoxRect& box = reading.boxes[0][k];
      int ink = 0;
      for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) ink += sheet.black[y * sheet.width + x];
      }
      const bool blank = k >= text.size() || text[k] == ' ';
      if (blank) {
        EXPECT_EQ(ink, 0) << "box " << k;
      } else {
        // A stroke of a 5 mm box's character: more than a few pixels.
        EXPECT_GT(ink, 100) << "box " << k;
      }
    }
    // Nothing written beside the field.
    int outside = 0;
    const BoxRect& last = reading.boxes[0].back();
    for (int y = last.top; y <= last.bottom; ++y) {
      for (int x = last.right + 1; x < last.right + 120; ++x) outside += sheet.black[y * sheet.width + x];
    }
    EXPECT_EQ(outside, 0);
  }
}

TEST(SheetGenerator, TheSameSeedGivesTheSamePage) {
  const SheetDefinition d = TestSheet();
  SheetRandom random(7);
  SheetRequest request;
  request.fills = RandomFills(d, "0001", 0.3, random);
  request.scan = RandomDegradation(random);
  request.seed = 7;
  const GeneratedSheet a = GenerateSheet(d, request);
  const GeneratedSheet b = GenerateSheet(d, request);
  EXPECT_EQ(a.black, b.black);
  request.seed = 8;
  EXPECT_NE(GenerateSheet(d, request).black, a.black);
  // At most the allowed number of marks for a limited field.
  for (const FieldFill& fill : request.fills) {
    if (fill.name == "Q5") {
      EXPECT_LE(fill.boxes.size(), 2u);
    }
  }
}

TEST(SheetGenerator, TheScanMovesTurnsAndScalesThePage) {
  const SheetDefinition d = TestSheet();
  struct Case {
    const char* what;
    ScanDegradation scan;
    double tilt;
    MarkPoint topLeft;
  };
  const double skew = 1.0;
  const Case cases[] = {
      {"shifted 2 mm right and 1 mm down", {0, 1, 1, 2, 1, 0, false}, 0, {142, 177}},
      {"scaled by 102 %", {0, 1.02, 1.02, 0, 0, 0, false}, 0, {120, 168}},
      {"turned anticlockwise", {skew, 1, 1, 0, 0, 0, false}, -skew * 3.14159265 / 3.14, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetRequest request;
    request.scan = c.scan;
    const SheetImage page = SheetImageFromGenerated(GenerateSheet(d, request));
    g_markSearchSettings = {};
    g_markSearchSettings.compensationMode = 3;
    FindCorrectionMarks(page.bitmap, 1);
    EXPECT_NEAR(g_cornerMarks.tilt, c.tilt, 0.05);
    if (c.topLeft.found()) {
      EXPECT_NEAR(g_cornerMarks.topLeft.x, c.topLeft.x, 1);
      EXPECT_NEAR(g_cornerMarks.topLeft.y, c.topLeft.y, 1);
    }
  }
  SheetRequest turned;
  turned.scan.upsideDown = true;
  const SheetImage page = SheetImageFromGenerated(GenerateSheet(d, turned));
  FindCorrectionMarks(page.bitmap, 1);
  EXPECT_EQ(g_cornerMarks.upsideDown, 1);
  EXPECT_EQ(g_cornerMarks.bottomRight.x, 2480 - 1 - 118);
}

// Every degradation of the generator, read back as the run reads pages.
TEST(SheetGenerator, DegradedPagesReadBackAsFilled) {
  const SheetDefinition d = TestSheet();
  struct Case {
    const char* what;
    const char* side;
    int dpi;
    Ink ink;
    bool upsideDown;
    bool outlines;
    int noiseSize;
  };
  const Case cases[] = {
      {"300 dpi", "0001", 300, Ink::kNormal, false, false, 0},
      {"200 dpi, light ink", "0001", 200, Ink::kLight, false, false, 0},
      {"400 dpi, heavy ink", "0001", 400, Ink::kHeavy, false, false, 0},
      {"upside down", "0001", 300, Ink::kNormal, true, false, 0},
      {"printed outlines", "0001", 300, Ink::kNormal, false, true, 0},
      {"specks erased", "0001", 300, Ink::kNormal, false, false, 3},
      {"back side", "0002", 300, Ink::kNormal, false, false, 0},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      SheetDefinition sheet = d;
      for (SheetPaperRow& paper : sheet.papers) paper.noiseSize = c.noiseSize;
      const ReferenceMarks references = RegisterCleanPage(sheet, c.side, c.dpi);
      SheetRandom random(seed);
      SheetRequest request;
      request.side = c.side;
      request.dpi = c.dpi;
      request.ink = c.ink;
      request.printedOutlines = c.outlines;
      request.seed = seed;
      request.fills = RandomFills(sheet, c.side, 0.3, random);
      request.scan = RandomDegradation(random);
      request.scan.upsideDown = c.upsideDown;
      if (c.noiseSize == 0) request.scan.specks = 0;

      const GeneratedSheet generated = GenerateSheet(sheet, request);
      ASSERT_EQ(generated.error, "");
      std::vector<SheetFieldSpec> fields;
      for (const SheetFieldRow* row : sheet.FieldsOf(c.side)) {
        if (row->IsCheck()) fields.push_back(FieldSpecFromRow(*row));
      }
      SheetImage page = SheetImageFromGenerated(generated);
      const PageReading read =
          ReadPageInMemory(&page, *sheet.Paper(c.side), references, fields);
      ASSERT_TRUE(read.read);
      EXPECT_EQ(g_cornerMarks.secondMark, std::string(c.side) == "0002" ? 1 : 0);
      std::size_t f = 0;
      for (const ExpectedField& e : generated.expected) {
        if (e.name == "NAME") continue;  // a write-in field
        ASSERT_LT(f, read.marks.size());
        EXPECT_EQ(read.marks[f], e.marks) << e.name;
        ++f;
      }
    }
  }
}

// The back of a two-sided sheet fed upside down and skewed a little: turned
// straight, its top-left mark may keep a row too few for the search, whose
// next candidate is the back mark 4 or 5 mm lower. A page read as its own
// side is read right or refused, never read off; read as the other side, or
// with its top-left mark lost, it is refused.
TEST(SheetGenerator, TwoSidedPagesTurnedAndSkewedAreReadRightOrRefused) {
  struct Read {
    bool refused;
    bool right;
  };
  auto readAs = [](const SheetDefinition& sheet, const GeneratedSheet& generated,
                   const std::string& side, int pairedSide, int dpi) {
    std::vector<SheetFieldSpec> fields;
    for (const SheetFieldRow* row : sheet.FieldsOf(side)) {
      if (row->IsCheck()) fields.push_back(FieldSpecFromRow(*row));
    }
    SheetImage page = SheetImageFromGenerated(generated);
    const PageReading read = ReadPageInMemory(&page, *sheet.Paper(side),
                                              RegisterCleanPage(sheet, side, dpi), fields,
                                              pairedSide);
    if (!read.read) return Read{true, false};
    std::vector<std::string> marks;
    for (const ExpectedField& e : generated.expected) {
      if (e.name != "NAME") marks.push_back(e.marks);
    }
    return Read{false, read.marks == marks};
  };
  // Skews in turn on either side, and the scans of a back page whose top
  // mark kept too few rows once turned (the search took the back mark).
  struct Scan {
    double skew, scale, shiftXmm, shiftYmm;
  };
  std::vector<Scan> scans;
  for (double skew : {0.3, -0.45, 0.6, -0.75, 0.9, -1.0}) scans.push_back({skew, 1, 0, 0});
  scans.push_back({-0.686, 0.975, 1.17, -0.52});
  int pages = 0, refused = 0;
  for (int mode : {2, 3}) {
    const SheetDefinition sheet = TestSheet(mode);
    for (int dpi : {200, 300, 400}) {
      for (std::size_t k = 0; k < scans.size(); ++k) {
        const Scan& scan = scans[k];
        const char* side = k % 2 == 0 ? "0002" : "0001";
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << dpi << " dpi, side "
                                        << side << ", skew " << scan.skew << ", scale "
                                        << scan.scale);
        const int ownSide = side[3] - '0';
        SheetRandom random(static_cast<uint32_t>(dpi + k));
        SheetRequest request;
        request.side = side;
        request.dpi = dpi;
        request.seed = static_cast<uint32_t>(dpi + k);
        request.fills = RandomFills(sheet, side, 0.3, random);
        request.scan = {scan.skew, scan.scale, scan.scale, scan.shiftXmm, scan.shiftYmm, 0, true};
        const GeneratedSheet generated = GenerateSheet(sheet, request);
        ASSERT_EQ(generated.error, "");
        const Read own = readAs(sheet, generated, side, ownSide, dpi);
        EXPECT_TRUE(own.refused || own.right) << "read off and not refused";
        ++pages;
        refused += own.refused;
        EXPECT_TRUE(readAs(sheet, generated, ownSide == 1 ? "0002" : "0001", 3 - ownSide, dpi)
                        .refused)
            << "read as the other side";
      }
      // The back with its top-left mark lost: the back mark must not stand
      // in for it.
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << dpi << " dpi, mark lost");
      SheetRequest request;
      request.side = "0002";
      request.dpi = dpi;
      GeneratedSheet lost = GenerateSheet(sheet, request);
      const PrintedMark mark = PrintedMarks(sheet, "0002", dpi)[0];
      for (int y = mark.top; y < mark.top + mark.size; ++y) {
        for (int x = mark.left; x < mark.left + mark.size; ++x) lost.black[y * lost.width + x] = 0;
      }
      EXPECT_TRUE(readAs(sheet, lost, "0002", 2, dpi).refused);
    }
  }
  // Refusals are the safe way out; a mark whose edge the turn left stepped
  // is still a mark.
  EXPECT_EQ(refused, 0) << "of " << pages;
}

// A sheet of the designer's defaults (two marks, touching boxes with their
// outlines printed, the threshold of 10) scanned up to 3 % longer or
// shorter than printed: two marks measure no scale down the page, so the
// fields low on it lie millimetres from where the marks put them, and a
// grid's rows or a box's height differ from the printed ones by pixels.
// Every box still reads as filled, whatever order the fields were designed
// in (here from the bottom of the page up).
TEST(SheetGenerator, ATwoMarkSheetScannedLongerOrShorterReadsAsFilled) {
  SheetDefinition sheet;
  SheetPaperRow paper;
  paper.compensationMode = 2;
  sheet.papers.push_back(paper);
  sheet.fields.push_back(DigitGridRow("0001", "YEAR", 40, 215, 3, "Ｘ"));
  for (int n = 11; n >= 0; --n) {
    const std::string code = "00" + std::to_string(n + 10);
    const std::string name = "Q" + std::to_string(n + 1);
    SheetFieldRow row = DesignedCheckFieldRow(code.c_str(), name.c_str(), 40, 60 + 12 * n, 5, 5);
    row.gap = 0;
    sheet.fields.push_back(row);
  }
  SheetFieldRow age = DigitGridRow("0030", "AGE", 120, 60, 2, "Ｙ");
  age.gap = 0;
  age.arrayGap = 0;
  sheet.fields.push_back(age);
  struct Case {
    double scaleX, scaleY, skew;
  };
  const Case cases[] = {{1, 1.03, 0}, {1, 0.97, 0.5}, {1.025, 1.025, -0.4}, {0.98, 0.975, 0}};
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow* row : sheet.FieldsOf("0001")) fields.push_back(FieldSpecFromRow(*row));
  for (int dpi : {200, 300, 400}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, scaled " << c.scaleX << " x " << c.scaleY);
      SheetRandom random(dpi);
      SheetRequest request;
      request.dpi = dpi;
      request.printedOutlines = true;
      request.fills = RandomFills(sheet, "0001", 0.3, random);
      request.scan.scaleX = c.scaleX;
      request.scan.scaleY = c.scaleY;
      request.scan.skewDegrees = c.skew;
      ExpectReadAsFilled(sheet, request, references, fields);
    }
  }
}

struct Paper {
  const char* size;
  const char* orientation;
  int userWidth, userHeight;  // mm, for "定義"
};
const Paper kA4 = {"Ａ４", "縦", 0, 0};
const Paper kB4 = {"Ｂ４", "縦", 0, 0};
const Paper kA3 = {"定義", "縦", 297, 420};
const Paper kA3Across = {"定義", "横", 297, 420};
const Paper kPostcard = {"葉書", "縦", 0, 0};

// Rows of five touching boxes as the designer makes them, near each corner
// of the paper (clear of the marks' search) and in its middle.
SheetDefinition CornersSheet(const Paper& p, int mode) {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.paperSize = p.size;
  paper.orientation = p.orientation;
  paper.userWidth = p.userWidth;
  paper.userHeight = p.userHeight;
  paper.compensationMode = mode;
  d.papers.push_back(paper);
  int w = 0, h = 0;
  PaperSizeMm(paper, &w, &h);
  struct Place {
    const char* name;
    int xMm, yMm;
  };
  const Place places[] = {{"TOPLEFT", w < 150 ? 15 : 40, 55}, {"TOPRIGHT", w - 40, 55},
                          {"MIDDLE", w / 2 - 12, h / 2},      {"FOOTLEFT", 20, h - 30},
                          {"FOOTRIGHT", w - 45, h - 20}};
  int code = 0;
  for (const Place& place : places) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", ++code);
    SheetFieldRow row = DesignedCheckFieldRow(text, place.name, place.xMm, place.yMm, 5, 5);
    row.gap = 0;
    d.fields.push_back(row);
  }
  return d;
}

// Sheets on every paper the designer offers, up to A3, upright and across,
// read back after a scan that drifts in size, turns and shifts them: fields
// at the foot and the far corner of the page read as filled.
TEST(SheetGenerator, FieldsAllOverEveryPaperReadAsFilled) {
  struct Case {
    const char* what;
    Paper paper;
    int mode, dpi;
    double scale, skew;
    bool upsideDown, outlines;
  };
  const Case cases[] = {
      // Rows below the 5000th were never measured: their marks read empty.
      {"B4 at 400 dpi", kB4, 3, 400, 1.0, 0.5, false, false},
      {"A3 at 400 dpi, upside down", kA3, 3, 400, 1.003, -0.3, true, true},
      {"A3 at 300 dpi turned 0.9 degrees", kA3, 3, 300, 0.997, -0.9, false, false},
      {"A3 across at 400 dpi", kA3Across, 2, 400, 1.0, 0.8, false, true},
      // Two marks measure the scale across only; boxes in a drop-out colour
      // at the foot of a long page stood a third of their height off.
      {"A3, two marks, 0.9 % small", kA3, 2, 300, 0.991, 0, false, false},
      {"A3, two marks, 0.9 % large, at 400 dpi", kA3, 2, 400, 1.009, 0.3, false, false},
      {"B4, two marks, 0.9 % small, at 200 dpi", kB4, 2, 200, 0.991, -0.4, false, false},
      {"A4, two marks, 1.5 % small", kA4, 2, 300, 0.985, 0, false, false},
      {"postcard, two marks", kPostcard, 2, 200, 1.006, 0.6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SheetDefinition sheet = CornersSheet(c.paper, c.mode);
    std::vector<SheetFieldSpec> fields;
    for (const SheetFieldRow* row : sheet.FieldsOf("0001")) fields.push_back(FieldSpecFromRow(*row));
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", c.dpi);
    SheetRandom random(static_cast<uint32_t>(c.dpi));
    SheetRequest request;
    request.dpi = c.dpi;
    request.printedOutlines = c.outlines;
    request.fills = RandomFills(sheet, "0001", 0.5, random);
    request.scan.scaleX = request.scan.scaleY = c.scale;
    request.scan.skewDegrees = c.skew;
    request.scan.shiftXmm = 1.5;
    request.scan.shiftYmm = -1;
    request.scan.upsideDown = c.upsideDown;
    ExpectReadAsFilled(sheet, request, references, fields);
  }
}

}  // namespace
