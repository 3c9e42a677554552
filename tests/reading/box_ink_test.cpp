// What of the ink in a check box is the box's own, on generated pages of
// boxes of 4 x 3 mm that touch, read at the threshold of 50 as the run reads
// a page, at 200, 300 and 400 dpi, the boxes in a drop-out colour and
// outlined: a person's line along a side inside a box marks it as the same
// line drawn through the box's middle does, and a scribble run over 0.5 to
// 1 mm into the box beside does not mark that box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

// A5 with three marks: rows of six touching boxes taking up to three marks,
// a grid of two digits along rows and one down columns, their rows touching.
SheetDefinition TouchingBoxesSheet() {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.paperSize = "Ａ５";
  paper.compensationMode = 3;
  paper.noiseSize = 2;
  d.papers.push_back(paper);
  const auto touching = [](SheetFieldRow field) {
    field.boxWidth = 4, field.boxHeight = 3, field.threshold = 50, field.gap = 0,
    field.arrayGap = 0;
    return field;
  };
  char code[8], name[8];
  for (int n = 0; n < 6; ++n) {
    std::snprintf(code, sizeof code, "%04d", n + 1);
    std::snprintf(name, sizeof name, "Q%d", n + 1);
    d.fields.push_back(touching(DesignedCheckFieldRow(code, name, 40, 55 + 8 * n, 6, 3)));
  }
  d.fields.push_back(touching(DigitGridRow("0007", "ROWS", 40, 110, 2, "Ｘ")));
  d.fields.push_back(touching(DigitGridRow("0008", "COLUMNS", 95, 55, 2, "Ｙ")));
  return d;
}

TEST(BoxInk, ALineAlongASideReadsAsThroughTheMiddleAndAnOverrunMarksNoBox) {
  const SheetDefinition sheet = TouchingBoxesSheet();
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow& row : sheet.fields) fields.push_back(FieldSpecFromRow(row));
  int linesChecked = 0;
  for (int dpi : {200, 300, 400}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    for (bool outlined : {false, true}) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, " << (outlined ? "outlined" : "drop-out"));
      SheetRandom random(static_cast<uint32_t>(dpi) + outlined);
      SheetRequest request;
      request.dpi = dpi;
      request.seed = static_cast<uint32_t>(dpi) + outlined;
      request.printedOutlines = outlined;
      std::vector<SideLineFills> plans;
      for (const SheetFieldRow& field : sheet.fields) {
        plans.push_back(SideLineAndOverrunFills(field, random));
        request.fills.insert(request.fills.end(), plans.back().fills.begin(),
                             plans.back().fills.end());
      }
      request.scan = RandomDegradation(random);
      SheetRequest middle = request;
      for (FieldFill& fill : middle.fills) fill.inTheMiddle = fill.stroke == PenStroke::kSideLine;
      const auto read = [&](const SheetRequest& r, GeneratedSheet* generated) {
        *generated = GenerateSheet(sheet, r);
        SheetImage page = SheetImageFromGenerated(*generated);
        return ReadPageInMemory(&page, sheet.papers[0], references, fields);
      };
      GeneratedSheet generated, twin;
      const PageReading alongSides = read(request, &generated);
      const PageReading throughMiddles = read(middle, &twin);
      ASSERT_TRUE(alongSides.read && throughMiddles.read);
      for (std::size_t f = 0; f < fields.size(); ++f) {
        SCOPED_TRACE(fields[f].name);
        const SideLineFills& plan = plans[f];
        std::string expected = generated.expected[f].marks, got = alongSides.marks[f];
        // A line as wide as the thinnest pen reads a pixel wider or narrower
        // wherever it is drawn: only lines clearly marks through the middle.
        const bool clearMark =
            2 * throughMiddles.densities[f][plan.sideLine] >= 3 * fields[f].threshold;
        linesChecked += clearMark;
        if (!clearMark) expected[plan.sideLine] = got[plan.sideLine] = '?';
        EXPECT_EQ(got, expected) << "a line along a side of box " << plan.sideLine + 1 << ", box "
                                 << plan.runInto + 1 << " run into";
      }
    }
  }
  // Most lines are marks through the middle.
  EXPECT_GE(linesChecked, 30);
}

}  // namespace
