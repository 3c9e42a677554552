// The program's windows on a display without a window manager, as a kiosk
// or a plain X session runs it: each window the display shows as the
// window drew it, and the clicks and keys a person gives on the display
// reach it; the login typed into on the file database and on the
// PostgreSQL server. The test's program runs on a desktop of its own that
// has no size: Wine then makes every top-level window a window of the X
// display itself (the other tests' windows live inside one virtual desktop
// window), and the clicks and keys come from the X server
// (tests/support/display_input.h).
#include <windows.h>

#include <cstdio>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/db.h"
#include "program/program.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/program/survey_walk.h"
#include "tests/support/display_input.h"
#include "tests/support/process_start.h"

namespace {

constexpr char kOwnDesktop[] = "sheetdesk-bare";

// Whether the test's program runs on its own desktop.
bool OnOwnDesktop() {
  char name[64] = "";
  GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof name, nullptr);
  return lstrcmpiA(name, kOwnDesktop) == 0;
}

// A window drawn on the display as it drew itself, but for a caret or a
// cursor.
constexpr double kShownAsDrawn = 0.98;

class BareDisplay : public SurveyWalk {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OnOwnDesktop()) << "the test's windows are not the display's own";
    StartWalk("bare_display");
  }

  // The window on the display as it drew itself, and its picture.
  void ExpectShownAsDrawn(HWND window, const char* step) {
    ASSERT_TRUE(IsWindowVisible(window)) << step << testing::PrintToString(Boxes());
    EXPECT_GT(ShareShownAsDrawn(window), kShownAsDrawn) << step;
    Picture(window, step);
  }

  // A click on the display at the middle of an item of a window's screen.
  void ClickOnItem(HWND window, const char* name) {
    const int slot = SlotOfWindow(window);
    ASSERT_GE(slot, 0) << name;
    ASSERT_TRUE(ClickOnDisplay(window, CentreOf(slot, name))) << name;
  }
};

TEST_P(BareDisplay, TheLoginIsTypedIntoAndTheWorkbenchOpens) {
  // The file database asks for its password too.
  SampleDefinition sheet;
  sheet.passwordSetting = 2;
  ChooseSampleOfTheRun(sheet);
  CreateDirectoryA((folder() + "\\data").c_str(), nullptr);
  ForgetBoxes();
  ExpectShownAsDrawn(g_program.mainWindow, "menu");
  ClickOnItem(g_program.mainWindow, "READI");  // シート読取
  const HWND login = FindWindowA("Pas", nullptr);
  ExpectShownAsDrawn(login, "login");
  if (HasFatalFailure()) return;
  if (server()) {
    ClickOnItem(login, "ログイン名");
    ASSERT_TRUE(PlayOnDisplay({"text:" + server_.user}));
  }
  ClickOnItem(login, "パスワード");
  ASSERT_TRUE(PlayOnDisplay({"text:" + (server() ? server_.password : std::string("pw")), "key:Return"}));
  EXPECT_FALSE(IsWindowVisible(login));
  EXPECT_EQ(g_program.loginName, server() ? server_.user : "");
  EXPECT_THAT(Boxes(), testing::IsEmpty());
  ExpectShownAsDrawn(FindWindowA("KQE_READ", nullptr), "workbench");
}

INSTANTIATE_TEST_SUITE_P(Databases, BareDisplay, testing::Values(kDbKindFile, kDbKindServer), KindName);

// The windows the menu and the workbench open, each opened by a click on
// the display, shown as it drew itself, and closed by a click or by the
// Esc key on the display; the menu again when they are gone.
class BareDisplayWindows : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OnOwnDesktop()) << "the test's windows are not the display's own";
    ASSERT_EQ(Start(), StartOutcome::kMenuOpen) << testing::PrintToString(Boxes());
    // A sample with a question and an answer, whose database asks for its
    // password: the survey items and the tallies open on it, the data
    // clearing and the tallies after the login.
    CreateDirectoryA((folder() + "\\data").c_str(), nullptr);
    SampleDefinition sample;
    sample.passwordSetting = 2;
    MakeAnsweredSample(sample);
    ForgetBoxes();
  }

  // The window of the class that a click on a button of `from` opens (after
  // the login, typed on the display, when it asks), shown as it drew
  // itself; null (the test failed) when none opened.
  HWND OpenByClick(HWND from, const char* button, const char* windowClass) {
    const int slot = SlotOfWindow(from);
    EXPECT_GE(slot, 0) << button;
    if (slot < 0 || !ClickOnDisplay(from, CentreOf(slot, button))) return nullptr;
    const HWND login = FindWindowA("Pas", nullptr);
    if (IsWindowVisible(login)) {
      EXPECT_GT(ShareShownAsDrawn(login), kShownAsDrawn) << "the login";
      const int fields = SlotOfWindow(login);
      if (fields < 0 || !ClickOnDisplay(login, CentreOf(fields, "パスワード")) ||
          !PlayOnDisplay({"text:pw", "key:Return"})) {
        return nullptr;
      }
      EXPECT_FALSE(IsWindowVisible(login)) << "logged in";
    }
    const HWND opened = windowClass[0] == '@' ? WindowOfScreen(windowClass + 1) : FindWindowA(windowClass, nullptr);
    EXPECT_TRUE(opened && IsWindowVisible(opened)) << button << " opens " << windowClass
                                                   << testing::PrintToString(Boxes());
    if (!opened || !IsWindowVisible(opened)) return nullptr;
    EXPECT_GT(ShareShownAsDrawn(opened), kShownAsDrawn) << windowClass;
    SavePictureOnRequest(opened, windowClass[0] == '@' ? windowClass + 1 : windowClass);
    return opened;
  }

  // Closed by a click on its button, or with `button` null by Esc.
  void Close(HWND window, const char* button) {
    if (button) {
      const int slot = SlotOfWindow(window);
      ASSERT_GE(slot, 0) << button;
      ASSERT_TRUE(ClickOnDisplay(window, CentreOf(slot, button))) << button;
    } else {
      ASSERT_TRUE(PlayOnDisplay({"key:Escape"}));
    }
    EXPECT_FALSE(IsWindowVisible(window)) << (button ? button : "Esc");
  }

  static HWND WindowOfScreen(const char* code) {
    const int slot = SlotOfCode(code);
    return slot >= 0 ? Slot(slot).window : nullptr;
  }
};

TEST_F(BareDisplayWindows, EachWindowIsDrawnAndTakesClicksAndKeys) {
  const HWND menu = g_program.mainWindow;
  EXPECT_GT(ShareShownAsDrawn(menu), kShownAsDrawn) << "the menu";
  struct Case {
    const char* button;       // of the menu
    const char* windowClass;  // "@" and a screen code: the window of that screen
    const char* close;        // its button, or null for Esc
  };
  const Case fromMenu[] = {
      {"SERVER", "Sup", "SETQUIT"},
      {"SHEETSET", "OcrSet", nullptr},
      {"KOMOKU", "@KOMK-INP2", nullptr},
      {"CLEAR", "Clr", "SCRQUIT"},
  };
  for (const Case& c : fromMenu) {
    SCOPED_TRACE(c.button);
    if (const HWND window = OpenByClick(menu, c.button, c.windowClass)) Close(window, c.close);
    EXPECT_TRUE(IsWindowEnabled(menu));
  }

  // The tally menu and a tally's print settings.
  const HWND tallies = OpenByClick(menu, "TALLY", "@SPRN-MENU");
  ASSERT_TRUE(tallies);
  if (const HWND settings = OpenByClick(tallies, "SIMPLE", "Prn")) Close(settings, "P00");
  Close(tallies, "QUIT");

  // The workbench with its canvas, of a sheet read from a feeder whose key
  // is a field of the sheet, and what its buttons open.
  SampleDefinition sheet;
  sheet.name = "BENCH";
  sheet.keyOnSheet = true;
  ChooseSample(sheet);
  const int paper = db_alloc_slot(DefinitionFolder().c_str(), "BENCH", "MUPA_PAP", kDbKindFile);
  ASSERT_GT(paper, 0);
  EXPECT_EQ(db_exec(paper, "update MUPA_PAP set 予備１=2"), 0);
  db_disconnect(paper);
  const HWND bench = OpenByClick(menu, "READ", "KQE_READ");
  ASSERT_TRUE(bench);
  const Case fromBench[] = {
      {"PRINT", "PrnSheet", "DEF00"},
      {"OCRREAD", "Def", "DEF00"},
      {"DATCLR", "Clr", "SCRQUIT"},
  };
  for (const Case& c : fromBench) {
    SCOPED_TRACE(c.button);
    if (const HWND window = OpenByClick(bench, c.button, c.windowClass)) Close(window, c.close);
    EXPECT_TRUE(IsWindowEnabled(bench));
  }
  Close(bench, "PRJESC");
  EXPECT_GT(ShareShownAsDrawn(menu), kShownAsDrawn) << "the menu again";
  EXPECT_THAT(Boxes(), testing::IsEmpty());
}

// The program again, started on the desktop: Wine decides at a process's
// start whether its windows are the display's own.
int RunOnOwnDesktop() {
  CreateDesktopA(kOwnDesktop, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  std::string desktop = kOwnDesktop;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.lpDesktop = &desktop[0];
  PROCESS_INFORMATION process{};
  std::string commandLine = GetCommandLineA();
  if (!StartProcessRetrying(
          [&] {
            return CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                  &process);
          },
          commandLine)) {
    std::fprintf(stderr, "the tests cannot start on a desktop of their own\n");
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (!OnOwnDesktop()) return RunOnOwnDesktop();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
