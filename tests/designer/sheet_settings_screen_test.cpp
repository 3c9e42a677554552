// The sheet settings screen as a user meets it from the menu: a sheet
// without settings gets its default row, what the user types and chooses is
// stored in the sheet definition as the reading run reads it, and a name or
// size the screen refuses keeps it open with its message.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/designer.h"
#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "screen/screen.h"
#include "program/program.h"
#include "shell/shell.h"
#include "tests/program/program_fixture.h"

namespace {

using testing::ElementsAre;

// Sends one key as the window would get it: key down, then for Enter, Tab and Escape the matching
// character, then key up with the previous-state and transition bits set in lParam. The posted
// messages are run before returning, so the screen has acted on the key when the caller checks it.
void PressKey(HWND target, WPARAM key) {
  PostMessageA(target, WM_KEYDOWN, key, 1);
  if (key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE) {
    PostMessageA(target, WM_CHAR, key == VK_ESCAPE ? 27 : key, 1);
  }
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
  RunPostedMessages();
}

// Types a Shift-JIS string one character at a time. A lead byte and the byte after it go out as a
// single WM_CHAR, with the lead in the low byte and the trail in the high byte. A lead byte at the
// very end of the text is sent alone.
void TypeText(HWND target, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (IsDBCSLeadByte(lead) && i + 1 < text.size()) {
      PostMessageA(target, WM_CHAR, lead | (static_cast<unsigned char>(text[++i]) << 8), 1);
    } else {
      PostMessageA(target, WM_CHAR, lead, 1);
    }
  }
  RunPostedMessages();
}

// Each test starts at the menu with the sheet designer on and the sample sheet chosen. Both of its
// definition tables are emptied first, so the screen meets the sheet as new.
class SheetSettingsScreen : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // If the base setup already failed fatally, the steps below would only pile on further
    // failures.
    if (HasFatalFailure()) return;
    SetSheetDesigner(true);
    ASSERT_EQ(Start(), StartOutcome::kMenuOpen) << testing::PrintToString(Boxes());
    ChooseSample();
    // A new sheet: neither paper settings nor a key item yet.
    for (const char* table : {"MUPA_PAP", "MUPA_IDX"}) {
      const int t = OpenTable(table);
      ASSERT_GE(t, 0);
      // Deletes every row, leaving the table itself in place for the screen to fill.
      ASSERT_EQ(db_exec(t, (std::string("delete from ") + table).c_str()), 0);
      db_close(t);
    }
    // Drops the message boxes gathered so far, so each test's Boxes() checks see only what its own
    // steps raise.
    ForgetBoxes();
  }

  int OpenTable(const char* table) {
    // Every table is opened from the teigi folder of the sample, ordered by ＯＣＲコード.
    return db_open((folder() + "\\teigi").c_str(), "SAMPLE", table, kDbKindFile, "MUPADATA", table,
                   "select * from %s order by ＯＣＲコード", table);
  }

  // The values of `columns` in the rows of `table`, "|"-joined per row.
  std::vector<std::string> Rows(const char* table, const std::vector<const char*>& columns) {
    std::vector<std::string> rows;
    const int t = OpenTable(table);
    if (t < 0) return rows;
    // db_toppos moves to the first row and db_nread to the next; each returns 0 while there is a
    // row. An empty table therefore gives an empty vector. `columns` must hold at least one name,
    // because its first entry is read before the loop.
    for (int rc = db_toppos(t, columns[0]); rc == 0; rc = db_nread(t)) {
      std::string row;
      // For instance, columns {"項目名", "タイトル"} on a row holding 番号 and 番号 give "番号|番号".
      for (const char* c : columns) row += (row.empty() ? "" : "|") + std::string(GetColumnText(t, c));
      rows.push_back(row);
    }
    db_close(t);
    return rows;
  }

  HWND Window() { return Slot(SheetSettingsSlot()).window; }
  HWND Edit() { return Slot(SheetSettingsSlot()).editControl; }

  std::string Field(const char* name) {
    // The raw value is read into a fixed MAX_PATH buffer, which is enough to hold the database
    // paths checked below.
    char value[MAX_PATH] = "";
    GetItemRawValue(SheetSettingsSlot(), name, value);
    return value;
  }

  // A click in the middle of the field, or of the `choice`-th choice (from
  // 1) of a choice group.
  void Click(const char* name, int choice = 0) {
    const int s = SheetSettingsSlot();
    const int item = ResolveFieldRef(s, name);
    ASSERT_GE(item, 0) << name;
    const ScreenItem& it = Item(item);
    int x = it.pixelX + it.pixelWidth / 2;
    int y = it.pixelY + it.pixelHeight / 2;
    // Worked through with numbers: a captioned group of 3 choices, 100 pixels high, with charSize
    // 12, gives pitch 100 / 5 = 20. Choice 1 then lands at pixelY + 10 + 4 + 20 + 12 = pixelY +
    // 46. Without a caption the pitch is 100 / 4 = 25, so choice 1 lands at pixelY + 25.
    if (choice > 0 && it.count > 0) {
      // Where the screen draws the choice's box: rows of h / (n + 2) under a
      // caption, h / (n + 1) without one.
      const bool captioned = !it.caption.empty();
      const int pitch = it.pixelHeight / (it.count + (captioned ? 2 : 1));
      y = captioned ? it.pixelY + pitch / 2 + 4 + pitch * choice + it.charSize
                    : it.pixelY + pitch * choice;
      x = it.pixelX + 2 * it.charSize + 4;
    }
    // The screen's coordinates are turned into client coordinates by taking off the current
    // scroll.
    PostMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x - Slot(s).scrollX, y - Slot(s).scrollY));
    PostMessageA(Window(), WM_LBUTTONUP, 0, MAKELPARAM(x - Slot(s).scrollX, y - Slot(s).scrollY));
    RunPostedMessages();
  }

  // Clicks the field, empties it and types `text`.
  void Type(const char* name, const std::string& text) {
    Click(name);
    // Forty forward deletes and forty backspaces empty any field of up to 40 characters on either
    // side of the caret.
    for (int i = 0; i < 40; ++i) PostMessageA(Edit(), WM_KEYDOWN, VK_DELETE, 1);
    for (int i = 0; i < 40; ++i) PostMessageA(Edit(), WM_CHAR, VK_BACK, 1);
    RunPostedMessages();
    TypeText(Edit(), text);
  }
};

TEST_F(SheetSettingsScreen, ANewSheetGetsItsDefaultsAndKeepsWhatTheUserChose) {
  Command(kCmdSheetSettings);
  ASSERT_GE(SheetSettingsSlot(), 0) << testing::PrintToString(Boxes());
  EXPECT_TRUE(VisibleWindows().count("OcrSet"));
  // While the screen is open, the main window stays disabled.
  EXPECT_FALSE(IsWindowEnabled(g_program.mainWindow)) << "the menu waits for the screen";
  EXPECT_EQ(Slot(SheetSettingsSlot()).windowCode, 13);
  // The default row, shown.
  EXPECT_THAT(Rows("MUPA_PAP", {"ＯＣＲコード", "ＯＣＲ用紙名", "テーブル", "用紙サイズ", "用紙方向", "LINESTYLE",
                                "アイコン表示", "明るさ"}),
              ElementsAre("0001|SAMPLE|SAMPLE|Ａ４|縦|2|111110111|5"));
  EXPECT_EQ(Field("ＯＣＲ用紙名"), "SAMPLE");
  EXPECT_EQ(Field("用紙サイズ"), "1");
  EXPECT_EQ(Field("キー項目名"), "ＩＤ");
  // The width and length figures stay protected while a named paper size is chosen.
  EXPECT_EQ(GetFieldState("横幅"), kItemProtected) << "only a user-defined size opens the figures";
  const ScreenItem& database = Item(ResolveFieldRef(SheetSettingsSlot(), "データベース"));
  EXPECT_EQ(database.choices.rfind("FILEDLG,", 0), 0u) << "a file database is chosen in the file dialog";

  Type("ＯＣＲ用紙名", "顧客アンケート");
  Type("テーブル", "KAITO2");
  Type("キー項目名", "番号");
  // Choice 7 is the user-defined size. It shows as "7" on the screen and is stored as 定義, and
  // choosing it opens the figures.
  Click("用紙サイズ", 7);
  EXPECT_EQ(Field("用紙サイズ"), "7");
  EXPECT_NE(GetFieldState("横幅"), kItemProtected);
  Type("横幅", "200");
  Type("長さ", "250");
  Click("用紙方向", 2);
  Click("補正マーク", 3);
  Click("ＩＮＴ６", 1);
  // Escape both stores the values and closes the screen, so no message box may appear.
  PressKey(Edit(), VK_ESCAPE);

  EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
  EXPECT_LT(SheetSettingsSlot(), 0) << "stored and closed";
  EXPECT_TRUE(IsWindowEnabled(g_program.mainWindow));
  EXPECT_THAT(Rows("MUPA_PAP", {"ＯＣＲ用紙名", "テーブル", "用紙サイズ", "ＩＮＴ１", "ＩＮＴ２", "用紙方向",
                                "LINESTYLE", "スキャナ設定画面", "ＩＮＴ６"}),
              ElementsAre("顧客アンケート|KAITO2|定義|200|250|横|3|1|1"));
  // The key item becomes the row with ＩＤＸコード 01, and its name is used as its title too.
  EXPECT_THAT(Rows("MUPA_IDX", {"ＯＣＲコード", "ＩＤＸコード", "項目名", "タイトル", "文字数"}),
              ElementsAre("0001|01|番号|番号|0"));

  // The reading run reads the sheet as it was set.
  ASSERT_EQ(LoadCurrentSheetPaper(), 0);
  // The typed 横幅 200 and 長さ 250 come back swapped on reading, since the paper was set to 横.
  EXPECT_EQ(g_sheetSettings.widthMm, 250);
  EXPECT_EQ(g_sheetSettings.heightMm, 200);
  EXPECT_EQ(g_sheetSettings.compensationMode, 3) << "three marks stay three marks";
  EXPECT_EQ(g_sheetSettings.outputTable, "KAITO2");
  ASSERT_EQ(LoadSheetKeyItems(), 0);
  EXPECT_EQ(g_sheetKeys.lastKeyName, "番号");

  // Opened again, the screen shows what was stored.
  Command(kCmdSheetSettings);
  ASSERT_GE(SheetSettingsSlot(), 0);
  EXPECT_EQ(Field("ＯＣＲ用紙名"), "顧客アンケート");
  EXPECT_EQ(Field("用紙サイズ"), "7");
  EXPECT_EQ(Field("用紙方向"), "2");
  EXPECT_EQ(Field("補正マーク"), "3");
  EXPECT_EQ(Field("補正機能"), "0");
}

}  // namespace

TEST_F(SheetSettingsScreen, RefusedNamesAndSizesKeepTheScreenOpenWithTheirMessage) {
  struct Case {
    const char* what;
    const char* field;
    std::string value;
    std::string box;
    bool stored;
  };
  // Output databases are refused when their paths lie in the work folder.
  const std::string workFolderDatabase = folder() + "\\OCRDBS.mdb";
  // This second path is needed because its last kana shares a byte with the path separator.
  const std::string workFolderKanaDatabase = folder() + "\\アンソ.mdb";  // ソ ends in the byte of "\"
  const Case cases[] = {
      {"table with a leading digit", "テーブル", "1KAITO", "数字で始まる「出力テーブル名」は付けられません。", false},
      {"table with a sign", "テーブル", "KA-ITO",
       "「出力テーブル名」に“半角カッコ”および“記号”“空白”は使用できません。", false},
      {"table named as a reserved word", "テーブル", "date", "「出力テーブル名」に“date”は使用できません。", false},
      {"table named as a word SQL reserves", "テーブル", "Order", "「出力テーブル名」に“Order”は使用できません。",
       false},
      {"key item named as a word SQL reserves", "キー項目名", "VALUES", "「キー項目名」に“VALUES”は使用できません。",
       false},
      {"key item named as an image column", "キー項目名", "IMG01", "「キー項目名」に“IMG01”は使用できません。",
       false},
      {"date column with a blank", "日付項目名", "入力 日",
       "「日付項目名」に“半角カッコ”および“記号”“空白”は使用できません。", false},
      {"user paper without its size", "用紙サイズ", "7", "「ユーザー定義」の用紙サイズを設定してください。", false},
      {"output database in the work folder", "データベース", workFolderDatabase,
       "「出力データベース名」に“" + workFolderDatabase + "”は設定できません。", false},
      {"output database in the work folder, named in Shift-JIS", "データベース", workFolderKanaDatabase,
       "「出力データベース名」に“" + workFolderKanaDatabase + "”は設定できません。", false},
      {"key item with a leading digit is warned of", "キー項目名", "1番号",
       "数字で始まる「キー項目名」は、推奨されません。\n"
       "Access から 直接、テーブルにアクセスする際にエラーになる場合があります。",
       true},
  };
  // Each case opens the screen afresh, puts one bad value in, and tries to leave with Escape.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Command(kCmdSheetSettings);
    ASSERT_GE(SheetSettingsSlot(), 0);
    ForgetBoxes();
    // The name field is clicked first, so the screen has an edit control to receive the Escape
    // key.
    Click("ＯＣＲ用紙名");
    // The value is set directly rather than typed, so the check is met on Escape and not while
    // editing.
    SetItemValueForCommand(SheetSettingsSlot(), c.field, c.value.c_str());
    PressKey(Edit(), VK_ESCAPE);
    EXPECT_THAT(Boxes(), ElementsAre(c.box));
    // Only the warning case, with its leading digit, is stored and closed. Every other case keeps
    // the screen open.
    EXPECT_EQ(SheetSettingsSlot() < 0, c.stored);
    // The refused value put right, the screen closes.
    if (SheetSettingsSlot() >= 0) {
      // The paper size goes back to choice 1, Ａ４; every other field is emptied. Closing must then
      // succeed, or the next case would open a second screen.
      SetItemValueForCommand(SheetSettingsSlot(), c.field, c.field == std::string("用紙サイズ") ? "1" : "");
      PostMessageA(Window(), WM_CLOSE, 0, 0);
      RunPostedMessages();
    }
    EXPECT_LT(SheetSettingsSlot(), 0);
  }
  // Only the warned key item reached MUPA_IDX. None of the refused values were stored.
  EXPECT_THAT(Rows("MUPA_IDX", {"項目名"}), ElementsAre("1番号"));
}

TEST_F(SheetSettingsScreen, APaperSizeTheProgramDoesNotKnowIsA4) {
  // A known sheet loaded first: its paper must not carry over.
  Command(kCmdSheetSettings);
  ASSERT_GE(SheetSettingsSlot(), 0);
  PostMessageA(Window(), WM_CLOSE, 0, 0);
  RunPostedMessages();
  struct Case {
    const char* size;
    const char* orientation;
    int width, height;
  };
  // Sizes the program knows keep their own figures, as with Ｂ４ 257 × 364 or Ｂ５ 横 257 × 182. Any
  // other size falls back to A4, 210 × 297, turned to 297 × 210 when 横. So do an empty size and a
  // 定義 size with no width.
  const Case cases[] = {{"Ｂ４", "縦", 257, 364}, {"Ａ６", "縦", 210, 297}, {"Ｂ５", "横", 257, 182},
                        {"", "横", 297, 210},    {"定義", "縦", 210, 297}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const int t = OpenTable("MUPA_PAP");
    ASSERT_GE(t, 0);
    ASSERT_EQ(db_toppos(t, "ＯＣＲコード"), 0);
    SetColumnText(t, "用紙サイズ", c.size);
    SetColumnText(t, "用紙方向", c.orientation);
    // ＩＮＴ１ 0 leaves a 定義 paper with no width, so it must read as A4 too.
    SetColumnInt(t, "ＩＮＴ１", 0);
    ASSERT_EQ(db_update(t), 0);
    db_close(t);
    ASSERT_EQ(LoadCurrentSheetPaper(), 0);
    EXPECT_EQ(g_sheetSettings.widthMm, c.width);
    EXPECT_EQ(g_sheetSettings.heightMm, c.height);
  }
}

TEST_F(SheetSettingsScreen, AServerDatabaseIsTypedWithoutAFileChoice) {
  // With a server kind, the database field offers no file dialog, and the name typed is stored as
  // it stands.
  g_output.dbKind = kDbKindServer;
  Command(kCmdSheetSettings);
  ASSERT_GE(SheetSettingsSlot(), 0) << testing::PrintToString(Boxes());
  EXPECT_EQ(Item(ResolveFieldRef(SheetSettingsSlot(), "データベース")).choices, "");
  SetItemValueForCommand(SheetSettingsSlot(), "データベース", "KAITODB");
  PostMessageA(Window(), WM_CLOSE, 0, 0);
  RunPostedMessages();
  // A server name goes to データベースＳ and leaves データベースＪ empty.
  EXPECT_THAT(Rows("MUPA_PAP", {"ＯＣＲコード", "データベースＳ", "データベースＪ"}), ElementsAre("0001|KAITODB|"));
}

// An output database chosen in the program's data folder is kept by its
// file name alone, whole whatever its characters (表, ソ and 能 end in the
// byte of "\"), and shown again as the path it was chosen by; one elsewhere
// is kept as its path.
TEST_F(SheetSettingsScreen, AnOutputDatabaseInTheDataFolderIsKeptByItsWholeName) {
  // The program's data folder is the one whose databases are kept by their file names alone.
  const std::string data = ProgramDataFolder();
  struct Case {
    std::string chosen, stored;
  };
  const Case cases[] = {
      {data + "\\KAITO.mdb", "KAITO.mdb"},
      {data + "\\顧客調査表.mdb", "顧客調査表.mdb"},
      {data + "\\ソフト.mdb", "ソフト.mdb"},
      {data + "\\能力.mdb", "能力.mdb"},
      {"C:\\調査表\\回答.mdb", "C:\\調査表\\回答.mdb"},
  };
  // Each case stores the choice, checks the stored form, then reopens the screen to check that the
  // full chosen path is shown again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Command(kCmdSheetSettings);
    ASSERT_GE(SheetSettingsSlot(), 0) << testing::PrintToString(Boxes());
    Click("ＯＣＲ用紙名");
    SetItemValueForCommand(SheetSettingsSlot(), "データベース", c.chosen.c_str());
    PressKey(Edit(), VK_ESCAPE);
    EXPECT_LT(SheetSettingsSlot(), 0) << testing::PrintToString(Boxes());
    EXPECT_THAT(Rows("MUPA_PAP", {"データベースＪ"}), ElementsAre(c.stored));

    Command(kCmdSheetSettings);
    ASSERT_GE(SheetSettingsSlot(), 0);
    EXPECT_EQ(Field("データベース"), c.chosen);
    PostMessageA(Window(), WM_CLOSE, 0, 0);
    RunPostedMessages();
  }
}

TEST_F(SheetSettingsScreen, TheKeyItemShownAndRenamedIsTheFirstRow) {
  const int t = OpenTable("MUPA_IDX");
  ASSERT_GE(t, 0);
  // Two key rows are added, in the form IDX code:name. The screen must show and rename the first,
  // 01, and leave 02 alone.
  for (const char* row : {"01:BRANCH", "02:ID"}) {
    const std::string r = row;
    db_clear(t);
    SetColumnText(t, "ＯＣＲコード", "0001");
    SetColumnText(t, "ＩＤＸコード", r.substr(0, 2).c_str());
    SetColumnText(t, "項目名", r.substr(3).c_str());
    ASSERT_EQ(db_add(t), 0);
  }
  db_close(t);
  Command(kCmdSheetSettings);
  ASSERT_GE(SheetSettingsSlot(), 0);
  EXPECT_EQ(Field("キー項目名"), "BRANCH");
  SetItemValueForCommand(SheetSettingsSlot(), "キー項目名", "SHOP");
  PostMessageA(Window(), WM_CLOSE, 0, 0);
  RunPostedMessages();
  EXPECT_LT(SheetSettingsSlot(), 0) << testing::PrintToString(Boxes());
  // After renaming, only row 01 holds SHOP, and row 02 keeps ID.
  EXPECT_THAT(Rows("MUPA_IDX", {"ＩＤＸコード", "項目名"}), ElementsAre("01|SHOP", "02|ID"));
}
