// A sheet as a new user designs it, printed through CUPS on a printer that
// cannot print the outer 5 mm of the paper, rendered at 200, 300 and 400
// dpi, filled as people fill sheets (dark scribbles and circles, light
// ticks, an erased smudge, two marks where one is asked for), scanned
// skewed and shifted, and read from the workbench with the settings the
// sheet was made with: no reference marks registered, no grid ratio
// stored. Every stored value is what was filled, or the field is refused
// with its line in the error log, also on a sheet of the canvas's boxes
// scanned 1 % longer or shorter than printed. The rows go to the SQLite
// output database and to the PostgreSQL one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "tests/reading/workbench_fixture.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/required_service.h"
#include "tests/support/test_pictures.h"
#include "tools/print_round_trip/round_trip.h"
#include "tools/sheetgen/page_reader.h"

namespace {

constexpr int kDotsPerMm = 4;

// A sheet of the designer's two marks named `name`, read into `table`,
// whose key ID of six digits the run numbers; the fields come after it.
SheetDefinition NumberedSheet(const char* name, const char* table) {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.name = name;
  paper.outputTable = table;
  paper.compensationMode = 2;
  paper.keyNumbering = 2;
  d.papers.push_back(paper);
  d.fields.push_back(WriteInFieldRow("0001", "ID", 40 * kDotsPerMm, 25 * kDotsPerMm, 6));
  SheetKeyRow item;
  item.name = "ID";
  item.width = 6;
  d.keys.push_back(item);
  return d;
}

SheetDefinition SurveySheet() {
  SheetDefinition d = NumberedSheet("SURVEY", "SURVEYOUT");
  d.fields.push_back(DesignedCheckFieldRow("0002", "ONE", 40, 45, 5, 1));
  d.fields.push_back(DesignedCheckFieldRow("0003", "MANY", 40, 58, 5, 5));
  d.fields.push_back(DigitGridRow("0004", "AGE", 40, 75, 2, "Ｙ"));
  d.fields.push_back(DigitGridRow("0005", "YEAR", 70, 150, 2, "Ｘ"));
  SheetFieldRow oval = DesignedCheckFieldRow("0006", "OVAL", 40, 175, 4, 1);
  oval.markType = 1;
  oval.threshold = kLeastOvalThreshold;  // percent of the oval
  d.fields.push_back(oval);
  // The designer's ovals with their choices inside ("Ｍ").
  SheetFieldRow drawn = DesignedCheckFieldRow("0008", "MARKS", 40, 190, 4, 1);
  drawn.shape = "Ｍ";
  drawn.markType = 1;
  drawn.threshold = kLeastOvalThreshold;
  drawn.boxHeight = 3;
  drawn.gap = 4;
  drawn.overlay = "1234";
  d.fields.push_back(drawn);
  d.fields.push_back(WriteInFieldRow("0007", "MEMO", 100 * kDotsPerMm, 75 * kDotsPerMm, 10));
  return d;
}

// One filled sheet: the pen, the boxes of each field, and the scanner.
struct Filling {
  Ink ink;
  PenStroke stroke;
  std::vector<FieldFill> fills;
  double skew, shiftXmm, shiftYmm;
  bool smudge;        // an erased mark left in the last box of MANY, empty
  double length = 1;  // of the scan down the page, to the printed page's
};

// Boxes from 0; AGE and YEAR hold the tens first.
const Filling kFillings[] = {
    {Ink::kHeavy, PenStroke::kScribble,
     {{"ONE", {2}}, {"MANY", {0, 4}}, {"AGE", {3, 16}}, {"YEAR", {1, 17}}, {"OVAL", {0}},
      {"MARKS", {1}}},
     1.0, 3, -2, false},
    // A light tick is no mark in an oval, which must be a fifth full.
    {Ink::kLight, PenStroke::kTick,
     {{"ONE", {4}}, {"MANY", {1, 2, 3}}, {"AGE", {0, 19}}, {"YEAR", {9, 10}}, {"OVAL", {}},
      {"MARKS", {}}},
     -0.6, -3, 3, true},
    {Ink::kNormal, PenStroke::kCircle,
     {{"ONE", {0, 1}}, {"MANY", {}}, {"AGE", {8, 15}}, {"YEAR", {2, 12}}, {"OVAL", {1}},
      {"MARKS", {3}}},
     0.3, 1.5, 2.5, false},
    {Ink::kNormal, PenStroke::kScribble,
     {{"ONE", {}}, {"MANY", {3}}, {"AGE", {6, 10}}, {"YEAR", {4, 18}}, {"OVAL", {2, 3}},
      {"MARKS", {0}}},
     -1.0, 0, -3, true},
};

class PrintedSheetRead : public OnBothDatabases<WorkbenchFixture> {
 protected:
  // `sheet` printed plain at each of `dpis`, filled and scanned as
  // `fillings` say, read from the workbench: every stored value is the
  // filling, or the field is refused with its line in the error log.
  // `most` gives each field's number of marks.
  void ReadPrintedSheets(const SheetDefinition& sheet, const std::vector<std::string>& columns,
                         const std::vector<int>& dpis, const std::vector<Filling>& fillings,
                         const std::map<std::string, int>& most) {
    const std::string table = sheet.papers.front().outputTable;
    DropOutputTable(table.c_str());
    WriteDefinition(sheet);
    WriteOutputSpec(table.c_str(), columns);
    ASSERT_EQ(LoadCurrentSheetPaper(), 0);
    BuildCanvas();
    std::vector<std::vector<PdfPage>> rendered;
    std::string fault;
    ASSERT_EQ(PrintPlainSheets(kMarginsPrinter, 600, dpis, &rendered, &fault), 0)
        << fault << testing::PrintToString(Boxes());

    std::vector<std::map<std::string, std::string>> filled;  // what each stored row must hold
    std::vector<std::string> refusals;                        // the error log's lines for them
    int number = 0;
    for (size_t d = 0; d < dpis.size(); ++d) {
      SCOPED_TRACE(dpis[d]);
      ASSERT_EQ(rendered[d].size(), 1u);
      const GeneratedSheet printed = PrintedPageOf(rendered[d][0], 128);
      const GeneratedSheet smudged = SmudgedPage(sheet, printed, "MANY", 4);
      UseDpi(dpis[d]);
      OpenWorkbench(kOperationMode, sheet.papers.front().name.c_str());
      for (const Filling& f : fillings) {
        SheetRequest request;
        request.printedPage = f.smudge ? &smudged : &printed;
        request.dpi = dpis[d];
        request.ink = f.ink;
        request.fills = f.fills;
        for (FieldFill& fill : request.fills) fill.stroke = f.stroke;
        request.writings = {{"MEMO", "12 AB"}};
        request.scan.skewDegrees = f.skew;
        request.scan.shiftXmm = f.shiftXmm;
        request.scan.shiftYmm = f.shiftYmm;
        request.scan.scaleY = f.length;
        request.seed = static_cast<uint32_t>(++number);
        const GeneratedSheet scanned = GenerateSheet(sheet, request);
        ASSERT_EQ(scanned.error, "");
        char id[8];
        std::snprintf(id, sizeof id, "%06d", number);
        ASSERT_TRUE(WriteSheetBmp(FeedPath(std::string("PAGE") + id + ".BMP"), scanned));
        std::map<std::string, std::string> row = {{"ID", id}, {"MEMO", ""}};
        for (const ExpectedField& field : scanned.expected) {
          if (field.name == "ID" || field.name == "MEMO") continue;
          // The store narrows the read digits.
          row[field.name] = WideTextToNarrow(field.value.c_str());
        }
        filled.push_back(row);
        for (const FieldFill& fill : f.fills) {
          const int marks = most.at(fill.name);
          if (static_cast<int>(fill.boxes.size()) > marks) {
            refusals.push_back("“" + fill.name + "”のチェック数が“" + std::to_string(marks) + "”を越えました。");
          }
        }
      }
      ClickButton(Workbench(), "OCRREAD");
      ASSERT_TRUE(DialogOpen()) << testing::PrintToString(Boxes());
      ClickButton(Dialog(), "DEF01");
      PumpMessages();
      EXPECT_FALSE(DialogOpen());
      CloseWorkbench();
    }
    const std::string errors = ReadBytes(Path("log\\SHEET_ERR.LOG"));
    const auto rows = Rows(kOutputDb, table.c_str(), "ID");
    ASSERT_EQ(rows.size(), filled.size()) << testing::PrintToString(Boxes());
    std::map<int, int> right;  // values stored right, by resolution
    for (size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(filled[k].at("ID"));
      for (const auto& [column, value] : filled[k]) {
        ASSERT_TRUE(rows[k].count(column)) << column;
        EXPECT_EQ(rows[k].at(column), value) << column << " (the error log:\n" << errors << ")";
        right[dpis[k / fillings.size()]] += rows[k].at(column) == value;
      }
    }
    for (const auto& [dpi, count] : right) std::printf("%d dpi: %d values right\n", dpi, count);
    for (const std::string& line : refusals) {
      EXPECT_NE(errors.find(line), std::string::npos) << line << " in\n" << errors;
    }
    EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
  }
};

TEST_P(PrintedSheetRead, EveryValueReadWithTheShippedSettingsIsTheFilling) {
  const std::string why = MarginsPrinterMissing();
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
  ReadPrintedSheets(SurveySheet(), {"ID:char*:6", "ONE", "MANY", "AGE", "YEAR", "OVAL", "MARKS", "MEMO"},
                    {200, 300, 400}, std::vector<Filling>(std::begin(kFillings), std::end(kFillings)),
                    {{"ONE", 1}, {"MANY", 5}, {"AGE", 2}, {"YEAR", 2}, {"OVAL", 1}, {"MARKS", 1}});
}

// The boxes of a user's sheet as the canvas makes them: 8 mm wide and 9 mm
// high, touching, rows without a gap; below them a grid of ovals of 5 mm
// that print no outline.
SheetDefinition CanvasSheet() {
  SheetDefinition d = NumberedSheet("CANVAS", "CANVASOUT");
  const auto canvasBoxes = [](SheetFieldRow row) {
    row.boxWidth = 8;
    row.boxHeight = 9;
    row.gap = 0;
    return row;
  };
  d.fields.push_back(canvasBoxes(DesignedCheckFieldRow("0002", "ONE", 40, 45, 5, 1)));
  d.fields.push_back(canvasBoxes(DesignedCheckFieldRow("0003", "MANY", 40, 58, 5, 5)));
  SheetFieldRow age = canvasBoxes(DigitGridRow("0004", "AGE", 40, 75, 2, "Ｙ"));
  age.arrayGap = 0;
  d.fields.push_back(age);
  SheetFieldRow code = DigitGridRow("0005", "CODE", 160, 100, 4, "Ｙ");
  code.gap = 0;
  code.arrayGap = 0;
  code.markType = 1;
  code.threshold = kLeastOvalThreshold;
  d.fields.push_back(code);
  d.fields.push_back(WriteInFieldRow("0006", "MEMO", 100 * kDotsPerMm, 200 * kDotsPerMm, 10));
  return d;
}

// A feeder scans a page up to 1 % longer or shorter than it was printed,
// which the sheet's two marks do not measure: the boxes are still measured
// inside their printed outlines, the ovals where the fields above them
// found the page's drift.
TEST_P(PrintedSheetRead, ASheetScannedOnePercentOffItsLengthStoresNoWrongValue) {
  const std::string why = MarginsPrinterMissing();
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
  // Filled as people fill sheets, skewed up to a degree and shifted up to
  // 3 mm, sheet k by its number.
  static const Ink kInks[] = {Ink::kHeavy, Ink::kLight, Ink::kNormal, Ink::kNormal};
  static const PenStroke kStrokes[] = {PenStroke::kScribble, PenStroke::kTick, PenStroke::kCircle,
                                       PenStroke::kScribble};
  static const std::vector<int> kMany[] = {{0, 2}, {1, 2, 3}, {}, {3}};
  std::vector<Filling> fillings;
  for (double length : {1.01, 0.99}) {
    for (int k = 0; k < 8; ++k) {
      Filling f{kInks[k % 4], kStrokes[k % 4], {}, ((k % 9) - 4) * 0.25, (k % 7) - 3.0, ((k % 5) - 2) * 1.5,
                k % 2 == 1, length};
      f.fills = {{"ONE", {k % 5}}, {"MANY", kMany[k % 4]}, {"AGE", {k % 10, 10 + (3 * k) % 10}}};
      // Marks low in the last columns of the ovals, the one above each left
      // empty (a light tick is no mark in an oval).
      if (f.ink != Ink::kLight) f.fills.push_back({"CODE", {27, 39}});
      fillings.push_back(f);
    }
  }
  ReadPrintedSheets(CanvasSheet(), {"ID:char*:6", "ONE", "MANY", "AGE", "CODE", "MEMO"}, {200}, fillings,
                    {{"ONE", 1}, {"MANY", 5}, {"AGE", 2}, {"CODE", 4}});
}

INSTANTIATE_ON_BOTH_DATABASES(PrintedSheetRead);

}  // namespace
