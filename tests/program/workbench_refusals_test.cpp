// The workbench of operation as a new user meets it with the settings the
// program ships (USER.INI's DPI 200), on the file database and on the
// PostgreSQL server: a sheet scanned at 300 dpi is refused with a message
// and a line in the error log that name its file in the feeder; from the
// moment a sheet is refused (for its resolution, or its marks missing) the
// canvas shows nothing of the sheet stored before it, behind the message,
// after it, and when the print window opens over it; and once the user has
// set USER.INI's DPI to 300 with the workbench still open, the next 読取
// reads the page right.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/files.h"
#include "program/program.h"
#include "reading/reading.h"
#include "reading/workbench.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/program/survey_walk.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/test_pictures.h"
#include "tests/support/user_ini_lines.h"
#include "tests/support/window_picture.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_definition_db.h"

namespace {

using testing::HasSubstr;

constexpr char kSheetName[] = "REFUSALS";
constexpr char kTable[] = "REFUSALS";

// An A4 sheet whose key the run numbers, with two check fields, its marks
// registered at 200 and at 300 dpi.
SheetDefinition RefusalSheet() {
  SheetDefinition d = NumberedKeySheet("読取の確認", kTable);
  d.papers[0].noiseSize = 2;
  d.fields.push_back(CountedCheckFieldRow("0002", "Q1", 240, 280, 5, 5));
  d.fields.push_back(CountedCheckFieldRow("0003", "Q2", 240, 360, 3, 1));
  d.keys.push_back(IdKeyRow());
  for (const int dpi : {200, 300}) d.marks.push_back(RegisteredMarkRow(d, "0001", dpi));
  return d;
}

class WorkbenchRefusals : public SurveyWalk {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    StartWalk("workbench_refusals");
    if (HasFatalFailure() || IsSkipped()) return;
    InstallFeeder();
    ChooseSheet();
  }

  // The definition in the installation's "teigi" folder, its answers on
  // the server when the run's parameter says so, chosen as the menu's file
  // choice leaves it.
  void ChooseSheet() {
    const std::string teigi = folder() + "\\teigi";
    CreateDirectoryA(teigi.c_str(), nullptr);
    ASSERT_EQ(WriteSheetDefinition(teigi.c_str(), kSheetName, sheet_), 0) << testing::PrintToString(Boxes());
    for (const char* table : {"調査定義", "調査項目"}) {
      ASSERT_EQ(CreateTableFromSpec(teigi.c_str(), kSheetName, table, kDbKindFile, table, table), 0);
    }
    if (server()) {
      DropServerTable(kTable);
      const int paper = db_alloc_slot(teigi.c_str(), kSheetName, "MUPA_PAP", kDbKindFile);
      ASSERT_GT(paper, 0);
      EXPECT_EQ(db_exec(paper, ("update MUPA_PAP set データベースＳ=" + SqlLiteral(server_.database.c_str())).c_str()),
                0);
      db_disconnect(paper);
    }
    CreateDirectoryA((folder() + "\\data").c_str(), nullptr);
    SetCurrentDefinition(teigi, kSheetName);
    ASSERT_EQ(WriteDefinitionPath(), 0);
  }

  // A filled page scanned at `dpi` into the feeder, in the order pages are fed.
  void Feed(int dpi, const std::vector<FieldFill>& fills) {
    SheetRequest request;
    request.dpi = dpi;
    request.seed = static_cast<uint32_t>(++fed_);
    request.fills = fills;
    const GeneratedSheet page = GenerateSheet(sheet_, request);
    ASSERT_EQ(page.error, "");
    char name[32];
    std::snprintf(name, sizeof name, "\\feed\\PAGE%05d.BMP", fed_);
    ASSERT_TRUE(WriteSheetBmp(folder() + name, page));
  }

  // The workbench of operation, opened from the menu.
  HWND OpenBench() {
    ForgetBoxes();
    Command(kCmdOperation);
    LogIn();
    const HWND bench = FindWindowA("KQE_READ", nullptr);
    EXPECT_TRUE(IsWindowVisible(bench)) << testing::PrintToString(Boxes());
    EXPECT_THAT(Boxes(), testing::IsEmpty());
    ForgetBoxes();
    return bench;
  }

  // 読取, then the read dialog's 実行.
  void ReadFeeder(HWND bench) {
    ClickItem(bench, "OCRREAD");
    const HWND dialog = FindWindowA("Def", nullptr);
    ASSERT_TRUE(IsWindowVisible(dialog)) << testing::PrintToString(Boxes());
    ClickItem(dialog, "DEF01");
    RunPostedMessages();
  }

  // What the canvas shows of the sheet's fields, read back from the display:
  // painted anew (`repaint`), or as it stands once what the program left to
  // paint is painted, as any message loop (a message box's) paints it.
  std::unique_ptr<MemoryCanvas> FieldsShown(bool repaint = true) {
    const HWND canvas = Canvas();
    const int slot = SlotOfWindow(canvas);
    RECT client{};
    GetClientRect(canvas, &client);
    auto shown = std::make_unique<MemoryCanvas>(client.right, client.bottom);
    const UINT invalidate = repaint ? RDW_INVALIDATE | RDW_ERASE : 0;
    RedrawWindow(canvas, nullptr, nullptr, invalidate | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RunDisplayMessages();
    const HDC dc = GetDC(canvas);
    BitBlt(shown->dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(canvas, dc);
    EXPECT_GE(slot, 0);
    return shown;
  }

  // Pixels of the check fields' boxes that differ between two pictures of
  // the canvas.
  int FieldPixelsDiffering(const MemoryCanvas& a, const MemoryCanvas& b) {
    const int slot = SlotOfWindow(Canvas());
    int differing = 0;
    for (const char* name : {"Q1", "Q2"}) {
      const int item = ResolveFieldRef(slot, name);
      EXPECT_GE(item, 0) << name;
      if (item < 0) continue;
      const ScreenItem& field = Item(item);
      const int left = field.pixelX - Slot(slot).scrollX, top = field.pixelY - Slot(slot).scrollY;
      for (int y = top; y < top + field.pixelHeight; ++y) {
        for (int x = left; x < left + field.pixelWidth; ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
      }
    }
    return differing;
  }

  std::string ErrorLog() const { return ReadBytes(DefinitionLogPath(g_currentSheet.logFolder, "_ERR.LOG")); }

  const SheetDefinition sheet_ = RefusalSheet();
  int fed_ = 0;
};

TEST_P(WorkbenchRefusals, ARefusedSheetLeavesNoMarksAndTheNextReadTakesTheDpiSetMeanwhile) {
  ASSERT_EQ(UserIniValue(UserIniAsFound(), "DPI"), "200") << "the settings the program ships";
  Feed(200, {{"Q1", {0, 2}}, {"Q2", {1}}});
  const HWND bench = OpenBench();
  ASSERT_TRUE(IsWindowVisible(Canvas()));
  const std::unique_ptr<MemoryCanvas> opened = FieldsShown();

  // The first sheet is stored and shown.
  ReadFeeder(bench);
  EXPECT_THAT(Boxes(), testing::IsEmpty());
  EXPECT_GT(FieldPixelsDiffering(*opened, *FieldsShown()), 0) << "the canvas shows the marks of sheet 0001";

  // The next one is refused: scanned at 300 dpi. Its message names the
  // page as the feeder holds it, and the canvas behind it shows nothing of
  // the sheet before.
  Feed(300, {{"Q1", {4}}, {"Q2", {2}}});
  std::unique_ptr<MemoryCanvas> behind;
  boxes().WhileShown([&](const MessageBoxCall&) {
    if (!behind) behind = FieldsShown(false);
  });
  ReadFeeder(bench);
  boxes().WhileShown(nullptr);
  Picture(bench, "refused_300_at_200");
  const std::string page = folder() + "\\feed\\PAGE00002.BMP";
  ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
  EXPECT_EQ(Boxes()[0].rfind("イメージの解像度“300dpi”が、読み取りの解像度“200dpi”（USER.INIのDPI）と違います", 0), 0u)
      << Boxes()[0];
  EXPECT_THAT(Boxes()[0], testing::EndsWith("(" + page + ")")) << "the message names the feeder's file";
  EXPECT_THAT(ErrorLog(), HasSubstr("〔1ページ目〕イメージの解像度“300dpi”が読み取りの解像度“200dpi”と違います。(" + page +
                                    ")"))
      << "the first page of the run";
  Answers rows = OutputRows(kTable, "ID", {"ID", "Q1", "Q2"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("Q1"), "13");
  EXPECT_EQ(rows[0].at("Q2"), "2");
  ForgetBoxes();
  ASSERT_TRUE(behind);
  EXPECT_EQ(FieldPixelsDiffering(*opened, *behind), 0) << "behind the message, no marks of sheet 0001";
  EXPECT_EQ(FieldPixelsDiffering(*opened, *FieldsShown(false)), 0) << "after it";
  EXPECT_EQ(FieldPixelsDiffering(*opened, *FieldsShown()), 0) << "painted anew";

  // The print window opened over it: still none.
  ClickItem(bench, "PRINT");
  const HWND print = FindWindowA("PrnSheet", nullptr);
  ASSERT_TRUE(IsWindowVisible(print)) << testing::PrintToString(Boxes());
  EXPECT_EQ(FieldPixelsDiffering(*opened, *FieldsShown()), 0) << "with the print window open";
  Picture(bench, "print_window_after_refusal");
  ClickItem(print, "DEF00");  // ｷｬﾝｾﾙ
  ASSERT_FALSE(IsWindowVisible(print));

  // USER.INI's DPI set to 300 as its message says, the workbench still
  // open: the next 読取 reads the page that stayed in the feeder.
  UserIniLines userIni;
  userIni.Put("DPI 300\r\n");
  ForgetBoxes();
  ReadFeeder(bench);
  Picture(bench, "read_300_after_dpi_changed");
  EXPECT_THAT(Boxes(), testing::IsEmpty());
  rows = OutputRows(kTable, "ID", {"ID", "Q1", "Q2"});
  ASSERT_EQ(rows.size(), 2u) << ErrorLog();
  EXPECT_EQ(rows[1].at("ID"), "0002");
  EXPECT_EQ(rows[1].at("Q1"), "5");
  EXPECT_EQ(rows[1].at("Q2"), "3");
  EXPECT_GT(FieldPixelsDiffering(*opened, *FieldsShown()), 0) << "the canvas shows the marks of sheet 0002";
  ClickItem(bench, "PRJESC");
}

// A page on which the run finds none of the sheet's marks is refused too,
// and leaves nothing of the sheet stored before it on the canvas.
TEST_P(WorkbenchRefusals, ASheetWithoutItsMarksLeavesNoMarksOfTheSheetBefore) {
  Feed(200, {{"Q1", {1}}, {"Q2", {0}}});
  GeneratedSheet white;
  white.dpi = 200;
  white.width = 1654;  // A4
  white.height = 2339;
  white.black.assign(static_cast<size_t>(white.width) * white.height, 0);
  ASSERT_TRUE(WriteSheetBmp(folder() + "\\feed\\PAGE00002.BMP", white));
  const HWND bench = OpenBench();
  ASSERT_TRUE(IsWindowVisible(Canvas()));
  const std::unique_ptr<MemoryCanvas> opened = FieldsShown();
  ReadFeeder(bench);
  Picture(bench, "refused_without_marks");
  EXPECT_THAT(Boxes(), testing::Contains(HasSubstr("マーク")));
  ASSERT_EQ(OutputRows(kTable, "ID", {"ID", "Q1", "Q2"}).size(), 1u) << ErrorLog();
  EXPECT_EQ(FieldPixelsDiffering(*opened, *FieldsShown()), 0) << "the canvas shows no marks of sheet 0001";
  ClickItem(bench, "PRJESC");
}

INSTANTIATE_TEST_SUITE_P(Databases, WorkbenchRefusals, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
