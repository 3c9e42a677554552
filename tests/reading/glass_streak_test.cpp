// A feeder whose glass carries a speck of dirt draws a thin line down the
// whole image of every page: 1 to 4 pixels wide, at any place across the
// page, broken off here and there. Through a column of boxes it is no
// person's mark: pages streaked across rows of touching boxes 4 x 3 mm
// (threshold 50), ovals and a grid of digits, through the boxes' middles,
// on their sides and in the gaps, drop-out and outlined, one-mark pages as
// they lie and three-mark pages skewed up to 1.5 degrees (the streak
// upright in the image, leaning once the page is turned straight), read
// every box as the person marked it, at 200, 300 and 400 dpi. A page
// without a streak has none found on it, printed lines that run down the
// page (box sides in a column of fields) and a person's lines among them,
// so it reads as it did.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

// Where the columns of boxes stand across the sheet (mm from the paper's
// left edge) and how far a streak is swept about them.
constexpr int kRowsXMm = 20;   // rows of eight touching boxes 4 mm wide
constexpr int kOvalsXMm = 74;  // rows of five ovals
constexpr int kGridXMm = 110;  // a grid of three digits
constexpr double kRowsSweep[2] = {kRowsXMm - 2.0, kRowsXMm + 34.0};
constexpr double kRightSweep[2] = {kOvalsXMm - 2.0, kGridXMm + 19.0};

SheetFieldRow Touching(SheetFieldRow field) {
  field.boxWidth = 4, field.boxHeight = 3, field.threshold = 50, field.gap = 0, field.arrayGap = 0;
  return field;
}

// A5 with `marks` registration marks, specks erased: down the left, rows
// of eight touching boxes taking one mark or three; on the right, rows of
// ovals and a grid of digits down its columns, its boxes touching.
SheetDefinition StreakSheet(int marks) {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.paperSize = "Ａ５";
  paper.compensationMode = marks;
  paper.noiseSize = 3;
  d.papers.push_back(paper);
  char code[8], name[8];
  int n = 0;
  const auto next = [&](const char* prefix) {
    ++n;
    std::snprintf(code, sizeof code, "%04d", n);
    std::snprintf(name, sizeof name, "%s%d", prefix, n);
  };
  for (int row = 0; row < 14; ++row) {
    next("Q");
    d.fields.push_back(Touching(
        DesignedCheckFieldRow(code, name, kRowsXMm, 30 + 10 * row, 8, row % 2 == 0 ? 1 : 3)));
  }
  for (int row = 0; row < 6; ++row) {
    next("V");
    SheetFieldRow ovals = DesignedCheckFieldRow(code, name, kOvalsXMm, 30 + 8 * row, 5, 1);
    ovals.boxHeight = 3;
    ovals.markType = 1;
    ovals.threshold = 30;
    d.fields.push_back(ovals);
  }
  next("K");
  SheetFieldRow grid = Touching(DigitGridRow(code, name, kGridXMm, 30, 3, "Ｙ"));
  grid.boxHeight = 4;
  grid.threshold = 10;
  d.fields.push_back(grid);
  return d;
}

std::vector<SheetFieldSpec> FieldSpecsOf(const SheetDefinition& sheet) {
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow& row : sheet.fields) fields.push_back(FieldSpecFromRow(row));
  return fields;
}

// How a page is printed and scanned.
struct PageKind {
  const char* what;
  int marks;
  double skewDegrees;
  bool printedOutlines, outlinesOnBoxes;
  OutlineStroke stroke;
};

const PageKind kPageKinds[] = {
    {"one mark, dotted outlines", 1, 0, true, false, OutlineStroke::kDotted},
    {"one mark, drop-out", 1, 0, false, false, OutlineStroke::kSolid},
    {"three marks skewed, dotted outlines", 3, 1.5, true, false, OutlineStroke::kDotted},
    {"three marks skewed, solid outlines on the boxes", 3, -0.8, false, true,
     OutlineStroke::kSolid},
    {"three marks skewed, drop-out", 3, -1.5, false, false, OutlineStroke::kSolid},
};

SheetRequest RequestFor(const PageKind& kind, int dpi, uint32_t seed,
                        const SheetDefinition& sheet) {
  SheetRandom random(seed);
  SheetRequest request;
  request.dpi = dpi;
  request.seed = seed;
  request.printedOutlines = kind.printedOutlines;
  request.outlinesOnBoxes = kind.outlinesOnBoxes;
  request.outlineStroke = kind.stroke;
  request.fills = RandomFills(sheet, "0001", 0.25, random);
  request.scan.skewDegrees = kind.skewDegrees;
  request.scan.shiftXmm = random.Uniform(-1, 1);
  request.scan.shiftYmm = random.Uniform(-1, 1);
  request.scan.specks = random.Below(101);
  request.scan.tone = static_cast<ScanTone>(seed % 3);
  return request;
}

TEST(GlassStreak, BoxesAStreakRunsThroughReadAsMarked) {
  int pages = 0, streaksFound = 0, streaksDrawn = 0;
  // Each page has two streaks, one swept across the rows of touching
  // boxes, one across the ovals and the grid, in steps no box is as wide
  // as, each a width of 1 to 4 pixels in turn, some broken off.
  int step = 0;
  const auto sweep = [&step](const double(&range)[2], int k) {
    return range[0] + (range[1] - range[0]) * ((step * 7 + k * 3) % 23) / 22.0;
  };
  for (int dpi : {200, 300, 400}) {
    for (const PageKind& kind : kPageKinds) {
      const SheetDefinition sheet = StreakSheet(kind.marks);
      const std::vector<SheetFieldSpec> fields = FieldSpecsOf(sheet);
      const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
      for (int again = 0; again < 2; ++again) {
        const uint32_t seed = static_cast<uint32_t>(dpi + step);
        SheetRequest request = RequestFor(kind, dpi, seed, sheet);
        request.scan.streaks = {{sweep(kRowsSweep, 0), 1 + step % 4, step % 3 == 0 ? 2 : 0},
                                {sweep(kRightSweep, 1), 1 + (step + 2) % 4, 0}};
        ++step;
        char where[64];
        std::snprintf(where, sizeof where, "streaks at %.1f mm (%d px) and %.1f mm (%d px)",
                      request.scan.streaks[0].xMm, request.scan.streaks[0].width,
                      request.scan.streaks[1].xMm, request.scan.streaks[1].width);
        SCOPED_TRACE(testing::Message() << dpi << " dpi, " << kind.what << ", " << where);
        const GeneratedSheet generated = GenerateSheet(sheet, request);
        ASSERT_EQ(generated.error, "");
        SheetImage page = SheetImageFromGenerated(generated);
        const PageReading read = ReadPageInMemory(&page, sheet.papers[0], references, fields);
        ++pages;
        streaksDrawn += 2;
        streaksFound += static_cast<int>(read.streaks.size());
        ASSERT_TRUE(read.read) << "refused for " << read.offField << read.offImage;
        for (std::size_t f = 0; f < fields.size(); ++f) {
          EXPECT_EQ(read.marks[f], generated.expected[f].marks) << fields[f].name;
        }
      }
    }
  }
  EXPECT_EQ(streaksFound, streaksDrawn) << "of " << pages << " pages";
}

// A sheet whose fields stand one below the other down the whole page, their
// boxes' sides printed in lines that run from the first field to the last.
SheetDefinition ColumnSheet(int marks) {
  SheetDefinition d = StreakSheet(marks);
  d.fields.clear();
  char code[8], name[8];
  for (int row = 0; row < 52; ++row) {
    std::snprintf(code, sizeof code, "%04d", row + 1);
    std::snprintf(name, sizeof name, "C%d", row + 1);
    d.fields.push_back(Touching(DesignedCheckFieldRow(code, name, 30, 25 + 3 * row, 8, 8)));
  }
  return d;
}

TEST(GlassStreak, NoneIsFoundOnAPageWithoutOne) {
  for (int dpi : {200, 300, 400}) {
    for (const PageKind& kind : kPageKinds) {
      for (bool column : {false, true}) {
        const SheetDefinition sheet = column ? ColumnSheet(kind.marks) : StreakSheet(kind.marks);
        SCOPED_TRACE(testing::Message()
                     << dpi << " dpi, " << kind.what << (column ? ", a column of fields" : ""));
        SheetRequest request = RequestFor(kind, dpi, static_cast<uint32_t>(dpi), sheet);
        // A person's lines along the boxes' sides.
        SheetRandom random(static_cast<uint32_t>(dpi) + 1);
        for (const SheetFieldRow& field : sheet.fields) {
          if (random.Chance(0.5)) {
            request.fills.push_back({field.name,
                                     {random.Below(field.count)},
                                     PenStroke::kSideLine,
                                     random.Chance(0.5) ? BoxSide::kLeft : BoxSide::kRight});
          }
        }
        const GeneratedSheet generated = GenerateSheet(sheet, request);
        ASSERT_EQ(generated.error, "");
        SheetImage page = SheetImageFromGenerated(generated);
        UnpackSheetImage(page.bitmap, kUnpackWholeImage);
        EXPECT_TRUE(ClearGlassStreaks(page.bitmap).empty());
      }
    }
  }
}

}  // namespace
