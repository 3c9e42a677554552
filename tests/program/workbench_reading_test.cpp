// The workbench the menu opens: it hands the reading run the program's
// folders and the output database of the sheet, its reading button checks
// the sheet before the reading-run dialog opens, the scanner chosen on it
// is kept in the program's settings, its message line counts the sheets
// waiting in the feeder, and its print and clearing buttons open the
// program's windows for the sheet.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "designer/designer.h"
#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "foundation/files.h"
#include "program/program.h"
#include "reading/reading.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/program/program_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

class WorkbenchReading : public ProgramAtMenuTest {};

TEST_F(WorkbenchReading, TheReadButtonChecksTheSheetWithTheProgramsFolders) {
  ChooseSample();
  ForgetBoxes();
  Command(kCmdOperation);
  const HWND workbench = FindWindowA("KQE_READ", nullptr);
  ASSERT_TRUE(IsWindowVisible(workbench)) << testing::PrintToString(Boxes());
  EXPECT_EQ(g_currentSheet.projectMode, 2);
  EXPECT_EQ(g_currentSheet.logFolder, g_program.logFolder);
  EXPECT_EQ(g_currentSheet.outputDatabase, g_output.database);
  EXPECT_EQ(g_readingPlaces.imageFolder, g_program.imageFolder);
  EXPECT_EQ(g_readingPlaces.endCodePath, g_program.logFolder + "\\ENDCODE.TXT");
  ForgetBoxes();
  SendMessageA(workbench, kMsgScreenCommand, 113, 0);
  RunPostedMessages();
  // The sample names no scanner type: the check says so and no dialog
  // opens.
  EXPECT_THAT(Boxes(), testing::ElementsAre("画面右上のボタンで、「スキャナのタイプ」を選択してください。"));
  EXPECT_FALSE(IsWindowVisible(FindWindowA("Def", nullptr)));
  EXPECT_TRUE(IsWindowEnabled(workbench));
}

// The caption of an item of the workbench.
std::string WorkbenchCaption(const char* name) {
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state == kFreeSlotState || Slot(s).window != FindWindowA("KQE_READ", nullptr)) continue;
    const int item = ResolveFieldRef(s, name);
    return item >= 0 ? Item(item).caption : "";
  }
  return "";
}

TEST_F(WorkbenchReading, TheChosenScannerIsStoredInTheSettings) {
  const std::string list = GetProgramFolder() + "\\SCANERS";
  std::FILE* file = std::fopen(list.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("Test Feeder,Scanner A,Scanner B", file);
  std::fclose(file);
  ChooseSample();
  Command(kCmdOperation);
  EXPECT_EQ(WorkbenchCaption("SCANER"), "Test Feeder") << "none chosen yet: the list's current one";
  g_screen.lastPopupChoice = 2;
  SendMessageA(FindWindowA("KQE_READ", nullptr), kMsgScreenCommand, 125, 0);
  RunPostedMessages();
  EXPECT_EQ(WorkbenchCaption("SCANER"), "Scanner B");
  const int t = OpenSettingsRow();
  ASSERT_GE(t, 0);
  EXPECT_EQ(GetColumnInt(t, "スキャナＮｏ"), 2);
  db_close(t);
  DeleteFileA(list.c_str());
}

class WorkbenchFeeder : public ProgramAtMenuTest {
 protected:
  void TearDown() override {
    DeleteFileA(settings_.c_str());
    ProgramAtMenuTest::TearDown();
  }
  const std::string settings_ = GetProgramFolder() + "\\SCANFEED.INI";
};

// As the workbench opens, its message line says how many sheets wait in
// the scanner's feeder; without a feeder it says nothing.
TEST_F(WorkbenchFeeder, TheMessageLineCountsTheSheetsWaitingAsTheWorkbenchOpens) {
  ChooseSample();
  // The output database's folder is there: its first use would say it is made.
  ASSERT_TRUE(CreateDirectoryA((folder() + "\\data").c_str(), nullptr));
  const std::string feed = folder() + "\\feed";
  ASSERT_TRUE(CreateDirectoryA(feed.c_str(), nullptr));
  const std::vector<std::uint8_t> white(8 * 8 * 3, 255);
  ASSERT_TRUE(WritePng(feed + "\\A.PNG", 8, 8, white));
  ASSERT_TRUE(WriteBmpRgb(feed + "\\B.BMP", 8, 8, white));
  ASSERT_TRUE(WritePng(feed + "\\C.PNG", 8, 8, white));
  ASSERT_TRUE(WriteBytes(feed + "\\NOTE.TXT", "no page"));
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed);
    if (installed) {
      ASSERT_TRUE(WriteBytes(settings_, "[Feeder]\r\nName=Test Feeder\r\nFolder=" + feed + "\r\n"));
    }
    ForgetBoxes();
    Command(kCmdOperation);
    const HWND bench = FindWindowA("KQE_READ", nullptr);
    ASSERT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes());
    EXPECT_EQ(FieldText(SlotOfWindow(bench), "OCRMSG"), installed ? "給紙待ち：3枚" : "");
    EXPECT_THAT(Boxes(), testing::IsEmpty());
    ClickItem(bench, "PRJESC");
    EXPECT_FALSE(IsWindowVisible(bench));
  }
}

class WorkbenchPrinting : public ProgramAtMenuTest {
 protected:
  // The workbench of a sample sheet, opened from the menu.
  HWND OpenBench(const SampleDefinition& definition) {
    ChooseSample(definition);
    Command(kCmdOperation);
    const HWND bench = FindWindowA("KQE_READ", nullptr);
    EXPECT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes());
    ForgetBoxes();
    return bench;
  }
  // Whether the open sheet print window asks for identification numbers.
  static bool AsksForNumbers() {
    const int slot = SlotOfWindow(FindWindowA("PrnSheet", nullptr));
    return slot >= 0 && ResolveFieldRef(slot, "PRESNO") >= 0;
  }
};

TEST_F(WorkbenchPrinting, ThePrintButtonOpensTheSheetPrintWindowPlainOrNumbered) {
  for (const int preprint : {0, 1}) {
    SCOPED_TRACE(preprint);
    SampleDefinition sheet;
    sheet.name = preprint ? "NUMBERED" : "PLAIN";
    sheet.preprint = preprint;
    sheet.keyOnSheet = true;  // the key item's field is on the sheet's canvas
    const HWND bench = OpenBench(sheet);
    auto margins = [&] { return FieldText(SlotOfWindow(bench), "NIMSG"); };
    EXPECT_EQ(margins(), "プリンタ出力 左側:0 上部:0 割合:100％");
    ClickItem(bench, "PRINT");
    const HWND print = FindWindowA("PrnSheet", nullptr);
    ASSERT_TRUE(IsWindowVisible(print)) << testing::PrintToString(Boxes());
    EXPECT_THAT(Boxes(), testing::IsEmpty());
    EXPECT_EQ(AsksForNumbers(), preprint == 1);
    EXPECT_FALSE(IsWindowEnabled(bench)) << "the print window keeps the workbench until it closes";
    // Output to PDF ticked and kept as the window closes: the workbench
    // shows the PDF set from then on.
    ClickItem(print, "PDFPUT");
    ClickItem(print, "DEF00");
    EXPECT_FALSE(IsWindowVisible(print));
    EXPECT_TRUE(IsWindowEnabled(bench));
    EXPECT_EQ(margins(), "ＰＤＦ出力 左側:0 上部:0 割合:103％");
    ClickItem(bench, "PRJESC");
    EXPECT_FALSE(IsWindowVisible(bench));
    Command(kCmdOperation);
    ASSERT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes());
    EXPECT_EQ(margins(), "ＰＤＦ出力 左側:0 上部:0 割合:103％") << "as stored for the sheet";
    ClickItem(bench, "PRJESC");
  }
}

TEST_F(WorkbenchPrinting, ASheetThatFailsItsChecksOpensNoPrintWindow) {
  // The key item ＩＤ is no field of the sheet: the check sends the
  // operator to the editing mode.
  ClickItem(OpenBench(SampleDefinition()), "PRINT");
  EXPECT_FALSE(IsWindowVisible(FindWindowA("PrnSheet", nullptr)));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_THAT(Boxes()[0], testing::HasSubstr("「編集モード」に切り替えて"));
}

TEST_F(WorkbenchPrinting, TheClearingButtonOpensTheDataClearingWindow) {
  const HWND bench = OpenBench(SampleDefinition());
  ClickItem(bench, "DATCLR");
  const HWND clearing = FindWindowA("Clr", nullptr);
  ASSERT_TRUE(IsWindowVisible(clearing)) << testing::PrintToString(Boxes());
  EXPECT_GE(SlotOfNumber(kDataClearScreen), 0);
  ClickItem(clearing, "SCRQUIT");
  EXPECT_FALSE(IsWindowVisible(clearing));
  EXPECT_TRUE(IsWindowVisible(bench));
}

// The buttons of the workbench's bar (slot `s`) that are shown, in order.
std::vector<std::string> ShownButtons(int s) {
  std::vector<std::string> names;
  if (s < 0) return names;
  for (const char* name : {"PRJESC", "PRINT", "OCRREAD", "LOGDSP", "ZOKUSEI", "LISTINP", "DATCLR", "LT", "MAGNI1"}) {
    const int item = ResolveFieldRef(s, name);
    if (item >= 0 && Item(item).state != 3) names.push_back(name);
  }
  return names;
}

// What the sheet keeps for operation: the buttons of its workbench
// (アイコン表示, texts of earlier versions among them) and what the
// workbench, opened from the menu, starts with, chosen on the sheet's
// settings screen: nothing, reading or printing at once, the last two as a
// small panel of its buttons. Design mode keeps its own buttons and starts
// nothing.
TEST_F(WorkbenchPrinting, TheSheetSaysWhatTheOperationWorkbenchShowsAndStartsWith) {
  struct Case {
    const char* what;
    int command;       // of the menu
    int start;         // the settings screen's choice (row from 0)
    const char* icons;                 // nullptr: as the settings screen stored them
    std::vector<std::string> buttons;  // shown on the bar
    bool printing;                     // the sheet print window open at once
    std::vector<std::string> boxes;
  };
  const std::string noScannerType = "画面右上のボタンで、「スキャナのタイプ」を選択してください。";
  const std::vector<std::string> shipped = {"PRJESC", "PRINT", "OCRREAD", "LOGDSP", "ZOKUSEI",
                                            "LISTINP", "DATCLR", "LT", "MAGNI1"};
  const Case cases[] = {
      {"the sample's icons (none stored) through the settings screen", kCmdOperation, 0, nullptr, shipped, false,
       {}},
      {"an earlier text of five icons", kCmdOperation, 0, "10100", {"PRJESC", "PRINT", "LOGDSP"}, false, {}},
      {"no text: the shipped icons", kCmdOperation, 0, "", shipped, false, {}},
      {"reading at once", kCmdOperation, 1, "111110111", shipped, false, {noScannerType}},
      {"printing at once", kCmdOperation, 2, "111110111", shipped, true, {}},
      {"design mode starts nothing", kCmdDesign, 1, "10100",
       {"PRJESC", "PRINT", "OCRREAD", "LOGDSP", "LISTINP", "LT", "MAGNI1"}, false, {}},
  };
  SampleDefinition sheet;
  sheet.keyOnSheet = true;
  ChooseSample(sheet);
  // The output database's folder is there: its first use would say it is made.
  ASSERT_TRUE(CreateDirectoryA((folder() + "\\data").c_str(), nullptr));
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Command(kCmdSheetSettings);
    const int settings = SheetSettingsSlot();
    ASSERT_GE(settings, 0) << testing::PrintToString(Boxes());
    EXPECT_EQ(FieldText(settings, "起動時"), std::to_string(stored + 1)) << "as stored";
    stored = c.start;
    ClickOn(Slot(settings).window, ChoiceCentre(settings, "起動時", c.start));
    EXPECT_EQ(FieldText(settings, "起動時"), std::to_string(c.start + 1));
    PressKeyInFocus(VK_ESCAPE);
    ASSERT_LT(SheetSettingsSlot(), 0) << testing::PrintToString(Boxes());
    if (c.icons) {
      // The icons as a definition of an earlier version may hold them.
      const int t = db_alloc_slot((folder() + "\\teigi").c_str(), "SAMPLE", "MUPA_PAP", kDbKindFile);
      ASSERT_EQ(db_exec(t, (std::string("update MUPA_PAP set アイコン表示='") + c.icons + "'").c_str()), 0);
      db_disconnect(t);
    }
    ForgetBoxes();
    Command(c.command);
    const HWND bench = FindWindowA("KQE_READ", nullptr);
    ASSERT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes());
    EXPECT_EQ(ShownButtons(SlotOfWindow(bench)), c.buttons);
    EXPECT_EQ(Boxes(), c.boxes);
    const HWND print = FindWindowA("PrnSheet", nullptr);
    EXPECT_EQ(IsWindowVisible(print) != FALSE, c.printing);
    if (c.command == kCmdOperation) {
      const bool panel = c.start != 0;
      // A panel is as wide as its seven icons (the image buttons are no icons).
      EXPECT_EQ(Slot(SlotOfWindow(bench)).windowWidth == 40 * 7 + 36, panel);
      if (panel) SavePictureOnRequest(bench, c.printing ? "panel_print" : "panel_read");
    }
    if (c.printing) ClickItem(print, "DEF00");
    ClickItem(bench, "PRJESC");
    EXPECT_FALSE(IsWindowVisible(bench));
  }
}

// The entry screens are made from the sheet's read items: the sample has
// none, so neither the screen nor the screen-set window opens.
TEST_F(WorkbenchPrinting, TheListButtonChecksTheSheetBeforeAnyScreen) {
  const HWND bench = OpenBench(SampleDefinition());
  ClickItem(bench, "LISTINP");
  EXPECT_FALSE(IsWindowVisible(FindWindowA("ScrSet", nullptr)));
  EXPECT_THAT(Boxes(), testing::ElementsAre("“KAITO”の読み取り項目は定義されていません。"));
  EXPECT_TRUE(IsWindowEnabled(bench));
}

// In operation a list that was never made is not made there: the message
// says where it is made, and done so the operation's list button opens it.
TEST_F(WorkbenchPrinting, TheListNotYetMadeSaysWhereItIsMade) {
  SampleDefinition sheet;
  sheet.keyOnSheet = true;  // a read item: the screens can be made
  MakeAnsweredSample(sheet);
  const auto openBench = [this](int command) {
    ForgetBoxes();
    Command(command);
    const HWND bench = FindWindowA("KQE_READ", nullptr);
    EXPECT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes());
    return bench;
  };
  HWND bench = openBench(kCmdOperation);
  ClickItem(bench, "LISTINP");
  EXPECT_FALSE(IsWindowVisible(FindWindowA("ScrSet", nullptr)));
  EXPECT_THAT(Boxes(), testing::ElementsAre("“アンケート”の一覧表型入力画面は作成されていません。\n"
                                            "〔シート設計・テスト読取〕の〔一覧〕を押し、〔実 行〕で作成してください。"));
  ClickItem(bench, "PRJESC");

  // As the message says: the design's workbench and its list button make
  // the screen, and offer it with Run.
  bench = openBench(kCmdDesign);
  ClickItem(bench, "LISTINP");
  HWND screenSet = FindWindowA("ScrSet", nullptr);
  ASSERT_TRUE(IsWindowVisible(screenSet)) << testing::PrintToString(Boxes());
  char caption[64] = "";
  GetWindowTextA(screenSet, caption, sizeof caption);
  EXPECT_STREQ(caption, "一覧表形式入力画面表示");
  EXPECT_GE(ResolveFieldRef(SlotOfWindow(screenSet), "SCRDISP"), 0) << "実 行";
  ClickItem(screenSet, "SCRQUIT");
  ClickItem(bench, "PRJESC");

  bench = openBench(kCmdOperation);
  ClickItem(bench, "LISTINP");
  screenSet = FindWindowA("ScrSet", nullptr);
  EXPECT_TRUE(IsWindowVisible(screenSet)) << testing::PrintToString(Boxes());
  EXPECT_THAT(Boxes(), testing::IsEmpty());
  ClickItem(screenSet, "SCRQUIT");
}

}  // namespace
