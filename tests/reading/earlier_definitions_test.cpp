// Sheet definitions as earlier versions of the program stored them: no grid
// ratio (イメージ割合 0: dpi / 100 pixels a grid unit) and the reference
// marks registered from a test reading at each resolution. Their pages,
// laid out by that rule with the boxes in a drop-out colour (no outline to
// follow), are read in operation at 200, 300 and 400 dpi into the output
// table on both databases, every value as filled: grids of touching boxes
// at the foot of the page and across it too, where a grid unit read a
// hundredth off lands a row or a column away.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "tests/reading/run_fixture.h"
#include "tests/support/test_pictures.h"
#include "tools/sheetgen/page_reader.h"

namespace {

const std::vector<int> kDpis = {200, 300, 400};

// An A4 sheet of three marks, its key numbered by the run: a choice of
// five near the top, ten rows of two digits down to 245 mm and two rows of
// ten digits across to 170 mm at 250 mm, as the designer lays them out.
SheetDefinition EarlierSheet() {
  SheetDefinition d = NumberedKeySheet("EARLIER", "EARLYOUT");
  d.fields.push_back(CountedCheckFieldRow("0002", "ONE", 240, 280, 5, 1));
  d.fields.push_back(DigitGridRow("0003", "AGE", 30, 195, 2, "Ｙ"));
  d.fields.push_back(DigitGridRow("0004", "YEAR", 120, 250, 2, "Ｘ"));
  AddIdKeyAndMarks(&d, kDpis);
  return d;
}

// Sheet k of a resolution: its marks, and how the scanner took it. A page
// turned by -0.37 degrees keeps a one-pixel step down the side of a mark.
struct Filling {
  std::vector<FieldFill> fills;
  double skew, shiftXmm, shiftYmm;
};
Filling FillingOf(int k) {
  static const double kSkews[] = {0, -0.37, 0.6, -1.0};
  return {{{"ONE", {k % 5}}, {"AGE", {(k + 7) % 10, 10 + (9 * k + 9) % 10}},
           {"YEAR", {(3 * k + 8) % 10, 10 + (k + 9) % 10}}},
          kSkews[k % 4], (k % 3) - 1.0, 1.0 - (k % 2) * 2};
}

// The sheet as its pages are laid out: the grid at dpi / 100 pixels a unit,
// the ratios written out (the stored definition leaves them 0).
SheetDefinition LaidOut(SheetDefinition definition) {
  for (SheetPaperRow& paper : definition.papers) {
    for (int code = 0; code < 3; ++code) paper.ratioX[code] = paper.ratioY[code] = code + 2;
  }
  return definition;
}

class EarlierDefinitions : public ReadingStoreTest {
 protected:
  // The definition stored and chosen, its output table made afresh, and the
  // workbench's run set to read the feeder in operation.
  void StartOperation(const SheetDefinition& definition) {
    StartOperationScan(definition, {"ID:char*:4", "ONE", "AGE", "YEAR"});
  }
};

TEST_P(EarlierDefinitions, AreReadAsTheyWereStoredAtEveryResolution) {
  const SheetDefinition definition = EarlierSheet();
  ASSERT_NO_FATAL_FAILURE(StartOperation(definition));

  constexpr int kSheetsPerDpi = 4;
  const SheetDefinition laidOut = LaidOut(definition);
  std::vector<std::map<std::string, std::string>> filled;
  int number = 0;
  for (int dpi : kDpis) {
    SCOPED_TRACE(dpi);
    for (int k = 0; k < kSheetsPerDpi; ++k) {
      const Filling f = FillingOf(number);
      SheetRequest request;
      request.dpi = dpi;
      request.fills = f.fills;
      request.scan.skewDegrees = f.skew;
      request.scan.shiftXmm = f.shiftXmm;
      request.scan.shiftYmm = f.shiftYmm;
      request.seed = static_cast<uint32_t>(++number);
      const GeneratedSheet sheet = GenerateSheet(laidOut, request);
      ASSERT_EQ(sheet.error, "");
      char name[32];
      std::snprintf(name, sizeof name, "PAGE%05d.BMP", number);
      ASSERT_TRUE(WriteSheetBmp(FeedPath(name), sheet));
      char id[8];
      std::snprintf(id, sizeof id, "%04d", number);
      std::map<std::string, std::string> row = {{"ID", id}};
      for (const ExpectedField& field : sheet.expected) {
        if (field.name != "ID") row[field.name] = WideTextToNarrow(field.value.c_str());
      }
      filled.push_back(row);
    }
    g_readingRun.dpi = dpi;
    ASSERT_EQ(RunSheetReading(), 0) << testing::PrintToString(Boxes());
    EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
  }
  const std::string errors = ReadBytes(Path("log\\SHEET_ERR.LOG"));
  const auto rows = Rows(kOutputDb, definition.papers[0].outputTable.c_str(), "ID");
  ASSERT_EQ(rows.size(), filled.size()) << errors;
  for (size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(filled[k].at("ID"));
    for (const auto& [column, value] : filled[k]) {
      EXPECT_EQ(rows[k].at(column), value) << column << " (the error log:\n" << errors << ")";
    }
  }
}

// A digit of a grid marked twice (two marks down one column of AGE, along
// one row of YEAR) is stored as too many marks, and logged as a digit
// marked twice, even though the grid's marks come to no more than its
// digits: its codes would read as a number no one marked. The sheet beside
// it, one mark a digit, is stored.
TEST_P(EarlierDefinitions, ADigitMarkedTwiceIsStoredAsTooManyMarks) {
  const SheetDefinition definition = EarlierSheet();
  ASSERT_NO_FATAL_FAILURE(StartOperation(definition));
  struct Case {
    std::vector<FieldFill> fills;
    const char* age;
    const char* year;
  };
  const Case cases[] = {
      {{{"ONE", {1}}, {"AGE", {3, 7}}, {"YEAR", {2, 15}}}, "", "25"},
      {{{"ONE", {1}}, {"AGE", {3, 14}}, {"YEAR", {12, 15}}}, "34", ""},
  };
  int page = 0;
  for (const Case& c : cases) {
    SheetRequest request;
    request.fills = c.fills;
    request.seed = static_cast<uint32_t>(++page);
    const GeneratedSheet sheet = GenerateSheet(LaidOut(definition), request);
    ASSERT_EQ(sheet.error, "");
    char name[32];
    std::snprintf(name, sizeof name, "PAGE%05d.BMP", page);
    ASSERT_TRUE(WriteSheetBmp(FeedPath(name), sheet));
  }
  g_readingRun.dpi = 300;
  ASSERT_EQ(RunSheetReading(), 0) << testing::PrintToString(Boxes());
  const auto rows = Rows(kOutputDb, definition.papers[0].outputTable.c_str(), "ID");
  ASSERT_EQ(rows.size(), 2u);
  for (size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[k].at("ONE"), "2");
    EXPECT_EQ(rows[k].at("AGE"), cases[k].age);
    EXPECT_EQ(rows[k].at("YEAR"), cases[k].year);
  }
  const std::string errors = ReadBytes(Path("log\\SHEET_ERR.LOG"));
  EXPECT_NE(errors.find("“AGE”の１つの桁に、２つ以上チェックされています。"), std::string::npos) << errors;
  EXPECT_NE(errors.find("“YEAR”の１つの桁に、２つ以上チェックされています。"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("のチェック数が"), std::string::npos) << "two marks are not too many";
}

// A page read at another scale than its grid: scanned at 300 dpi and read
// at 200 (the file stating its resolution or not), at 600 dpi and read at
// 300 (its foot beyond the rows the reader measures), or copied larger.
// Two marks (the designer's mode) measure the scale across the page only,
// and boxes in a drop-out colour have no outline to follow it down: the
// sheet is refused with a message and its line in the error log, and
// nothing of it is stored, where nothing else shows the scale down the
// page. A copy scanned 4 % larger shows it in its image, which is as much
// longer than its paper; a copy whose image keeps its paper's size does
// not, unless its outlines are printed.
TEST_P(EarlierDefinitions, APageScaledWhereItsFieldsCannotFollowIsRefused) {
  SheetDefinition definition = EarlierSheet();
  definition.papers[0].compensationMode = 2;
  definition.marks.clear();
  for (int dpi : kDpis) definition.marks.push_back(RegisteredMarkRow(definition, "0001", dpi));
  ASSERT_NO_FATAL_FAILURE(StartOperation(definition));
  struct Case {
    const char* what;
    int scannedDpi, statedDpi, readDpi;
    double scale;
    bool paperSize;  // the image keeps the paper's size
    bool outlines;
    const char* message;  // the start of the box; empty: read and stored
    const char* logLine;
  };
  const Case cases[] = {
      {"at 300 dpi, the file stating none, read at 200", 300, 0, 200, 1.0, false, false,
       "補正マークの間隔から、シートが“150.", "〔1ページ目〕「"},
      {"at 300 dpi, the file stating it, read at 200", 300, 300, 200, 1.0, false, false,
       "イメージの解像度“300dpi”が、読み取りの解像度“200dpi”（USER.INIのDPI）と違います",
       "〔1ページ目〕イメージの解像度“300dpi”が読み取りの解像度“200dpi”と違います。"},
      {"at 600 dpi, the file stating none, read at 300: larger than can be measured", 600, 0,
       300, 1.0, false, false, "イメージ（4961×7016ドット）が、300dpiで読み取れる大きさ",
       "〔1ページ目〕イメージ（4961×7016ドット）が読み取れる大きさを越えています。"},
      {"copied 2.5 % larger on its paper", 300, 300, 300, 1.025, true, false,
       "補正マークの間隔から、シートが“102.", "の枠が見つからず、補正マークの示す大きさ“102."},
      {"copied 2.5 % larger on its paper, its outlines printed", 300, 300, 300, 1.025, true, true,
       "", ""},
      {"copied 4 % larger", 300, 300, 300, 1.04, false, false, "", ""},
  };
  const std::map<std::string, std::string> read = {{"ONE", "3"}, {"AGE", "27"}, {"YEAR", "85"}};
  size_t stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetRequest request;
    request.dpi = c.scannedDpi;
    request.printedOutlines = c.outlines;
    request.fills = {{"ONE", {2}}, {"AGE", {2, 17}}, {"YEAR", {8, 15}}};
    request.scan.scaleX = request.scan.scaleY = c.scale;
    request.scan.paperSize = c.paperSize;
    GeneratedSheet sheet = GenerateSheet(LaidOut(definition), request);
    ASSERT_EQ(sheet.error, "");
    sheet.dpi = c.statedDpi;  // the resolution the file's header states
    ASSERT_TRUE(WriteSheetBmp(FeedPath("PAGE00001.BMP"), sheet));
    DeleteFileA(Path("log\\SHEET_ERR.LOG").c_str());
    ForgetBoxes();
    g_readingRun.dpi = c.readDpi;
    ASSERT_EQ(RunSheetReading(), 0);
    const auto rows = Rows(kOutputDb, definition.papers[0].outputTable.c_str(), "ID");
    const std::string errors = ReadBytes(Path("log\\SHEET_ERR.LOG"));
    if (!*c.message) {
      EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
      ASSERT_EQ(rows.size(), ++stored) << errors;
      for (const auto& [column, value] : read) EXPECT_EQ(rows.back().at(column), value) << column;
      continue;
    }
    ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
    EXPECT_EQ(Boxes()[0].rfind(c.message, 0), 0u) << Boxes()[0];
    EXPECT_NE(errors.find(c.logLine), std::string::npos) << errors;
    EXPECT_EQ(rows.size(), stored) << "nothing of a refused sheet is stored";
    EXPECT_NE(GetFileAttributesA(FeedPath("PAGE00001.BMP").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the refused sheet stays in the feeder";
    DeleteFileA(FeedPath("PAGE00001.BMP").c_str());
  }
}

INSTANTIATE_ON_BOTH_DATABASES(EarlierDefinitions);

}  // namespace
