// A key marked on a grid of digits, as the designer lays one out (seven
// columns of the digits 0 to 9, at most seven marks, required): a sheet
// whose key the checks leave without a value (a digit marked twice, more
// marks than digits) names no record. The run stops at it with a message
// that says what is wrong with the key, and it stays in the feeder for
// correction; the sheets read before and after it are stored under their
// own keys, at 200, 300 and 400 dpi, on both databases.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "designer/sheet_settings.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "tests/reading/run_fixture.h"
#include "tests/support/test_pictures.h"
#include "tools/sheetgen/page_reader.h"

namespace {

using testing::HasSubstr;

constexpr int kDigits = 7;

// A4 with `mode` marks: the key grid and a choice of five beside it.
SheetDefinition GridKeySheet(int mode = 2) {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.name = "GRIDKEY";
  paper.outputTable = "GRIDKEYOUT";
  paper.compensationMode = mode;
  d.papers.push_back(paper);
  SheetFieldRow id = DigitGridRow("0001", "ID", 40, 60, kDigits, "Ｙ");
  id.required = 2;
  d.fields.push_back(id);
  d.fields.push_back(DesignedCheckFieldRow("0002", "ONE", 130, 60, 5, 1));
  SheetKeyRow key;
  key.name = "ID";
  key.width = kDigits;
  d.keys.push_back(key);
  for (int dpi : {200, 300, 400}) d.marks.push_back(RegisteredMarkRow(d, "0001", dpi));
  return d;
}

// The boxes of the grid marked for each digit line's marks (digit values).
std::vector<int> GridBoxes(const std::vector<std::vector<int>>& lines) {
  std::vector<int> boxes;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (int digit : lines[line]) boxes.push_back(static_cast<int>(line) * 10 + digit);
  }
  return boxes;
}

struct Page {
  const char* what;
  std::vector<std::vector<int>> key;  // the marks of each digit line
  int choice;
  const char* logLine;  // the line that says why a refused sheet names no record
  const char* box;      // the message the run stops with at it
};

class GridKeys : public ReadingStoreTest {
 protected:
  void Start(const SheetDefinition& definition) {
    definition_ = definition;
    StartOperationScan(definition_, {"ID:char*:7", "ONE"});
  }

  // Page `number` into the feeder, scanned a little skewed and shifted.
  void Feed(int number, const Page& page, int dpi, double scale = 1) {
    SheetRequest request;
    request.dpi = dpi;
    request.seed = static_cast<uint32_t>(number);
    request.fills = {{"ID", GridBoxes(page.key)}, {"ONE", {page.choice}}};
    request.scan.skewDegrees = number % 2 ? 0.4 : -0.3;
    request.scan.shiftXmm = 0.8;
    request.scan.shiftYmm = -0.6;
    request.scan.scaleX = request.scan.scaleY = scale;
    const GeneratedSheet sheet = GenerateSheet(definition_, request);
    ASSERT_EQ(sheet.error, "");
    ASSERT_TRUE(WriteSheetBmp(FeedPath(FeedName(number)), sheet));
  }

  SheetDefinition definition_;
};

// Two sheets whose keys name no record among four: the first run stores
// the sheet before them and stops at the first; taken out for correction,
// the second stops the next run; taken out too, the sheet after them is
// read. Each refusal says the key is empty, and the error log names its
// page and why. Nothing is stored under an empty key.
TEST_P(GridKeys, ASheetWhoseKeyTheChecksEmptyIsRefusedAndTheSheetsAfterItAreRead) {
  ASSERT_NO_FATAL_FAILURE(Start(GridKeySheet()));
  std::vector<std::string> storedKeys, storedChoices;
  int number = 0;
  for (int dpi : {200, 300, 400}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    g_readingRun.dpi = dpi;
    const int last = dpi / 100;  // the last digit of the keys of a resolution
    const Page pages[] = {
        {"one mark a digit", {{1}, {2}, {3}, {4}, {5}, {6}, {last}}, 1, "", ""},
        {"a digit marked twice, another blank",
         {{9}, {8}, {3, 5}, {}, {0}, {1}, {last}},
         2,
         "“ID”の１つの桁に、２つ以上チェックされています。",
         "「キー項目欄：ID」は、１つの桁に、２つ以上チェックされています。\n"
         "キーとして登録できませんので、読み取り処理を中断しました。"},
        {"eight marks",
         {{0}, {0}, {7}, {7, 1}, {0}, {4}, {last}},
         3,
         "“ID”のチェック数が“7”を越えました。",
         "「キー項目欄：ID」は、チェック数が“7”を越えています。\n"
         "キーとして登録できませんので、読み取り処理を中断しました。"},
        {"one mark a digit, after them", {{7}, {6}, {5}, {4}, {3}, {2}, {last}}, 4, "", ""},
    };
    const int first = number + 1;
    for (const Page& page : pages) ASSERT_NO_FATAL_FAILURE(Feed(++number, page, dpi));
    const std::string log = Path("log\\SHEET_ERR.LOG");

    // Each refused sheet stops its run with a message of what is wrong
    // with its key (not the advice for an empty one); the error log says
    // why and names its page.
    for (int refused : {1, 2}) {
      SCOPED_TRACE(pages[refused].what);
      DeleteFileA(log.c_str());
      ForgetBoxes();
      ASSERT_EQ(RunSheetReading(), 0);
      EXPECT_EQ(Boxes(), std::vector<std::string>{pages[refused].box});
      const std::string errors = ReadBytes(log);
      EXPECT_THAT(errors, HasSubstr(pages[refused].logLine));
      EXPECT_THAT(errors, HasSubstr(refused == 1 ? "〔2ページ目〕キー項目欄“ID”の“"
                                                 : "〔1ページ目〕キー項目欄“ID”の“"));
      if (refused == 1) {
        EXPECT_THAT(errors, testing::Not(HasSubstr("チェック数が“7”を越えました"))) << "seven marks";
      }
      EXPECT_FALSE(InFeeder(first)) << "the sheet before them is read";
      EXPECT_TRUE(InFeeder(first + refused)) << "the refused sheet stays for correction";
      EXPECT_TRUE(InFeeder(first + 3)) << "the run stopped at the refused sheet";
      DeleteFileA(FeedPath(FeedName(first + refused)).c_str());  // taken out for correction
    }
    ForgetBoxes();
    ASSERT_EQ(RunSheetReading(), 0);
    EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
    EXPECT_FALSE(InFeeder(first + 3));
    for (int k : {0, 3}) {
      std::string key;
      for (const std::vector<int>& line : pages[k].key) key += static_cast<char>('0' + line[0]);
      storedKeys.push_back(key);
      storedChoices.push_back(std::to_string(pages[k].choice + 1));
    }
  }
  const auto rows = Rows(kOutputDb, definition_.papers[0].outputTable.c_str(), "ID");
  std::map<std::string, std::string> expected, read;
  for (std::size_t k = 0; k < storedKeys.size(); ++k) expected[storedKeys[k]] = storedChoices[k];
  for (const auto& row : rows) read[row.at("ID")] = row.at("ONE");
  EXPECT_EQ(read, expected) << "keys and their choices, and no other record";
}

// A page of three marks copied 3 % larger or smaller: the ratios scale a
// box's distance from the registered top-left mark, and the key is read
// right at every resolution, at 400 dpi too, where scaling from the image's
// corner puts the boxes 5 pixels off.
TEST_P(GridKeys, AThreeMarkPageScaledThreePercentReadsItsKey) {
  ASSERT_NO_FATAL_FAILURE(Start(GridKeySheet(3)));
  std::map<std::string, std::string> expected;
  int number = 0;
  for (int dpi : {200, 300, 400}) {
    for (double scale : {1.03, 0.97}) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, scaled " << scale);
      const Page page = {"", {{9}, {0}, {dpi / 100}, {scale > 1 ? 1 : 2}, {8}, {0}, {7}}, 3, "", ""};
      ASSERT_NO_FATAL_FAILURE(Feed(++number, page, dpi, scale));
      g_readingRun.dpi = dpi;
      ASSERT_EQ(RunSheetReading(), 0);
      EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
      std::string key;
      for (const std::vector<int>& line : page.key) key += static_cast<char>('0' + line[0]);
      expected[key] = "4";
    }
  }
  std::map<std::string, std::string> read;
  for (const auto& row : Rows(kOutputDb, definition_.papers[0].outputTable.c_str(), "ID")) {
    read[row.at("ID")] = row.at("ONE");
  }
  EXPECT_EQ(read, expected);
}

INSTANTIATE_ON_BOTH_DATABASES(GridKeys);

}  // namespace
