// A page whose printed outlines stand off the place its scale puts them,
// fed among sheets that are read right, at 200, 300 and 400 dpi on both
// databases. The sheet prints the outlines of its boxes on their own
// rectangles and has one mark, so that the page's scale comes from the
// outlines; the page off its print was printed from a definition with one
// question two millimetres (or one) further right than the one the run
// reads, as a print shop's sheet whose field was moved. The run stops at
// it with a message naming the page and the field, and its line in the
// error log; nothing of it is stored and it stays in the feeder. Taken out,
// the sheet after it is read and stored. So is a page of that sheet fed
// turned.
#include <cstdio>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "tests/reading/run_fixture.h"
#include "tests/support/test_pictures.h"
#include "tools/sheetgen/page_reader.h"

namespace {

using testing::HasSubstr;

constexpr int kQuestions = 30;
constexpr int kSheetDotsPerMm = 4;  // of a field row's x and y

// A4 with one mark and a key numbered by the run: Q1-Q15 down the left,
// Q16-Q30 down the right, each a row of ten boxes 4 x 3 mm, 1 mm apart and
// 1 mm below the row above, read at the threshold of 50.
SheetDefinition OutlinedQuestionSheet() {
  SheetDefinition d = NumberedKeySheet("OFFPRINT", "OFFPRINTOUT");
  d.papers[0].compensationMode = 1;
  d.papers[0].noiseSize = 3;
  char code[8];
  for (int n = 0; n < kQuestions; ++n) {
    std::snprintf(code, sizeof code, "%04d", n + 2);
    const std::string name = "Q" + std::to_string(n + 1);
    const bool right = n >= kQuestions / 2;
    SheetFieldRow row = DesignedCheckFieldRow(code, name.c_str(), right ? 115 : 30,
                                              70 + 4 * (n % (kQuestions / 2)), 10, 1, 4);
    row.boxHeight = 3;
    row.threshold = 50;
    d.fields.push_back(row);
  }
  AddIdKeyAndMarks(&d, {200, 300, 400});
  return d;
}

class OffPrintPages : public ReadingStoreTest {
 protected:
  // Page `number` into the feeder, printed from `printed` with its
  // outlines on the boxes, one box of each question filled, fed turned by
  // `degrees` (anticlockwise).
  GeneratedSheet Feed(int number, const SheetDefinition& printed, int dpi, double degrees = 0) {
    SheetRequest request;
    request.dpi = dpi;
    request.seed = static_cast<uint32_t>(number);
    request.outlinesOnBoxes = true;
    for (int n = 0; n < kQuestions; ++n) {
      request.fills.push_back({"Q" + std::to_string(n + 1), {(n + number) % 10}});
    }
    request.scan.shiftXmm = 0.6;
    request.scan.shiftYmm = -0.4;
    request.scan.skewDegrees = degrees;
    const GeneratedSheet sheet = GenerateSheet(printed, request);
    EXPECT_EQ(sheet.error, "");
    EXPECT_TRUE(WriteSheetBmp(FeedPath(FeedName(number)), sheet));
    return sheet;
  }

  // The last row stored holds the questions as `sheet` was filled.
  void ExpectStoredAsFilled(const GeneratedSheet& sheet, std::size_t rowsBefore) {
    const auto rows = Rows(kOutputDb, "OFFPRINTOUT", "ID");
    ASSERT_EQ(rows.size(), rowsBefore + 1);
    for (const ExpectedField& field : sheet.expected) {
      if (field.name == "ID") continue;
      EXPECT_EQ(rows.back().at(field.name), WideTextToNarrow(field.value.c_str())) << field.name;
    }
  }
};

TEST_P(OffPrintPages, APageWhoseFieldStandsOffItsPrintIsRefusedNamingPageAndField) {
  const SheetDefinition definition = OutlinedQuestionSheet();
  ASSERT_NO_FATAL_FAILURE(StartOperationScan(definition, KeyedOutputColumns(definition)));
  const std::string log = Path("log\\SHEET_ERR.LOG");
  struct Moved {
    const char* field;
    int index;  // in the definition's fields
    double mm;  // how much further right it was printed
  };
  const Moved moves[] = {{"Q8", 8, 2}, {"Q23", 23, 1}, {"Q8", 8, 1}};
  std::size_t stored = 0;
  int number = 0;
  for (int dpi : {200, 300, 400}) {
    const Moved& moved = moves[dpi / 100 - 2];
    SCOPED_TRACE(testing::Message() << dpi << " dpi, " << moved.field << " printed " << moved.mm
                                    << " mm further right");
    ASSERT_EQ(definition.fields[moved.index].name, moved.field);
    SheetDefinition shifted = definition;
    shifted.fields[moved.index].x += static_cast<int>(moved.mm * kSheetDotsPerMm);
    g_readingRun.dpi = dpi;
    const int first = number + 1;
    const GeneratedSheet before = Feed(++number, definition, dpi);
    Feed(++number, shifted, dpi);
    const GeneratedSheet after = Feed(++number, definition, dpi);
    DeleteFileA(log.c_str());
    ForgetBoxes();
    ASSERT_EQ(RunSheetReading(), 0);

    // The sheet before it is stored; the run stops at it, with the box and
    // the log line naming the field and the page.
    ASSERT_NO_FATAL_FAILURE(ExpectStoredAsFilled(before, stored++));
    ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
    const std::string field = std::string("「") + moved.field + "」の枠が";
    EXPECT_THAT(Boxes()[0], HasSubstr(field));
    EXPECT_THAT(Boxes()[0], testing::EndsWith("(" + FeedPath(FeedName(first + 1)) + ")"));
    const std::string errors = ReadBytes(log);
    EXPECT_THAT(errors, HasSubstr("〔2ページ目〕" + field));
    EXPECT_FALSE(InFeeder(first));
    EXPECT_TRUE(InFeeder(first + 1)) << "the refused sheet stays for correction";
    EXPECT_TRUE(InFeeder(first + 2)) << "the run stopped at the refused sheet";
    EXPECT_EQ(Rows(kOutputDb, "OFFPRINTOUT", "ID").size(), stored) << "nothing of it is stored";

    // Taken out, the sheet after it is read.
    DeleteFileA(FeedPath(FeedName(first + 1)).c_str());
    ForgetBoxes();
    ASSERT_EQ(RunSheetReading(), 0);
    EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
    EXPECT_FALSE(InFeeder(first + 2));
    ASSERT_NO_FATAL_FAILURE(ExpectStoredAsFilled(after, stored++));
  }
}

// A page fed turned by a degree, either way, among pages fed straight:
// its one mark places it but does not turn it, and its rows' outlines show
// the turn. The run stops at it naming the page, the turn and a field the
// turn moves off its place; nothing of it is stored.
TEST_P(OffPrintPages, APageFedTurnedIsRefusedNamingPageTurnAndField) {
  const SheetDefinition definition = OutlinedQuestionSheet();
  ASSERT_NO_FATAL_FAILURE(StartOperationScan(definition, KeyedOutputColumns(definition)));
  const std::string log = Path("log\\SHEET_ERR.LOG");
  std::size_t stored = 0;
  int number = 0;
  for (int dpi : {200, 300, 400}) {
    const double degrees = dpi == 300 ? -1.0 : 1.0;
    SCOPED_TRACE(testing::Message() << dpi << " dpi, turned " << degrees << " degrees");
    g_readingRun.dpi = dpi;
    const int first = number + 1;
    const GeneratedSheet before = Feed(++number, definition, dpi);
    Feed(++number, definition, dpi, degrees);
    DeleteFileA(log.c_str());
    ForgetBoxes();
    ASSERT_EQ(RunSheetReading(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectStoredAsFilled(before, stored++));
    ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
    EXPECT_THAT(Boxes()[0], HasSubstr("傾いて読み取られたと求めました。"));
    EXPECT_THAT(Boxes()[0], HasSubstr("」の枠を正しく読み取れません。"));
    EXPECT_THAT(Boxes()[0], testing::EndsWith("(" + FeedPath(FeedName(first + 1)) + ")"));
    EXPECT_THAT(ReadBytes(log), HasSubstr("〔2ページ目〕シートが“"));
    EXPECT_THAT(ReadBytes(log), HasSubstr("度”傾いており、「Q"));
    EXPECT_TRUE(InFeeder(first + 1)) << "the refused sheet stays for correction";
    EXPECT_EQ(Rows(kOutputDb, "OFFPRINTOUT", "ID").size(), stored) << "nothing of it is stored";
    DeleteFileA(FeedPath(FeedName(first + 1)).c_str());
  }
}

INSTANTIATE_ON_BOTH_DATABASES(OffPrintPages);

}  // namespace
