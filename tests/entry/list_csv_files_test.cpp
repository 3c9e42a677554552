// The list's CSV files under Wine, on both databases: files of half-width
// katakana, of signs in UTF-8 without its mark and of UTF-16 in either
// byte order read as the text they hold or refused naming their line; the
// box of a refused line stays within the screen; an export of codes of
// every script holds every row of its range in the list's order and reads
// back whole.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/csv_token.h"
#include "foundation/db.h"
#include "tests/entry/list_jobs_fixture.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_fixture_data.h"
#include "tests/support/hook_recorder.h"
#include "tests/support/utf16_bytes.h"

namespace {

using ListCsvFiles = ListJobs;

// "code:name" of the rows of T_LST that `where` selects, in key order.
std::vector<std::string> RowsWhere(const std::string& where) {
  std::vector<std::string> rows;
  const int t = db_open("", kFixtureDb, "T_LST", -1, "", "", ("select * from T_LST " + where).c_str());
  if (t < 0) return {"<no table>"};
  for (int rc = db_tfind(t, 0); rc == 0; rc = db_nread(t)) {
    rows.push_back(std::string(GetColumnText(t, "CODE")) + ":" + GetColumnText(t, "NAME"));
  }
  db_close(t);
  return rows;
}

// The question of a file that reads both ways: its two readings of the
// line they differ on, as the operator is shown them.
std::string QuestionOfTwo(const std::string& file, int line, const std::string& firstName, const std::string& first,
                          const std::string& secondName, const std::string& second, bool marked) {
  return "ＣＳＶファイルは、" + firstName + "としても" + secondName + "としても読めるため、どちらで保存されたか決められません。\n" +
         std::to_string(line) + "行目は、それぞれ次のように読めます。\n\n【" + firstName + "】" + first + "\n【" +
         secondName + "】" + second + "\n" + (marked ? "（〓は、シフトJISで表せない文字です）\n" : "") +
         "\nファイルを保存した文字コードを選んでください。(" + file + ")";
}
std::string EncodingQuestion(const std::string& file, int line, const std::string& shiftJis, const std::string& utf8,
                             bool marked = false) {
  return QuestionOfTwo(file, line, "シフトJIS", shiftJis, "UTF-8", utf8, marked);
}

constexpr int kShiftJisAnswer = IDYES, kUtf8Answer = IDNO, kRefusal = IDCANCEL;

// Each file is read as the text it was saved as: at once where its bytes
// prove the encoding, else after the operator is shown the line that reads
// two ways and answers. Refused with its line and reason, or by the
// operator, nothing is stored: never other characters unasked.
TEST_P(ListCsvFiles, EachFileReadsAsItsTextOrIsRefusedNamingItsLine) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("encodings.csv");
  // More full-width blanks than ASCII characters, in UTF-16.
  const std::u16string wide = u"0201,ﾐｶ　　　　　　　　\r\n0202,品名　　　　　　　\r\n";
  const std::vector<std::string> wideNames = {"0201:ﾐｶ　　　　　　　　", "0202:品名　　　　　　　"};
  struct Case {
    const char* what;
    std::string bytes;
    std::string question;             // the box asking which encoding, "" for none
    int answer;                       // to it
    std::vector<std::string> stored;  // "code:name" of the codes 0201..0203 after it
    std::string refusal;              // the start of the message, "" for none
  };
  const std::string unwritable = "ＣＳＶファイルの1行目には、シフトJISで表せない文字があります。\n入力を中止しました。";
  const Case cases[] = {
      {"ﾐｶ in Shift-JIS", "0201,ﾐｶ\r\n", EncodingQuestion(file, 1, "0201,ﾐｶ", "0201,ж"), kShiftJisAnswer,
       {"0201:ﾐｶ"}, ""},
      {"ﾏｷ and ﾄｳ in Shift-JIS", "0201,ﾏｷ\r\n0202,ﾄｳ\r\n", EncodingQuestion(file, 1, "0201,ﾏｷ", "0201,〓", true),
       kShiftJisAnswer, {"0201:ﾏｷ", "0202:ﾄｳ"}, ""},
      // ﾀﾞ is no UTF-8: its first byte begins no character.
      {"a column of half-width names", "0201,ﾔﾏﾀﾞ ﾀﾛｳ\r\n0202,ﾐｶ\r\n0203,ﾎｼ ﾐｷ\r\n", "", 0,
       {"0201:ﾔﾏﾀﾞ ﾀﾛｳ", "0202:ﾐｶ", "0203:ﾎｼ ﾐｷ"}, ""},
      {"ﾂｱ5 in Shift-JIS", "0201,ﾂｱ5\r\n", EncodingQuestion(file, 1, "0201,ﾂｱ5", "0201,±5"), kShiftJisAnswer,
       {"0201:ﾂｱ5"}, ""},
      {"±5 in UTF-8 without its mark", "0201,\xC2\xB1" "5\r\n", EncodingQuestion(file, 1, "0201,ﾂｱ5", "0201,±5"),
       kUtf8Answer, {"0201:±5"}, ""},
      {"莉子 in Shift-JIS", "0201,x\r\n0202,莉子\r\n", EncodingQuestion(file, 2, "0202,莉子", "0202,从q"),
       kShiftJisAnswer, {"0201:x", "0202:莉子"}, ""},
      {"Mueller with its u-umlaut in UTF-8 without its mark", "0201,M\xC3\xBCller\r\n",
       EncodingQuestion(file, 1, "0201,Mﾃｼller", "0201,M〓ller", true), kUtf8Answer, {}, unwritable},
      {"refused by the operator", "0201,\xC2\xB1" "5\r\n", EncodingQuestion(file, 1, "0201,ﾂｱ5", "0201,±5"),
       kRefusal, {}, ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "0201,\xEF\xBE\x90\xEF\xBD\xB6\r\n0202,\xE5\x93\x81\xE5\x90\x8D\r\n",
       "", 0, {"0201:ﾐｶ", "0202:品名"}, ""},
      {"UTF-16 little-endian with its mark", Utf16Bytes(wide, false, true), "", 0, wideNames, ""},
      {"UTF-16 big-endian with its mark", Utf16Bytes(wide, true, true), "", 0, wideNames, ""},
      {"UTF-16 little-endian without its mark", Utf16Bytes(wide, false, false), "", 0, wideNames, ""},
      {"UTF-16 big-endian without its mark", Utf16Bytes(wide, true, false), "", 0, wideNames, ""},
      // The other byte order is no UTF-16: a quote and Ø read as ∀ and half
      // a surrogate.
      {"UTF-16 without its mark, a quote before O-slash", Utf16Bytes(u"0201,\"Ø\"\r\n", false, false), "", 0, {},
       unwritable},
      // Half-width katakana in UTF-8 are no Shift-JIS: 0xEF leads no
      // character of code page 932.
      {"ｱｲ in UTF-8 without its mark", "0201,\xEF\xBD\xB1\xEF\xBD\xB2\r\n", "", 0, {"0201:ｱｲ"}, ""},
      // One field without a line end: 0乡 in UTF-16LE is 　慎 the other
      // way, which Shift-JIS writes; asked, and refused once chosen.
      {"0 and U+4E61 in UTF-16 without its mark or a line end", std::string("\x30\x00\x61\x4E", 4),
       QuestionOfTwo(file, 1, "UTF-16LE", "0〓", "UTF-16BE", "　慎", true), kShiftJisAnswer, {}, unwritable},
      // No ASCII character, no zero byte: 貌辛 in UTF-16LE is 血寶 in
      // Shift-JIS and other text the other way.
      {"UTF-16 without its mark or an ASCII character", Utf16Bytes(u"貌辛", false, false), "", 0, {},
       "ＣＳＶファイルは、シフトJISでもUTF-16のどちらのバイト順でも読めるため、文字コードを決められません。"},
      {"Shift-JIS ending in zero bytes", "0201,ﾐﾐ\r\n" + std::string(3, '\0'), "", 0, {},
       "ＣＳＶファイルの2行目には、NULバイト（値が0のバイト）があります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(ExecOnList("delete from T_LST where CODE in ('0201','0202','0203')"), 0);
    const std::vector<std::string> unchanged = ListTableRows();
    WriteTextFile(file, c.bytes);
    ForgetBoxes();
    boxes_->Answer(IDYES);  // to read the file
    if (!c.question.empty()) boxes_->Answer(c.answer);
    ReadCsvWithCodes(file);
    EXPECT_EQ(RowsWhere("where CODE in ('0201','0202','0203')"), c.stored) << Boxes();
    const std::vector<MessageBoxCall>& boxes = boxes_->calls();
    ASSERT_GE(boxes.size(), 2u);
    const auto asked = std::find_if(boxes.begin(), boxes.end(), [](const MessageBoxCall& box) {
      return box.text.find("としても読めるため") != std::string::npos;
    });
    if (c.question.empty()) {
      EXPECT_EQ(asked, boxes.end()) << Boxes();
    } else {
      ASSERT_NE(asked, boxes.end()) << Boxes();
      EXPECT_EQ(asked->text, c.question);
      // Enter takes no answer: the refusal is the default button.
      EXPECT_EQ(asked->flags, static_cast<UINT>(MB_TOPMOST | MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON3));
    }
    if (c.answer == kRefusal) {
      EXPECT_EQ(boxes.back().text, c.question) << "nothing after the refusal";
      EXPECT_EQ(ListTableRows(), unchanged);
    } else if (c.refusal.empty()) {
      EXPECT_EQ(boxes.back().text.find("ＣＳＶファイルの"), std::string::npos) << boxes.back().text;
    } else {
      EXPECT_EQ(boxes.back().text.substr(0, c.refusal.size()), c.refusal) << boxes.back().text;
      EXPECT_EQ(ListTableRows(), unchanged);
    }
  }
}

// A line the list cannot take is refused in a box that names its line, the
// field and the start of the value, and fits the screen: a line of a
// thousand commas, or a value of 2000 bytes, is not drawn whole.
TEST_P(ListCsvFiles, TheBoxOfARefusedLineFitsTheScreen) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("refused_line.csv");
  struct Case {
    const char* what;
    std::string line;
    std::string message;  // the start of the box
  };
  const Case cases[] = {
      {"a value past the thousandth comma", "0005,x,1,1.5,ok" + std::string(1000, ',') + "zzz\r\n",
       "ＣＳＶファイルの1行目は、項目の数が一覧の項目より多くなっています。\n入力を中止しました。\n\n1005番目の項目：zzz"},
      {"a value longer than its column", "0005," + std::string(2000, 'n') + "\r\n",
       "“NAME”の桁数が20を越えました。(" + std::string(60, 'n') + "…)\n\n0005," + std::string(55, 'n') + "…"},
  };
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(file, c.line);
    ForgetBoxes();
    ReadCsvWithCodes(file);
    ASSERT_FALSE(boxes_->calls().empty());
    const MessageBoxCall box = boxes_->calls().back();
    EXPECT_EQ(box.text.substr(0, c.message.size()), c.message);
    EXPECT_NE(box.text.find("ＣＳＶファイルの1行目で入力を中止しました。"), std::string::npos) << box.text;
    const RECT shown = ShowRealBox(box);
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.right, screenWidth) << "the box is " << shown.right - shown.left << " pixels wide";
  }
}

// Codes of signs, kana, Greek, Cyrillic, full-width letters and kanji sort
// in the database's order, which Shift-JIS bytes do not follow: the export
// of a range holds every row of it, as the list shows them, and an export
// of the whole list deleted and read back gives every row again. A list of
// free codes, which any text may be.
TEST_P(ListCsvFiles, AnExportHoldsEveryRowOfItsRangeAndReadsBackWhole) {
  keyKind_ = 1;
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", ListScreenText(keyKind_, "○")}}), 1) << Boxes();
  int row = 0;
  for (const char* code : {"00±", "0さ1", "αβ", "あい", "たち", "ＡＢ", "АБ", "ｱｲｳｴ", "鯛1x", "漢字", "ab12"}) {
    ++row;
    char sql[256];
    std::snprintf(sql, sizeof sql, "insert into T_LST (CODE,NAME,QTY,PRICE,NOTE) values ('%s','s%02d',%d,1.5,'')",
                  code, row, row);
    Exec(sql);
  }
  const std::vector<std::string> before = ListTableRows();
  const std::vector<std::string> inRange = RowsWhere("where CODE >= '0001' and CODE <= 'たち'");
  ASSERT_GT(inRange.size(), static_cast<size_t>(kListRows));
  ASSERT_EQ(inRange.back().substr(0, 5), "たち:") << "the database orders たち after αβ and あい";
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("all_scripts.csv");
  DeleteFileA(file.c_str());
  ChooseMenuCommand(kCsvOutput);
  TypeIntoField("TXTO", file.c_str());
  TypeIntoField("SNO", "0001");
  TypeIntoField("ENO", "たち");
  SetCheck("TTLPUT", false);
  RunJob();
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" に、" + std::to_string(inRange.size()) + "件のデータを出力しました。");
  std::vector<std::string> written;
  const std::string text = FileBytes(file);
  size_t position = 0;
  std::string record;
  while (NextCsvRecord(text, position, record)) {
    const std::vector<std::string> fields = SplitCsvFields(record.c_str(), static_cast<int>(record.size()));
    written.push_back(fields[0] + ":" + fields[1]);
  }
  EXPECT_EQ(written, inRange);

  // The whole list out (the dialog offers its first and last codes),
  // deleted, and read back.
  ForgetBoxes();
  ChooseMenuCommand(kCsvOutput);
  RunJob();
  EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" に、" + std::to_string(before.size()) + "件のデータを出力しました。");
  ChooseMenuCommand(kRangeDelete);
  RunJob();
  ASSERT_EQ(ListTableRows(), std::vector<std::string>{}) << Boxes();
  ReadCsvWithCodes(file);
  EXPECT_EQ(ListTableRows(), before) << Boxes();
}

// The list's own export of codes whose Shift-JIS is well-formed UTF-8 as
// well (0ﾂｱ5 reads 0±5, 0ﾃｷ1 0÷1, 莉子 从q, 00ﾐｶ 00ж), written with the
// dialog's own range: read back, it asks, showing the first line that
// reads two ways; refused there, nothing changes; answered as it was
// written, every row comes back.
TEST_P(ListCsvFiles, TheListsOwnExportReadsBackThroughTheQuestion) {
  keyKind_ = 1;
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", ListScreenText(keyKind_, "○")}}), 1) << Boxes();
  ASSERT_EQ(ExecOnList("delete from T_LST"), 0);
  int row = 0;
  for (const char* code : {"0001", "0ﾂｱ5", "0ﾃｷ1", "莉子", "00ﾐｶ", "0ﾂ･1", "ab12"}) {
    ++row;
    char sql[256];
    std::snprintf(sql, sizeof sql, "insert into T_LST (CODE,NAME,QTY,PRICE,NOTE) values ('%s','%s',%d,1.5,'')",
                  code, row % 2 ? "ﾐｶ" : "name", row);
    Exec(sql);
  }
  const std::vector<std::string> before = ListTableRows();
  ASSERT_EQ(before.size(), 7u);
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("own_export.csv");
  DeleteFileA(file.c_str());
  ChooseMenuCommand(kCsvOutput);
  TypeIntoField("TXTO", file.c_str());
  SetCheck("TTLPUT", false);
  RunJob();
  ASSERT_FALSE(BoxTexts().empty());
  ASSERT_EQ(BoxTexts().back(), "\"" + file + "\" に、7件のデータを出力しました。");
  // The first line beyond ASCII is the first that reads two ways.
  const std::string text = FileBytes(file);
  int line = 1;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    const std::string shown = text.substr(start, end - start);
    if (std::any_of(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) break;
    start = end + 2;
    ++line;
  }
  const std::string firstShiftJis = text.substr(start, text.find("\r\n", start) - start);
  const std::string asked = "としても読めるため、どちらで保存されたか決められません。\n" + std::to_string(line) +
                            "行目は、それぞれ次のように読めます。\n\n【シフトJIS】" + firstShiftJis + "\n【UTF-8】";

  ForgetBoxes();
  boxes_->Answer(IDYES);
  boxes_->Answer(IDCANCEL);
  ReadCsvWithCodes(file);
  ASSERT_EQ(BoxTexts().size(), 2u) << Boxes();
  EXPECT_NE(BoxTexts()[1].find(asked), std::string::npos) << BoxTexts()[1];
  EXPECT_EQ(ListTableRows(), before) << "refused at the question, nothing changes";

  ChooseMenuCommand(kRangeDelete);
  RunJob();
  ASSERT_EQ(ListTableRows(), std::vector<std::string>{}) << Boxes();
  ForgetBoxes();
  boxes_->Answer(IDYES);
  boxes_->Answer(IDYES);  // シフトJIS
  ReadCsvWithCodes(file);
  EXPECT_EQ(ListTableRows(), before) << Boxes();
}

// The list writes CSV and TXT files, and names without an extension; any
// other extension is refused before anything is asked or written, and a
// file of that name stays as it was.
TEST_P(ListCsvFiles, TheOutputWritesOnlyCsvAndTextFiles) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  struct Case {
    const char* name;
    bool written;
  };
  const Case cases[] = {{"list_out.dat", false}, {"list_out.mdb", false}, {"list_out.csv.bak", false},
                        {"list_out.Csv", true},  {"list_out.TXT", true},  {"list_out", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Path(c.name);
    WriteTextFile(file, "kept");
    ForgetBoxes();
    ChooseMenuCommand(kCsvOutput);
    TypeIntoField("TXTO", file.c_str());
    RunJob();
    if (c.written) {
      ASSERT_FALSE(BoxTexts().empty());
      EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" に、23件のデータを出力しました。") << Boxes();
      EXPECT_NE(FileBytes(file), "kept");
    } else {
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（" +
                                                     file + "）"});
      EXPECT_EQ(FileBytes(file), "kept");
    }
  }
}

// A screen whose leading columns are locked (NAME after the key) keeps them
// on a record the file updates, and writes the columns from its first
// unlocked one on, locked ones among them (NOTE); a record the file adds
// takes every column.
TEST_P(ListCsvFiles, AnUpdatedRecordKeepsTheLeadingLockedColumns) {
  std::string text = ListScreenText(keyKind_, "○");
  for (const char* locked : {"FLDNAME = NAME\n", "FLDNAME = NOTE\n"}) {
    text.replace(text.find(locked), std::string(locked).size(), std::string(locked) + "FLDLOCK = ×\n");
  }
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("locked_columns.csv");
  WriteTextFile(file, "0001,new name,5,2.5,new note\r\n0200,added,7,1.5,its note\r\n");
  ReadCsvWithCodes(file);
  std::vector<std::string> rows;
  const int t = db_open("", kFixtureDb, "T_LST", -1, "", "", "select * from T_LST where CODE in ('0001','0200')");
  ASSERT_GT(t, 0);
  for (int rc = db_tfind(t, 0); rc == 0; rc = db_nread(t)) {
    rows.push_back(std::string(GetColumnText(t, "CODE")) + ":" + GetColumnText(t, "NAME") + ":" +
                   GetColumnAsText(t, "QTY") + ":" + GetColumnText(t, "NOTE"));
  }
  db_close(t);
  EXPECT_EQ(rows, (std::vector<std::string>{"0001:品名01:5:new note", "0200:added:7:its note"})) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Databases, ListCsvFiles, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
