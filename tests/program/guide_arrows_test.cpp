// The menu's red guide arrow, as a new user meets it: a command that finds
// a setting missing says which, and the arrow beside the icon that mends it
// points at that icon; once nothing is missing any more the arrow is gone,
// with nothing of it left on the display.
#include <windows.h>
#include <commdlg.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/program.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/program/program_fixture.h"
#include "tests/support/hook_recorder.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/window_picture.h"

namespace {

using testing::ElementsAre;

// The red of the arrow, told from the menu's other colours.
bool IsArrowRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80; }

// Where the menu shows red, in its client area; empty when nowhere.
struct RedArea {
  RECT box{0, 0, 0, 0};
  int pixels = 0;
  int tallestColumn = -1;  // the column with the most red
};

class GuideArrows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SetSheetDesigner(true);
  }

  // An item of the menu as the display shows it.
  static RECT ShownRect(const char* name) {
    const ScreenItem& item = Item(ResolveFieldRef(g_mainWindow.slot, name));
    const int x = item.pixelX - Slot(g_mainWindow.slot).scrollX, y = item.pixelY - Slot(g_mainWindow.slot).scrollY;
    return RECT{x, y, x + item.pixelWidth, y + item.pixelHeight};
  }

  // The red the menu shows outside its icons (the exit door and the pencil
  // have red of their own): drawn anew whole, or as the display shows it
  // after the program's own repaints.
  enum class Drawn { kAnew, kAsShown };
  static RedArea ShownRed(Drawn drawn = Drawn::kAnew) {
    const HWND menu = g_program.mainWindow;
    if (drawn == Drawn::kAnew) RedrawWindow(menu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    UpdateWindow(menu);
    RunDisplayMessages();
    RECT client;
    GetClientRect(menu, &client);
    MemoryCanvas shown(client.right, client.bottom);
    const HDC dc = GetDC(menu);
    BitBlt(shown.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(menu, dc);
    std::vector<RECT> icons;
    const WindowSlot& menuSlot = Slot(g_mainWindow.slot);
    for (int i = menuSlot.firstItem; i <= menuSlot.lastItem; ++i) {
      if (Item(i).itemClass == kItemClassIcon) icons.push_back(ShownRect(Item(i).name.c_str()));
    }
    const auto onIcon = [&icons](int x, int y) {
      const POINT at{x, y};
      return std::any_of(icons.begin(), icons.end(), [&at](const RECT& r) { return PtInRect(&r, at) != FALSE; });
    };
    RedArea red;
    int tallest = 0;
    for (int x = 0; x < client.right; ++x) {
      int column = 0;
      for (int y = 0; y < client.bottom; ++y) {
        if (!IsArrowRed(shown.Pixel(x, y)) || onIcon(x, y)) continue;
        ++column;
        if (red.pixels++ == 0) red.box = RECT{x, y, x + 1, y + 1};
        red.box.left = std::min<LONG>(red.box.left, x);
        red.box.top = std::min<LONG>(red.box.top, y);
        red.box.right = std::max<LONG>(red.box.right, x + 1);
        red.box.bottom = std::max<LONG>(red.box.bottom, y + 1);
      }
      if (column > tallest) {
        tallest = column;
        red.tallestColumn = x;
      }
    }
    return red;
  }

  // The arrow stands just left of the icon, within its height, and points
  // right at it: its head, the most red, on the icon's side.
  static void ExpectArrowAt(const char* icon) {
    SCOPED_TRACE(icon);
    const RedArea red = ShownRed();
    const RECT target = ShownRect(icon);
    ASSERT_GT(red.pixels, 0) << "no arrow shown";
    EXPECT_LE(red.box.right, target.left) << "the arrow stands left of the icon";
    EXPECT_LT(target.left - red.box.right, 16) << "beside it";
    const int middle = (red.box.top + red.box.bottom) / 2;
    EXPECT_TRUE(middle >= target.top && middle < target.bottom) << middle << " beside " << target.top << "-"
                                                                << target.bottom;
    EXPECT_GT(red.tallestColumn, (red.box.left + red.box.right) / 2) << "its head towards the icon";
    EXPECT_LT(red.box.right - red.box.left, 40) << "one arrow";
  }

  // The user picks `file` in the menu's file choice.
  void ChooseDefinitionAs(const std::string& file) {
    ModalDialogRecorder dialogs([&file](const ModalDialogCall& call) -> INT_PTR {
      auto* ofn = static_cast<OPENFILENAMEA*>(call.data);
      lstrcpynA(ofn->lpstrFile, file.c_str(), static_cast<int>(ofn->nMaxFile));
      return 1;
    });
    ClickItem(g_program.mainWindow, "TEIGI");
  }

  // A field of the sheet settings, opened from the menu's button, typed
  // over as a user does ("" empties it) and stored by Esc.
  void SetInSettings(const char* name, const std::string& text) {
    ClickItem(g_program.mainWindow, "SHEETSET");
    ASSERT_GE(SlotOfNumber(13), 0) << testing::PrintToString(Boxes());
    const HWND settings = Slot(SlotOfNumber(13)).window;
    ClickOn(settings, CentreOf(SlotOfWindow(settings), name));
    PostMessageA(GetFocus(), EM_SETSEL, 0, -1);
    if (text.empty()) PressKeyInFocus(VK_BACK);
    TypeInFocus(text);
    PressKeyInFocus(VK_ESCAPE);
    ASSERT_LT(SlotOfNumber(13), 0) << testing::PrintToString(Boxes());
  }
};

// A fresh installation: the design asks for a definition, the arrow shows
// the file choice's icon; a new definition chosen, the arrow is gone. Its
// output table left blank in the sheet settings, the design names it and
// the arrow shows the settings' icon; the table named, the arrow is gone.
TEST_F(GuideArrows, PointAtTheIconThatMendsWhatIsMissingAndGoOnceItIsThere) {
  ASSERT_EQ(Start(), StartOutcome::kMenuOpen) << testing::PrintToString(Boxes());
  EXPECT_EQ(ShownRed().pixels, 0) << "no arrow on a fresh start";
  ClickItem(g_program.mainWindow, "DESIGN");
  EXPECT_THAT(Boxes(), ElementsAre("処理を行う｢フォーマット定義ファイル｣が選択されていません。\n"
                                   "赤矢印が示すアイコンを押して、ファイルを選択してください。"));
  ExpectArrowAt("TEIGII");
  SavePictureOnRequest(g_program.mainWindow, "menu_arrow_definition");
  ChooseDefinitionAs(folder() + "\\teigi\\NEW.mdb");
  EXPECT_EQ(ShownRed(Drawn::kAsShown).pixels, 0) << "chosen: no piece of the arrow left";
  EXPECT_EQ(ShownRed().pixels, 0) << "chosen: no arrow";

  SetInSettings("テーブル", "");
  ForgetBoxes();
  ClickItem(g_program.mainWindow, "DESIGN");
  EXPECT_THAT(Boxes(), ElementsAre("赤矢印が示すアイコンを押して、読み取りを行うシートに関する定義 "
                                   "(「出力テーブル名」の設定) を行ってください。"));
  ExpectArrowAt("SHEETSETI");
  SavePictureOnRequest(g_program.mainWindow, "menu_arrow_settings");

  SetInSettings("テーブル", "KAITO");
  EXPECT_EQ(ShownRed(Drawn::kAsShown).pixels, 0) << "the table named: no piece of the arrow left";
  EXPECT_EQ(ShownRed().pixels, 0) << "the table named: no arrow";
  SavePictureOnRequest(g_program.mainWindow, "menu_arrow_gone");
}

// On a database server the sheet names the database its answers go to:
// without it the message names that field, and the arrow shows the
// settings' icon until the database is named there.
TEST_F(GuideArrows, NameTheServersDatabaseWhenItIsBlank) {
  WriteInstallationFile("server.dat", "2,dbhost:5432\r\n");
  ASSERT_EQ(Start(), StartOutcome::kMenuOpen) << testing::PrintToString(Boxes());
  ChooseSample();
  ForgetBoxes();
  ClickItem(g_program.mainWindow, "READ");
  EXPECT_THAT(Boxes(), ElementsAre("赤矢印が示すアイコンを押して、読み取りを行うシートに関する定義 "
                                   "(「出力データベース名」の設定) を行ってください。"));
  ExpectArrowAt("SHEETSETI");
  SetInSettings("データベース", "answers");
  EXPECT_EQ(ShownRed(Drawn::kAsShown).pixels, 0) << "the database named: no piece of the arrow left";
  EXPECT_EQ(ShownRed().pixels, 0) << "the database named: no arrow";
}

}  // namespace
