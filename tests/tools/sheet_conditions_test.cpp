// Sheets on every paper the designer offers, up to A3, upright and across,
// read back after a scan that drifts in size, turns and shifts them: fields
// at the foot and the far corner of the page read as filled.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reading/sheet_core.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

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

TEST(SheetConditions, FieldsAllOverEveryPaperReadAsFilled) {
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
    const GeneratedSheet generated = GenerateSheet(sheet, request);
    ASSERT_EQ(generated.error, "");
    SheetImage page = SheetImageFromGenerated(generated);
    const PageReading read = ReadPageInMemory(&page, *sheet.Paper("0001"), references, fields);
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.marks.size(), generated.expected.size());
    for (std::size_t f = 0; f < read.marks.size(); ++f) {
      EXPECT_EQ(read.marks[f], generated.expected[f].marks) << generated.expected[f].name;
    }
  }
}

}  // namespace
