// The jobs of the list form under Wine: CSV files written and read back
// through the job dialog (quotes, commas, line ends inside cells,
// Shift-JIS), imports that would wrap their codes or hold an overlong line
// refused whole, range input and range delete and the search window, on
// both databases.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "entry/list_form.h"
#include "foundation/db.h"
#include "foundation/files.h"
#include "foundation/test_hooks.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tally/tally.h"
#include "tests/entry/form_input.h"
#include "tests/entry/list_form_fixture.h"
#include "tests/entry/list_jobs_fixture.h"
#include "tests/support/user_ini_lines.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_fixture.h"
#include "tests/screen/screen_fixture_data.h"
#include "tests/support/hook_recorder.h"
#include "tests/support/window_picture.h"

namespace {

// The file of a CSV job is chosen in the file dialog (F11 in its field):
// the output offers the file named in the field, the input the CSV files;
// the file written through the one is read back through the other. The
// check boxes tell what they do in their guides, and a check kept in the
// settings as neither on nor off is refused until it is clicked again.
TEST_P(ListJobs, TheCsvFileIsChosenInTheFileDialogAndReadBack) {
  FindPrintSettingsLine("L00061");
  g_printSettings.titleLine = 2;  // as no check box of the dialog stores it
  SavePrintSettings("L00061");
  const std::vector<std::string> before = ListTableRows();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("chosen.csv");
  DeleteFileA(file.c_str());
  // Opens the file dialog of a field: its title and the file it offers
  // first; it answers `file`.
  const auto choose = [&](const char* field, const char* offered) {
    const int slot = TopSlot();
    ASSERT_GT(slot, 0);
    ClickItem(slot, ResolveFieldRef(slot, field));
    std::string title, first;
    ModalDialogRecorder dialogs([&](const ModalDialogCall& call) -> INT_PTR {
      auto* ofn = static_cast<OPENFILENAMEA*>(call.data);
      title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
      first = ofn->lpstrFile;
      std::strcpy(ofn->lpstrFile, file.c_str());
      return 1;
    });
    PressKey(Slot(slot).editControl, VK_F11);
    PumpMessages();
    EXPECT_EQ(dialogs.kinds(), std::vector<std::string>{"GetOpenFileName"});
    EXPECT_EQ(title, "ＣＳＶファイル選択");
    EXPECT_EQ(first, offered);
    EXPECT_EQ(ValueOf(slot, field), file);
  };
  ChooseMenuCommand(kCsvOutput);
  struct Guide {
    const char* check;
    const char* guide;
  };
  for (const Guide& g : {Guide{"TTLPUT", "項目名やﾀｲﾄﾙの出力の有無"}, Guide{"NOPUT", "ｺｰﾄﾞ番号の出力の有無"},
                         Guide{"DQPUT", "文字をﾀﾞﾌﾞﾙｸｫｰﾃｰｼｮﾝで囲むか否"}}) {
    EXPECT_EQ(Item(ResolveFieldRef(TopSlot(), g.check)).guide, g.guide);
  }
  EXPECT_EQ(ValueOf(TopSlot(), "TTLPUT"), "0");
  TypeIntoField("TXTO", Path("old.csv").c_str());
  choose("TXTO", "old.csv");
  SetCheck("NOPUT", true);
  SetCheck("DQPUT", false);
  RunJob();
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{"チェックボックスの設定が無効です。チェックを付け直してください。"});
  EXPECT_EQ(boxes_->calls()[0].caption, "項目出力");
  EXPECT_EQ(FileBytes(file), "<missing>");
  // Clicked, the box counts; the dialog offers the file chosen last.
  ForgetBoxes();
  ChooseMenuCommand(kCsvOutput);
  EXPECT_EQ(ValueOf(TopSlot(), "TXTO"), file);
  SetCheck("TTLPUT", true);
  SetCheck("TTLPUT", false);
  RunJob();
  EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" に、23件のデータを出力しました。");
  EXPECT_EQ(FileBytes(file).substr(0, 15), "0001,品名01,10,");
  ChooseMenuCommand(kRangeDelete);
  RunJob();
  ASSERT_EQ(ListTableRows(), std::vector<std::string>{});
  ChooseMenuCommand(kCsvInput);
  EXPECT_EQ(Item(ResolveFieldRef(TopSlot(), "NOPUT")).guide, "対応するｺｰﾄﾞ番号への書き込み");
  choose("TXTI", "*.csv");
  SetCheck("NOPUT", true);
  RunJob();
  EXPECT_EQ(ListTableRows(), before) << Boxes();
}

TEST_P(ListJobs, CsvFilesMakeARoundTrip) {
  Exec("update T_LST set NOTE='a,b' where CODE='0001'");
  Exec("update T_LST set NOTE='say \"hi\"' where CODE='0002'");
  Exec("update T_LST set NOTE='line 1\r\nline 2' where CODE='0003'");
  const std::vector<std::string> before = ListTableRows();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("list_round_trip.csv");
  DeleteFileA(file.c_str());
  WritePlainCsv(file);
  const std::string written = FileBytes(file);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" に、23件のデータを出力しました。");
  EXPECT_NE(boxes_->calls().back().owner, FindWindowA("JobWin", nullptr)) << "the dialog closed before its report";
  const std::string head = "0001,品名01,10,1.50,\"a,b\"\r\n0002,品名02,20,2.50,\"say \"\"hi\"\"\"\r\n"
                           "0003,品名03,30,3.50,\"line 1\r\nline 2\"\r\n";
  EXPECT_EQ(written.substr(0, head.size()), head);
  EXPECT_NE(written.find("0007,ソフト表,70,7.50,\r\n"), std::string::npos) << "Shift-JIS as it is";
  // Into a folder that does not exist nothing is written.
  ForgetBoxes();
  const std::string missing = Path("no-such-folder") + "\\list.csv";
  ChooseMenuCommand(kCsvOutput);
  TypeIntoField("TXTO", missing.c_str());
  RunJob();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"フォルダ“" + Path("no-such-folder") + "”は、存在しません。"}));
  // The root of the system drive is refused by newer Windows: the question
  // says so, and No writes nothing.
  g_program.windowsVersionClass = 9;
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string root = std::string(1, windows[0]) + ":\\list_root.csv";
  DeleteFileA(root.c_str());
  ForgetBoxes();
  boxes_->Answer(IDNO);
  ChooseMenuCommand(kCsvOutput);
  TypeIntoField("TXTO", root.c_str());
  RunJob();
  ASSERT_EQ(BoxTexts().size(), 1u);
  const std::string drive = root.substr(0, 2);
  EXPECT_NE(BoxTexts()[0].find("\n\n“" + drive + "\\”は、システムドライブです。\nWindows7/8 では、" + drive +
                               "ドライブの直下には出力できません。\n処理を続行しますか？"),
            std::string::npos)
      << Boxes();
  EXPECT_EQ(GetFileAttributesA(root.c_str()), INVALID_FILE_ATTRIBUTES);
  g_program.windowsVersionClass = 10;
  // Everything deleted, then read back with the keys of the file.
  ChooseMenuCommand(kRangeDelete);
  RunJob();
  EXPECT_EQ(ListTableRows(), std::vector<std::string>{});
  ChooseMenuCommand(kCsvInput);
  // Under the file's name, how its lines are laid out.
  EXPECT_EQ(ValueOf(TopSlot(), "TINPMSG1"), "入力するＣＳＶファイルは、項目間を");
  EXPECT_EQ(ValueOf(TopSlot(), "TINPMSG2"), "半角のカンマで区切ってください。　");
  TypeIntoField("TXTI", file.c_str());
  SetCheck("NOPUT", true);
  RunJob();
  EXPECT_EQ(ListTableRows(), before) << Boxes();
  const int t = db_open("", kFixtureDb, "T_LST", -1, "", "", "select * from T_LST");
  ASSERT_GT(t, 0);
  ASSERT_EQ(db_search(t, "0003", "CODE"), 0);
  EXPECT_STREQ(GetColumnText(t, "NOTE"), "line 1\r\nline 2");
  EXPECT_EQ(GetColumnDouble(t, "PRICE"), 3.5);
  db_close(t);
}

// A list that adds no records offers no choice of the codes: its file
// holds them even when the choice was left off while the screen still
// added records, and the choice kept for the screen is on again.
TEST_P(ListJobs, AListThatAddsNoRecordsWritesItsCodes) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("no_new_rows.csv");
  DeleteFileA(file.c_str());
  ChooseMenuCommand(kCsvOutput);
  TypeIntoField("TXTO", file.c_str());
  SetCheck("NOPUT", false);
  RunJob();
  EXPECT_EQ(FileBytes(file).substr(0, 9), "\"品名01\",") << "no codes, as chosen";
  CloseListHolding({}, true);
  for (const char* input : {"△", "Ｎ"}) {
    SCOPED_TRACE(input);
    ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", ListScreenText(keyKind_, input)}}), 1) << Boxes();
    ASSERT_EQ(OpenList(), 0) << Boxes();
    DeleteFileA(file.c_str());
    ChooseMenuCommand(kCsvOutput);
    EXPECT_EQ(ResolveFieldRef(TopSlot(), "NOPUT") >= 0, std::string(input) == "Ｎ") << "the choice offered";
    TypeIntoField("TXTO", file.c_str());
    RunJob();
    EXPECT_EQ(FileBytes(file).substr(0, 7), "\"0001\",") << Boxes();
    CloseListHolding({}, true);
  }
}

// Folder and file names whose last byte is that of "\" (表, ソ, 能, 十)
// are written where they are typed.
TEST_P(ListJobs, CsvFilesGoIntoFoldersNamedInShiftJis) {
  const std::string folder = Path("集計表");
  CreateDirectoryA(folder.c_str(), nullptr);
  ASSERT_EQ(OpenList(), 0) << Boxes();
  for (const char* name : {"ソフト.csv", "機能十.csv"}) {
    SCOPED_TRACE(name);
    const std::string file = folder + "\\" + name;
    DeleteFileA(file.c_str());
    ForgetBoxes();
    WritePlainCsv(file);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" に、23件のデータを出力しました。");
  EXPECT_NE(boxes_->calls().back().owner, FindWindowA("JobWin", nullptr)) << "the dialog closed before its report";
    EXPECT_NE(FileBytes(file).find("0007,ソフト表,70,7.50,"), std::string::npos);
    DeleteFileA(file.c_str());
  }
  RemoveDirectoryA(folder.c_str());
}

// A written CSV file opens in the spreadsheet program when USER.INI names
// one (the program start is answered by the hook), its path quoted: Excel is refused
// a folder with a blank, which it would take for the end of the name, after
// a folder with a "." too; a program that does not start is reported;
// without a program the count is.
TEST_P(ListJobs, AWrittenCsvFileOpensInTheSpreadsheetProgram) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string blankFolder = Path("with blank");
  CreateDirectoryA(blankFolder.c_str(), nullptr);
  const std::string dottedFolder = Path("v1.2"), blankAfterDot = dottedFolder + "\\with blank";
  CreateDirectoryA(dottedFolder.c_str(), nullptr);
  CreateDirectoryA(blankAfterDot.c_str(), nullptr);
  struct Case {
    const char* what;
    const char* program;
    std::string file;
    UINT startResult;
    bool started;
    std::string message;  // the last box, "" for none after the questions
  };
  const std::string plain = Path("sheet_out.csv"), blank = blankFolder + "\\sheet_out.csv";
  const std::string dotted = dottedFolder + "\\sheet_out.csv",
                    blankAfterDotFile = blankAfterDot + "\\sheet_out.csv";
  const auto refused = [](const std::string& file) {
    return std::string("Microsoft Excel は、空白を含むフォルダ名をパラメーターに使用できませんので、"
                       "出力するフォルダ名を空白を含まないものに変更してください。\n(") +
           file + ")";
  };

  const Case cases[] = {
      {"another program", "C:\\Tools\\calc.exe", blank, 33, true, ""},
      {"Excel, no blank", "C:\\Office\\excel.exe", plain, 33, true, ""},
      {"Excel, a folder with a dot", "C:\\Office\\excel.exe", dotted, 33, true, ""},
      {"Excel quoted for a blank", "\"C:\\Program Files\\Office\\EXCEL.EXE\"", plain, 33, true, ""},
      {"Excel, a blank in the folder", "C:\\Office\\EXCEL.EXE", blank, 33, false, refused(blank)},
      {"Excel, a blank after a dot", "C:\\Office\\EXCEL.EXE", blankAfterDotFile, 33, false,
       refused(blankAfterDotFile)},
      {"does not start", "calc.exe", plain, 2, true,
       "“calc.exe \"" + plain + "\"”を起動できません。(2)"},
      {"no program", "", plain, 33, false, "\"" + plain + "\" に、23件のデータを出力しました。"},
  };
  SpreadsheetSetting setting;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setting.Name(c.program);
    ProgramStartRecorder starts(c.startResult);
    DeleteFileA(c.file.c_str());
    ForgetBoxes();
    ChooseMenuCommand(kCsvOutput);
    TypeIntoField("TXTO", c.file.c_str());
    RunJob();
    EXPECT_NE(FileBytes(c.file), "<missing>") << "the file is written first";
    ASSERT_EQ(starts.calls().size(), c.started ? 1u : 0u);
    if (c.started) {
      EXPECT_EQ(starts.calls()[0].commandLine, std::string(c.program) + " \"" + c.file + "\"");
      EXPECT_EQ(starts.calls()[0].show, static_cast<UINT>(SW_SHOWNORMAL));
    }
    ASSERT_FALSE(BoxTexts().empty());
    if (c.message.empty()) {
      EXPECT_NE(BoxTexts().back().find("を作成します。"), std::string::npos) << "only the question: " << Boxes();
    } else {
      EXPECT_EQ(BoxTexts().back(), c.message);
    }
  }
}

// A screen that names a spreadsheet program of its own (SCREXCEL) opens
// its written CSV file there; a screen without one, and every screen of a
// screen table made before the column, opens it in USER.INI's program.
TEST_P(ListJobs, AScreensOwnSpreadsheetProgramGoesBeforeUserIni) {
  SpreadsheetSetting setting;
  setting.Name("C:\\Tools\\calc.exe");
  struct Case {
    const char* what;
    const char* screenLine;  // added to the screen's part of its text
    bool columnDropped;
    const char* started;
  };
  const Case cases[] = {
      {"the screen's own", "SCREXCEL = D:\\表計算\\sheet.exe\n", false, "D:\\表計算\\sheet.exe"},
      {"none of its own", "", false, "C:\\Tools\\calc.exe"},
      {"a screen table without the column", "", true, "C:\\Tools\\calc.exe"},
  };
  const std::string file = Path("own_program.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.columnDropped) {
      const int slot = db_alloc_slot("", kFixtureDb, "S_SCREEN", g_screenDefs.screenDbKind);
      ASSERT_GT(slot, 0);
      ASSERT_EQ(db_exec(slot, "alter table S_SCREEN drop column SCREXCEL"), 0);
      db_disconnect(slot);
    }
    std::string text = ListScreenText(3, "Ｎ");
    text.insert(text.find("SCRTBL = "), c.screenLine);
    ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
    ASSERT_EQ(OpenList(), 0) << Boxes();
    ProgramStartRecorder starts(33);
    DeleteFileA(file.c_str());
    ForgetBoxes();
    ChooseMenuCommand(kCsvOutput);
    TypeIntoField("TXTO", file.c_str());
    RunJob();
    EXPECT_NE(FileBytes(file), "<missing>");
    ASSERT_EQ(starts.calls().size(), 1u) << Boxes();
    EXPECT_EQ(starts.calls()[0].commandLine, std::string(c.started) + " \"" + file + "\"");
    CloseListHolding({}, true);
    ASSERT_EQ(Slot(0).state, kFreeSlotState);
  }
  DeleteFileA(file.c_str());
}

// The job dialog's file, range and options are the list's line of the
// print-settings file: a later run of the program finds them; a cancelled
// dialog keeps what was last run, not what was typed.
TEST_P(ListJobs, TheJobDialogKeepsItsSettingsInThePrintSettingsFile) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  char printCode[16];
  std::snprintf(printCode, sizeof printCode, "L%05d", Slot(0).screenNumber);
  const std::string file = Path("kept settings.csv");
  ChooseMenuCommand(kCsvOutput);
  EXPECT_EQ(ValueOf(TopSlot(), "TXTO"), ProgramDataFolder() + "\\T_LST.CSV")
      << "a first output is offered the program's data folder, not a drive's root";
  TypeIntoField("TXTO", file.c_str());
  SetCheck("TTLPUT", true);
  SetCheck("NOPUT", true);
  SetCheck("DQPUT", true);
  RunJob();
  PressKey(Edit(), VK_F8);  // number search
  TypeIntoField("FCODE", "0005");
  RunJob();
  EXPECT_EQ(Cell("CODE", 1), "0005");
  const std::string kept = FileBytes(PrintSettingsFilePath());
  EXPECT_EQ(kept.compare(0, std::strlen(printCode) + 1, std::string(printCode) + ","), 0) << kept;
  EXPECT_NE(kept.find(file), std::string::npos) << kept;
  EXPECT_NE(kept.find(",0005,"), std::string::npos) << kept;

  // Another run of the program: nothing held in memory.
  g_printSettings = PrintSettings();
  ForgetBoxes();
  PressKey(Edit(), VK_F8);
  TypeIntoField("FCODE", "0009");
  PressKey(Slot(TopSlot()).editControl, VK_ESCAPE);
  ASSERT_EQ(TopSlot(), -1) << "the dialog closed";
  g_printSettings = PrintSettings();
  PressKey(Edit(), VK_F8);
  EXPECT_EQ(ValueOf(TopSlot(), "FCODE"), "0005") << "a cancelled dialog keeps the last search";
  PressKey(Slot(TopSlot()).editControl, VK_ESCAPE);
  ChooseMenuCommand(kCsvOutput);
  const int dialog = TopSlot();
  ASSERT_GT(dialog, 0);
  EXPECT_EQ(ValueOf(dialog, "TXTO"), file);
  for (const char* check : {"TTLPUT", "NOPUT", "DQPUT"}) {
    char value[16] = "";
    GetItemValueForCommand(dialog, check, value);
    EXPECT_STREQ(value, "1") << check;
  }
  PressKey(Slot(dialog).editControl, VK_ESCAPE);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// An import shows at once what it stored on the page the list stands on,
// and says how many lines it stored. The output then offers a file of its
// own, never the file just read, which it would write over.
TEST_P(ListJobs, AnImportShowsItsRowsSaysHowManyAndIsNotOfferedForOutput) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  PressKey(Edit(), VK_F4);  // the last record on line 1, free lines below
  ASSERT_EQ(PageKeys(), PageKeysFrom(23, 23));
  const std::string file = Path("list_import_shown.csv");
  WriteTextFile(file, "0023,直した品名\r\n0024,品名24,240\r\n0025,品名25,250\r\n");
  ForgetBoxes();
  ReadCsvWithCodes(file);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "\"" + file + "\" から、3件のデータを入力しました。");
  EXPECT_EQ(PageKeys(), PageKeysFrom(23, 25)) << "the added rows on the page";
  EXPECT_EQ(Cell("NAME", 1), "直した品名");
  EXPECT_EQ(Cell("NAME", 3), "品名25");
  EXPECT_EQ(Cell("QTY", 3), "250");
  const std::vector<std::string> rows = ListTableRows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[22], "0023:直した品名");
  EXPECT_EQ(rows[24], "0025:品名25");
  // The output offers its default, not the file read; the input offers
  // the file read again.
  ChooseMenuCommand(kCsvOutput);
  EXPECT_EQ(ValueOf(TopSlot(), "TXTO"), ProgramDataFolder() + "\\T_LST.CSV");
  PressKey(Slot(TopSlot()).editControl, VK_ESCAPE);
  ChooseMenuCommand(kCsvInput);
  EXPECT_EQ(ValueOf(TopSlot(), "TXTI"), file);
  PressKey(Slot(TopSlot()).editControl, VK_ESCAPE);
  // Once written, the output offers the file it wrote.
  const std::string written = Path("list_written.csv");
  DeleteFileA(written.c_str());
  WritePlainCsv(written);
  ReadCsvWithCodes(file);
  ChooseMenuCommand(kCsvOutput);
  EXPECT_EQ(ValueOf(TopSlot(), "TXTO"), written);
  PressKey(Slot(TopSlot()).editControl, VK_ESCAPE);
  DeleteFileA(written.c_str());
}

// The CSV dialogs hold every item inside their window: the file's field,
// the input's guide lines and the message line end left of the window's
// right edge, and the output's check boxes and message line above its foot.
TEST_P(ListJobs, TheCsvDialogsHoldTheirItemsInside) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  for (const int job : {kCsvInput, kCsvOutput}) {
    SCOPED_TRACE(job);
    ChooseMenuCommand(job);
    const int slot = TopSlot();
    ASSERT_GT(slot, 0);
    const WindowSlot& s = Slot(slot);
    RECT client;
    GetClientRect(s.window, &client);
    for (int i = s.firstItem; i <= s.lastItem; ++i) {
      if (Item(i).state == kItemHidden) continue;  // the slot's standard items
      const RECT r = ItemPixelRect(i);
      EXPECT_LE(r.right - s.scrollX, client.right) << Item(i).name << " " << Item(i).caption;
      EXPECT_LE(r.bottom - s.scrollY, client.bottom) << Item(i).name << " " << Item(i).caption;
    }
    if (const char* pictures = std::getenv("SHEETDESK_PICTURES"); pictures && *pictures) {
      SaveWindowPicture(s.window, std::string(pictures) + (job == kCsvInput ? "\\list_csv_input_dialog.png"
                                                                            : "\\list_csv_output_dialog.png"));
    }
    PressKey(s.editControl, VK_ESCAPE);
  }
}

// Files the list cannot take whole are refused before anything of them is
// stored, each refusal naming the line and the reason.
TEST_P(ListJobs, ImportsThatCannotBeTakenWholeChangeNothing) {
  const std::vector<std::string> before = ListTableRows();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("list_refused.csv");
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // the start of the refusal
    int line;             // the line it names
  };
  const std::string notANumber = "フィールド“QTY”の値は数値ではないため、テーブル“T_LST”に書き込めません。";
  std::string openQuote;
  // The rest of the file after the open quote runs past 2048 bytes.
  for (int k = 1; k <= 700; ++k) {
    openQuote += std::to_string(1000 + k) + (k == 517 ? ",\"y,2,2.5,\r\n" : ",x," + std::to_string(k % 90) + ",1.5,ok\r\n");
  }
  const auto utf16 = [](const std::string& ascii, bool mark) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  const Case cases[] = {
      {"a line over 2048 bytes", "0005,x\r\n0006,y\r\n0007," + std::string(2100, 'z') + "\r\n",
       "ＣＳＶファイルの3行目が2048バイトを越えています。", 3},
      {"a field longer than its column", "0005,x\r\n0006," + std::string(50, 'n') + "\r\n", "“NAME”の桁数が20を越えました。",
       2},
      {"a word in a number column", "0005,x,12\r\n0006,y,abc\r\n", notANumber, 2},
      {"a number with more after it", "0005,x,12abc\r\n", notANumber, 1},
      {"a fraction in a whole-number column", "0005,x,1.5\r\n", notANumber, 1},
      {"a decimal column with a word", "0005,x,1,abc\r\n", "フィールド“PRICE”の値は数値ではないため", 1},
      {"a number too large for its column", "0005,x,1\r\n0006,y,70000\r\n",
       "フィールド“QTY”の値は大きすぎるため、テーブル“T_LST”に書き込めません。[70000]", 2},
      {"a quote that never closes", "0005,x,1,1.5,ok\r\n0006,\"y,2,2.5,\r\n0007,z,3,3.5,\r\n",
       "ＣＳＶファイルの2行目のダブルクォーテーションが閉じていません。", 2},
      {"a quote that never closes far down a long file", openQuote,
       "ＣＳＶファイルの517行目のダブルクォーテーションが閉じていません。", 517},
      {"more fields than columns", "0005,x,1,1.5,ok,,\r\n0006,y,2,2.5,ok,extra\r\n",
       "ＣＳＶファイルの2行目は、項目の数が一覧の項目より多くなっています。", 2},
      // The quote of an inch sign opens nothing: the comma after it
      // separates a field the list has no column for.
      {"a quote inside a plain field", "0005,x,1,1.5,4\"5,18\r\n",
       "ＣＳＶファイルの1行目は、項目の数が一覧の項目より多くなっています。", 1},
      {"a value past the thousandth comma", "0005,x,1,1.5,ok" + std::string(1000, ',') + "z\r\n",
       "ＣＳＶファイルの1行目は、項目の数が一覧の項目より多くなっています。", 1},
      {"an empty file", "", "ﾃｷｽﾄﾌｧｲﾙ“" + file + "”には、入力するデータがありません。", 0},
      {"blank lines only", "\r\n\n\r\n", "ﾃｷｽﾄﾌｧｲﾙ“" + file + "”には、入力するデータがありません。", 0},
      {"UTF-8 beyond Shift-JIS", "\xEF\xBB\xBF" "0005,x\r\n0006,\xF0\x9F\x98\x80\r\n",
       "ＣＳＶファイルの2行目には、シフトJISで表せない文字があります。", 2},
      {"UTF-8 broken after its mark", "\xEF\xBB\xBF" "0005,x\r\n0006,\xE5\x93\r\n",
       "ＣＳＶファイルの2行目は、UTF-8の文字として読めません。", 2},
      {"UTF-16 with half a character", utf16("0005,x\r\n0006,", true) + std::string("\x00\xD8" "y\0", 4),
       "ＣＳＶファイルの2行目は、UTF-16の文字として読めません。", 2},
      {"Shift-JIS with a lead byte alone", "0005,x\r\n0006,\x95\r\n", "ＣＳＶファイルの2行目は、シフトJISの文字として読めません。",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(file, c.text);
    ForgetBoxes();
    ReadCsvWithCodes(file);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().substr(0, c.message.size()), c.message) << Boxes();
    const std::string line = "ＣＳＶファイルの" + std::to_string(c.line) + "行目";
    if (c.line > 0) {
      EXPECT_NE(boxes.back().find(line), std::string::npos) << boxes.back();
    }
    EXPECT_EQ(ListTableRows(), before);
  }
}

// Files as spreadsheet programs save them: UTF-8 with or without its mark
// (Japanese, or only characters of two bytes, which read as half-width
// katakana too: the operator says UTF-8), UTF-16 with or without its
// mark, numbers in full-width digits, a quote inside a plain field (an inch
// sign) that opens nothing, empty fields after the last column; each line
// is a record of its own, whatever ends it.
TEST_P(ListJobs, ImportsReadFilesAsSpreadsheetsSaveThem) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("list_spreadsheet.csv");
  // "0005,品名,１２３４５,3.5,12" pipe" and "0006,表,20,2.5,ok,," in UTF-8.
  const std::string utf8 =
      "0005,\xE5\x93\x81\xE5\x90\x8D,\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95,3.5,12\" pipe\r\n"
      "0006,\xE8\xA1\xA8,20,2.5,ok,,\r\n";
  // "0005,±5,12345,3.5,12" pipe" and "0006,°×α,20,2.5,ok" in UTF-8 and UTF-16.
  const std::string twoBytes =
      "0005,\xC2\xB1" "5,12345,3.5,12\" pipe\n0006,\xC2\xB0\xC3\x97\xCE\xB1,20,2.5,ok\n";
  const auto utf16 = [](bool bigEndian, bool mark) {
    const std::vector<unsigned> units = {0x30, 0x30, 0x30, 0x35, ',', 0xB1, '5', ',', '1', '2', '3', '4', '5', ',',
                                         '3', '.', '5', ',', '1', '2', '"', ' ', 'p', 'i', 'p', 'e', '\r', '\n',
                                         '0', '0', '0', '6', ',', 0xB0, 0xD7, 0x3B1, ',', '2', '0', ',', '2', '.',
                                         '5', ',', 'o', 'k', '\r', '\n'};
    std::string out = !mark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (unsigned u : units) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
  };
  struct File {
    const char* what;
    std::string bytes;
    const char *name5, *name6;
    bool readsAsShiftJisToo;  // the operator answers UTF-8
  };
  const File files[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, "品名", "表", false},
      {"UTF-8 without its mark", utf8, "品名", "表", false},
      {"UTF-8 of two-byte characters", twoBytes, "±5", "°×α", true},
      {"the same with CR alone", [&] {
         std::string text = twoBytes;
         for (char& c : text) c = c == '\n' ? '\r' : c;
         return text;
       }(), "±5", "°×α", true},
      {"UTF-16 with its mark", utf16(false, true), "±5", "°×α", false},
      {"UTF-16 big-endian", utf16(true, true), "±5", "°×α", false},
      {"UTF-16 without its mark", utf16(false, false), "±5", "°×α", false},
  };
  for (const File& f : files) {
    SCOPED_TRACE(f.what);
    ASSERT_EQ(ExecOnList("delete from T_LST where CODE in ('0005','0006')"), 0);
    WriteTextFile(file, f.bytes);
    ForgetBoxes();
    if (f.readsAsShiftJisToo) {
      boxes_->Answer(IDYES);  // to read the file
      boxes_->Answer(IDNO);   // UTF-8
    }
    ReadCsvWithCodes(file);
    const int t = db_open("", kFixtureDb, "T_LST", -1, "", "", "select * from T_LST");
    ASSERT_GT(t, 0);
    ASSERT_EQ(db_search(t, "0005", "CODE"), 0) << Boxes();
    EXPECT_STREQ(GetColumnText(t, "NAME"), f.name5);
    EXPECT_STREQ(GetColumnAsText(t, "QTY"), "12345");
    EXPECT_STREQ(GetColumnText(t, "NOTE"), "12\" pipe");
    ASSERT_EQ(db_search(t, "0006", "CODE"), 0) << Boxes();
    EXPECT_STREQ(GetColumnText(t, "NAME"), f.name6);
    EXPECT_STREQ(GetColumnText(t, "NOTE"), "ok");
    db_close(t);
  }
}

TEST_P(ListJobs, GeneratedCodesNeverWrapOntoStoredRecords) {
  Exec("update T_LST set CODE='9998' where CODE='0023'");
  const std::vector<std::string> before = ListTableRows();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  const std::string file = Path("list_wrap.csv");
  WriteTextFile(file, "a\r\nb\r\nc\r\n");
  ChooseMenuCommand(kCsvInput);
  TypeIntoField("TXTI", file.c_str());
  SetCheck("NOPUT", false);
  RunJob();
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "コード番号が4桁を越えるため、3件のデータは入力できません。(9998)");
  EXPECT_EQ(ListTableRows(), before);
}

TEST_P(ListJobs, RangeInputAndRangeDelete) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  ClickCell("NOTE", 1);
  ChooseMenuCommand(kRangeInput);
  TypeIntoField("SNO", "0003");
  TypeIntoField("ENO", "0005");
  TypeIntoField("INPDAT", "it's");
  RunJob();
  const int t = db_open("", kFixtureDb, "T_LST", -1, "", "", "select * from T_LST");
  ASSERT_GT(t, 0);
  for (const char* code : {"0002", "0003", "0005", "0006"}) {
    ASSERT_EQ(db_search(t, code, "CODE"), 0);
    const bool inRange = std::string(code) >= "0003" && std::string(code) <= "0005";
    EXPECT_STREQ(GetColumnText(t, "NOTE"), inRange ? "it's" : "") << code;
  }
  db_close(t);
  // A range the wrong way round keeps the dialog open.
  ForgetBoxes();
  ChooseMenuCommand(kRangeDelete);
  TypeIntoField("SNO", "0009");
  TypeIntoField("ENO", "0004");
  RunJob();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"範囲の設定(0009～0004)が間違っています。"}));
  ASSERT_GT(TopSlot(), 0);
  TypeIntoField("SNO", "0004");
  TypeIntoField("ENO", "0009");
  RunJob();
  // Codes behind the range close up.
  const std::vector<std::string> rows = ListTableRows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kListRows - 6));
  EXPECT_EQ(rows[2], "0003:品名03");
  EXPECT_EQ(rows[3], "0004:品名10");
  EXPECT_EQ(rows.back(), "0017:品名23");
}

TEST_P(ListJobs, ARangeDeleteToTheLastCodeKeepsTheRowsBeforeIt) {
  ASSERT_EQ(OpenList(), 0) << Boxes();
  ChooseMenuCommand(kRangeDelete);
  TypeIntoField("SNO", "0005");
  TypeIntoField("ENO", "9999");
  RunJob();
  const std::vector<std::string> kept = {"0001:品名01", "0002:品名02", "0003:品名03", "0004:品名04"};
  EXPECT_EQ(ListTableRows(), kept);
  EXPECT_EQ(PageKeys(), (std::vector<std::string>{"0001", "0002", "0003", "0004", "", ""}));
  // F7 on the record of the last code there can be renumbers nothing.
  PressKey(Edit(), VK_ESCAPE);
  Exec("insert into T_LST (CODE,NAME,QTY,PRICE,NOTE) values ('9999','last',1,1.5,'')");
  ASSERT_EQ(OpenList(), 0) << Boxes();
  ClickCell("NAME", 5);
  ASSERT_EQ(Cell("CODE", 5), "9999");
  ForgetBoxes();
  boxes_->Answer(IDYES);
  PressKey(Edit(), VK_F7);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"コード“9999”を削除してもよろしいですか？"}));
  EXPECT_EQ(ListTableRows(), kept);
}

TEST_P(ListJobs, SearchesAColumnUpAndDown) {
  const std::string search = GetProgramFolder() + "\\SEARCH.TXT";
  DeleteFileA(search.c_str());
  ASSERT_EQ(OpenList(), 0) << Boxes();
  // The cursor on the third line, where the search starts.
  ClickCell("NAME", 3);
  // A backslash: never the trail byte of "ソ" or "表" (row 7), found in row 15.
  ChooseMenuCommand(kSearch);
  TypeIntoField("検索文字列", "\\");
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0015");
  // The cursor stands on the record found, in the column searched.
  int column = -1, line = -1;
  ASSERT_TRUE(ListCellOfItem(g_screen.currentItem, &column, &line));
  EXPECT_EQ(g_list.columns[column].name, "NAME");
  EXPECT_EQ(Cell("CODE", line), "0015");
  EXPECT_EQ(Slot(g_screen.currentSlot).editControl, GetFocus());
  if (const char* pictures = std::getenv("SHEETDESK_PICTURES"); pictures && *pictures) {
    SaveWindowPicture(Slot(g_screen.currentSlot).window, std::string(pictures) + "\\list_search_found.png");
  }
  EXPECT_EQ(FileBytes(search), "\\\n2\n") << "the text and the direction are kept";
  // Upwards from the first row nothing is found: the list stays.
  WriteTextFile(search, "O'Brien\r\n1\r\n");
  PressKey(Edit(), VK_F3);
  ClickCell("NAME", 1);
  ChooseMenuCommand(kSearch);
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0001");
  // Downwards the double-byte text is found.
  WriteTextFile(search, "フト\r\n2\r\n");
  ChooseMenuCommand(kSearch);
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0007");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A number column is searched for a number: its search field takes the
// column's kind and decimals, so letters are not typed into it, and a word
// kept from a search of a text column is no number either; neither finds
// the row that holds 0. A number finds its row.
TEST_P(ListJobs, ANumberColumnIsSearchedForANumberOnly) {
  const std::string search = GetProgramFolder() + "\\SEARCH.TXT";
  WriteTextFile(search, "abc\r\n2\r\n");
  Exec("update T_LST set QTY=0 where CODE='0009'");
  ASSERT_EQ(OpenList(), 0) << Boxes();
  ClickCell("QTY", 1);
  ChooseMenuCommand(kSearch);
  ASSERT_GT(TopSlot(), 0);
  EXPECT_EQ(ValueOf(TopSlot(), "検索文字列"), "") << "the word kept is no number";
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0001");
  ChooseMenuCommand(kSearch);
  TypeIntoField("検索文字列", "abc");
  EXPECT_EQ(ValueOf(TopSlot(), "検索文字列"), "");
  if (const char* pictures = std::getenv("SHEETDESK_PICTURES"); pictures && *pictures) {
    SaveWindowPicture(Slot(TopSlot()).window, std::string(pictures) + "\\search_number_column.png");
  }
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0001");
  ChooseMenuCommand(kSearch);
  TypeIntoField("検索文字列", "0");
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0009");
  // The price, a column of two decimals, finds 12.50.
  PressKey(Edit(), VK_F3);
  ClickCell("PRICE", 1);
  ChooseMenuCommand(kSearch);
  TypeIntoField("検索文字列", "12.5");
  PressKey(Slot(TopSlot()).editControl, VK_RETURN);
  EXPECT_EQ(Cell("CODE", 1), "0012");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A reading run stores a marked code as its digits ("30" from a grid of
// four): the zero-filled key column neither refuses that record's key typed
// again nor writes it as another record, and the number search finds it; a
// code typed for a new record keeps its zero fill.
TEST_P(ListJobs, ARecordWhoseKeyIsStoredNarrowerThanItsColumnIsCorrectedAndFound) {
  keyKind_ = 1;
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", ListScreenText(1, "○")}}), 1) << Boxes();
  Exec("insert into T_LST (CODE,NAME,QTY,PRICE,NOTE) values ('30','suika',5,1.5,'')");
  ForgetBoxes();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  PressKey(Edit(), VK_F8);
  TypeIntoField("FCODE", "30");
  RunJob();
  ASSERT_EQ(Cell("CODE", 1), "30") << Boxes();
  TypeIntoCell("CODE", 1, "30");
  EXPECT_EQ(Cell("CODE", 1), "30");
  TypeIntoCell("NAME", 1, "suika L");
  TypeIntoCell("CODE", 2, "31");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  const std::vector<std::string> rows = ListTableRows();
  ASSERT_EQ(static_cast<int>(rows.size()), kListRows + 2);
  EXPECT_EQ(rows[kListRows].substr(0, 5), "0031:");
  EXPECT_EQ(rows[kListRows + 1], "30:suika L");
}

INSTANTIATE_TEST_SUITE_P(Databases, ListJobs, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
