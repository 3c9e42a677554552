// The printed list under Wine, driven as the operator drives it: F9's menu
// of the list opens the print-settings screen of lists over the table's
// first and last code; the rows a page and the range typed there print on
// the PDF printer of the tests' cupsd (by F1 or by the print button), the
// preview beside the settings shows the first page, and the settings are
// kept for the list's next print, also after the list was closed; on both
// databases.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "tally/tally.h"
#include "tests/entry/form_input.h"
#include "tests/entry/list_form_fixture.h"
#include "tests/entry/settings_preview.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/hook_recorder.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/required_service.h"
#include "tests/support/test_pictures.h"
#include "tests/support/window_picture.h"
#include "tests/tally/print_capture.h"

namespace {

// The third entry of the list's F9 menu: "印        刷".
constexpr int kPrintEntry = 3;
// The print key of the key bar ("~").
constexpr WPARAM kPrintKey = 126;
// The colour of the printed table's ruled lines on the preview.
constexpr COLORREF kRuleColour = RGB(0, 0, 255);

// The codes each page of a printed list prints (its cells holding only a
// code of four digits), page by page.
std::vector<std::vector<std::string>> CodesByPage(const PdfText& printed) {
  std::vector<std::vector<std::string>> pages(printed.pages);
  for (const PdfTextRun& run : printed.runs) {
    const size_t first = run.text.find_first_not_of(' ');
    if (first == std::string::npos || run.page < 1 || run.page > printed.pages) continue;
    const std::string text = run.text.substr(first, run.text.find_last_not_of(' ') - first + 1);
    if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos) {
      pages[run.page - 1].push_back(text);
    }
  }
  return pages;
}

// Codes "%04d" from `first` to `last`.
std::vector<std::string> Codes(int first, int last) {
  std::vector<std::string> codes;
  for (int n = first; n <= last; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "%04d", n);
    codes.push_back(code);
  }
  return codes;
}

class ListPrint : public ListFormTest {
 protected:
  void SetUp() override {
    DeleteFileA(PrintSettingsFilePath().c_str());
    g_printSettings = PrintSettings();
    ListFormTest::SetUp();
  }
  void RegisterWindows() override {
    ListFormTest::RegisterWindows();
    if (!g_printSettingsWindow.window) {
      RegisterPrintSettingsClass();
      RegisterSettingsListClass();
    }
    ASSERT_NE(g_printSettingsWindow.window, nullptr);
  }
  void TearDown() override {
    if (SettingsOpen()) SendMessageA(g_printSettingsWindow.window, kMsgCloseWindow, 0, 0);
    ListFormTest::TearDown();
    DeleteFileA(PrintSettingsFilePath().c_str());
  }

  static bool SettingsOpen() { return IsValidSlot(g_printSettingsWindow.slot); }
  static int Settings() { return g_printSettingsWindow.slot; }

  // F9 in a cell of the list (the list is slot 0), then a click on the
  // menu's print entry.
  void OpenPrintSettings() {
    ClickCell("NAME", 1);
    PressKey(Edit(), VK_F9);
    PumpMessages();
    ASSERT_EQ(g_screen.popupOpen, 1) << "F9 shows the menu";
    const int row = Item(ResolveFieldRef(0, "FKEY09")).charSize * 2 + 12;
    const int y = 2 + (kPrintEntry - 1) * row + row / 2;
    PostMessageA(g_screen.popupWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, y));
    PostMessageA(g_screen.popupWindow, WM_LBUTTONUP, 0, MAKELPARAM(10, y));
    PumpMessages();
    ASSERT_TRUE(SettingsOpen()) << testing::PrintToString(BoxTexts());
  }
  void PressInSettings(WPARAM key) {
    PressKey(Slot(Settings()).editControl, key);
    PumpMessages();
  }
  void TypeIntoSettings(const char* name, const char* text) {
    ASSERT_TRUE(TypeIntoField(Settings(), name, text)) << name;
    PressInSettings(VK_TAB);
  }
  // Prints from the settings by F1, or by a click on the print button; the
  // job's text as the PDF printer wrote it.
  PdfText Print(const char* what, bool byButton) {
    const std::string name = UniqueDocumentName(what);
    g_reportOutput.documentName = name;
    ModalDialogRecorder dialogs(ChooseDefaultPrinter);
    if (byButton) {
      ClickItem(Settings(), ResolveFieldRef(Settings(), "P01"));
      PumpMessages();
    } else {
      PressInSettings(VK_F1);
    }
    if (const char* pictures = std::getenv("SHEETDESK_PICTURES"); pictures && *pictures) {
      const std::string pdf = WaitForPdfFile(name);
      CopyFileA(pdf.c_str(), (std::string(pictures) + "\\list_print_" + what + ".pdf").c_str(), FALSE);
    }
    return WaitForPrintedText(name);
  }
  // Prints from the settings by F1: the job's pages as the PDF printer
  // wrote them, rendered.
  std::vector<PdfPage> PrintPages(const char* what) {
    g_reportOutput.documentName = UniqueDocumentName(what);
    ModalDialogRecorder dialogs(ChooseDefaultPrinter);
    PressInSettings(VK_F1);
    return WaitForPrintedPages(g_reportOutput.documentName, 100);
  }
  // Every row's 備考 set to `note`.
  static int SetNotes(const char* note) { return ExecOnList(std::string("update T_LST set NOTE='") + note + "'"); }
};

TEST_P(ListPrint, PrintsTheRowsAPageAndTheRangeSetOnTheSettingsScreen) {
  const std::string why = PrintingUnavailable();
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
  ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
  struct Case {
    const char* what;
    const char* lines;  // typed into 印字行数
    const char *start, *end;  // typed over the offered codes, or nullptr
    bool byButton;
    std::vector<int> rowsPerPage;
    int first, last;
  };
  const Case cases[] = {
      {"every_row", "10", nullptr, nullptr, false, {10, 10, 3}, 1, 23},
      {"a_range", "8", "0003", "0021", true, {8, 8, 3}, 3, 21},
      {"one_page", "50", "0020", nullptr, false, {4}, 20, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPrintSettings();
    EXPECT_FALSE(IsWindowEnabled(ListWindow())) << "the list waits for its settings";
    EXPECT_EQ(ShownText(Settings(), "SNO"), "0001");
    EXPECT_EQ(ShownText(Settings(), "ENO"), "0023");
    TypeIntoSettings("LINE", c.lines);
    if (c.start) TypeIntoSettings("SNO", c.start);
    if (c.end) TypeIntoSettings("ENO", c.end);
    const PdfText printed = Print(c.what, c.byButton);
    const std::vector<std::vector<std::string>> pages = CodesByPage(printed);
    ASSERT_EQ(pages.size(), c.rowsPerPage.size());
    std::vector<std::string> all;
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(static_cast<int>(pages[p].size()), c.rowsPerPage[p]) << "page " << p + 1;
      all.insert(all.end(), pages[p].begin(), pages[p].end());
    }
    EXPECT_EQ(all, Codes(c.first, c.last));
    PressInSettings(VK_ESCAPE);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_TRUE(IsWindowEnabled(ListWindow()));
    EXPECT_EQ(PageKeys(), Codes(1, kPageLines)) << "the list shows its first page again";
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_P(ListPrint, TheSettingsAreKeptForTheNextPrintOfTheList) {
  ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
  OpenPrintSettings();
  EXPECT_EQ(ShownText(Settings(), "LINE"), "50") << "a list prints 50 rows a page at first";
  TypeIntoSettings("LINE", "12");
  TypeIntoSettings("TMGN", "20");
  PressInSettings(VK_ESCAPE);
  // Closed and opened again, and after the list itself was closed.
  for (bool reopenList : {false, true}) {
    SCOPED_TRACE(reopenList ? "list reopened" : "settings reopened");
    if (reopenList) {
      CloseListHolding({}, true);
      ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
    }
    OpenPrintSettings();
    EXPECT_EQ(ShownText(Settings(), "LINE"), "12");
    EXPECT_EQ(ShownText(Settings(), "TMGN"), "20");
    EXPECT_EQ(ShownText(Settings(), "SNO"), "0001") << "the range is the table's";
    EXPECT_EQ(ShownText(Settings(), "ENO"), "0023");
    PressInSettings(VK_ESCAPE);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_P(ListPrint, ThePreviewShowsTheFirstPageOfTheRange) {
  ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
  OpenPrintSettings();
  // The table's ruled lines end lower by 15 rows of the same pitch.
  TypeIntoSettings("LINE", "5");
  const int fiveRows = PreviewLowestRowOf(kRuleColour);
  TypeIntoSettings("LINE", "20");
  const int twentyRows = PreviewLowestRowOf(kRuleColour);
  if (const char* pictures = std::getenv("SHEETDESK_PICTURES"); pictures && *pictures) {
    SaveWindowPicture(g_printSettingsWindow.window, std::string(pictures) + "\\list_print_preview.png");
  }
  ASSERT_GT(fiveRows, 0);
  const int pitch = (twentyRows - fiveRows) / 15;
  EXPECT_GT(pitch, 10);
  EXPECT_LT(fiveRows - 7 * pitch, 100) << "the title, the headings and five rows";
  // A start after the last code: nothing to show, nothing printed, said.
  TypeIntoSettings("ENO", "0040");
  TypeIntoSettings("SNO", "0030");
  EXPECT_EQ(PreviewLowestRowOf(kRuleColour), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  {
    ModalDialogRecorder dialogs;
    PressInSettings(VK_F1);
    EXPECT_EQ(dialogs.kinds(), std::vector<std::string>{}) << "no printer is asked for";
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"コード“0030”は登録されていません。"});
  PressInSettings(VK_ESCAPE);
  EXPECT_TRUE(IsWindowEnabled(ListWindow()));
}

// The settings' close and print buttons show their pictures (the door, the
// printer) at their top, their two-line captions below them; a click on the
// close button closes the settings.
TEST_P(ListPrint, TheSettingsButtonsShowTheirPicturesAboveTheirCaptions) {
  ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
  OpenPrintSettings();
  const HWND window = g_printSettingsWindow.window;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RunDisplayMessages();
  if (const char* pictures = std::getenv("SHEETDESK_PICTURES"); pictures && *pictures) {
    SaveWindowPicture(window, std::string(pictures) + "\\print_settings_buttons.png");
  }
  constexpr int kPictureHeight = 32;
  const struct {
    const char* button;
    COLORREF picture;  // a colour only its picture has: the door's wood, the printer's tray
  } cases[] = {{"P00", RGB(140, 80, 20)}, {"P01", RGB(96, 96, 96)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const ScreenItem& button = Item(ResolveFieldRef(Settings(), c.button));
    MemoryCanvas canvas(button.pixelWidth, button.pixelHeight);
    const HDC dc = GetDC(window);
    BitBlt(canvas.dc(), 0, 0, button.pixelWidth, button.pixelHeight, dc, button.pixelX, button.pixelY, SRCCOPY);
    ReleaseDC(window, dc);
    const int split = kPictureHeight + 4;
    EXPECT_GT(canvas.CountColor(0, 0, canvas.width(), split, c.picture), 40) << "the picture at the top";
    EXPECT_EQ(canvas.CountColor(0, split, canvas.width(), canvas.height(), c.picture), 0);
    EXPECT_GT(canvas.CountColor(0, split, canvas.width(), canvas.height(), RGB(0, 0, 0)), 60)
        << "the caption below it";
  }
  ClickItem(Settings(), ResolveFieldRef(Settings(), "P00"));
  PumpMessages();
  EXPECT_FALSE(SettingsOpen());
  EXPECT_TRUE(IsWindowEnabled(ListWindow()));
}

// The key bar's "~" (command 126) prints the sheets' own lists (screens 91
// and 92) as the menu's entry does; other lists ignore it.
TEST_P(ListPrint, TheSheetsOwnListsPrintFromTheirKeyBar) {
  struct Case {
    const char* number;
    bool opens;
  };
  for (const Case& c : {Case{"61", false}, Case{"91", true}, Case{"92", true}}) {
    SCOPED_TRACE(c.number);
    std::string text = ListScreenText(keyKind_, "Ｎ");
    const std::string number = std::string("SCRNO = ") + c.number;
    ASSERT_TRUE(ChangeScreenText(&text, {{"SCRNO = 61", number.c_str()}}));
    ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1);
    ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
    ClickCell("NAME", 1);
    PostMessageA(ListWindow(), kMsgScreenCommand, kPrintKey, 0);
    PumpMessages();
    EXPECT_EQ(SettingsOpen(), c.opens);
    if (SettingsOpen()) {
      EXPECT_EQ(ShownText(Settings(), "SNO"), "0001");
      EXPECT_EQ(ShownText(Settings(), "ENO"), "0023");
      PressInSettings(VK_ESCAPE);
    }
    EXPECT_TRUE(IsWindowEnabled(ListWindow()));
    CloseListHolding({}, true);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A column of images (edit BMAP) prints each row's image where the file
// name would stand: the name is not printed, the image's ink is.
TEST_P(ListPrint, AnImageColumnPrintsTheImageItsRowNames) {
  const std::string why = PrintingUnavailable();
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
  ASSERT_TRUE(WriteBmpRgb("LSTIMG.BMP", 120, 24, std::vector<std::uint8_t>(120 * 24 * 3, 0)));
  std::string text = ListScreenText(keyKind_, "Ｎ");
  ASSERT_TRUE(ChangeScreenText(&text, {{"FLDTITLE = 備考\nFLDLST = ○\nFLDTYPE = 半角\n",
                                        "FLDTITLE = 備考\nFLDLST = ○\nFLDTYPE = 半角\nFLDEDT = BMAP\n"}}));
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1);
  ASSERT_EQ(SetNotes("LSTIMG.BMP"), 0);
  ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
  OpenPrintSettings();
  TypeIntoSettings("LINE", "10");
  const PdfText printed = Print("image_column", false);
  ASSERT_EQ(CodesByPage(printed).size(), 3u);
  EXPECT_EQ(CodesByPage(printed)[0], Codes(1, 10));
  for (const PdfTextRun& run : printed.runs) EXPECT_EQ(run.text.find("LSTIMG"), std::string::npos) << run.text;
  // The same page with the images and with no names in the column.
  const std::vector<PdfPage> withImages = PrintPages("image_column_inked");
  PressInSettings(VK_ESCAPE);
  CloseListHolding({}, true);
  ASSERT_EQ(SetNotes(""), 0);
  ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
  OpenPrintSettings();
  TypeIntoSettings("LINE", "10");
  const std::vector<PdfPage> without = PrintPages("image_column_empty");
  ASSERT_FALSE(withImages.empty());
  ASSERT_FALSE(without.empty());
  const int inkWith = withImages[0].InkInMm(0, 0, 210, 297, 100);
  const int inkWithout = without[0].InkInMm(0, 0, 210, 297, 100);
  EXPECT_GT(inkWith, inkWithout + 10 * 200) << "ten rows of a black picture";
  PressInSettings(VK_ESCAPE);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
  DeleteFileA("LSTIMG.BMP");
}

// A check column prints "●" for 2 and "×" for anything but 1 and 2; for 1
// it prints "○" when its check style (its decimals) is 3, else "●". A
// column of ranks prints its numbers right-aligned, 9999 as "－".
TEST_P(ListPrint, CheckColumnsPrintTheirStyleAndRanksTheirMarks) {
  const std::string why = PrintingUnavailable();
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
  ASSERT_EQ(ExecOnList("update T_LST set NOTE='1' where CODE='0001'"), 0);
  ASSERT_EQ(ExecOnList("update T_LST set NOTE='2', QTY=9999 where CODE='0002'"), 0);
  ASSERT_EQ(ExecOnList("update T_LST set NOTE='0' where CODE='0003'"), 0);
  struct Case {
    const char* style;
    std::vector<std::string> marks;  // of rows 0001 to 0003, and the rank of 0002
  };
  const Case cases[] = {
      {"3", {"○", "－", "●", "×"}},
      {"0", {"●", "－", "●", "×"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::string text = ListScreenText(keyKind_, "Ｎ");
    const std::string check = std::string("FLDTITLE = 備考\nFLDLST = ○\nFLDTYPE = ﾁｪｯｸ\nFLDDEC = ") + c.style + "\n";
    ASSERT_TRUE(ChangeScreenText(&text, {{"FLDTITLE = 備考\nFLDLST = ○\nFLDTYPE = 半角\n", check.c_str()},
                                         {"FLDTITLE = 数量\nFLDLST = ○\nFLDTYPE = 数字\n",
                                          "FLDTITLE = 数量\nFLDLST = ○\nFLDTYPE = 順位\n"}}));
    ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1);
    ASSERT_EQ(OpenList(), 0) << testing::PrintToString(BoxTexts());
    OpenPrintSettings();
    TypeIntoSettings("LINE", "3");
    TypeIntoSettings("ENO", "0003");
    const PdfText printed = Print((std::string("check_style_") + c.style).c_str(), false);
    std::vector<std::string> marks;
    for (const PdfTextRun& run : printed.runs) {
      const size_t first = run.text.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const std::string cell = run.text.substr(first, run.text.find_last_not_of(' ') - first + 1);
      if (cell == "○" || cell == "●" || cell == "×" || cell == "－") marks.push_back(cell);
    }
    EXPECT_EQ(marks, c.marks);
    PressInSettings(VK_ESCAPE);
    CloseListHolding({}, true);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Databases, ListPrint, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
