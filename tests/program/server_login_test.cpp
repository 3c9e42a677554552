// The login a PostgreSQL server refuses, as a user meets it: the login
// window stays with the server's message and nothing of the command opens;
// the command runs once a login works. An empty login name, as the program
// has it after a restart, is refused the same way.
#include <windows.h>

#include <cstdlib>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/db.h"
#include "program/program.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/program/program_fixture.h"
#include "tests/program/survey_walk.h"
#include "tests/support/required_service.h"

namespace {

using testing::HasSubstr;

class ServerLogin : public SurveyWalk {
 protected:
  void SetUp() override {
    SurveyWalk::SetUp();
    if (HasFatalFailure()) return;
    const char* user = std::getenv("SHEETDESK_PG_CHECKED_LOGIN");
    const char* password = std::getenv("SHEETDESK_PG_CHECKED_PASSWORD");
    if (!user || !password) SKIP_WITHOUT_SERVICE("no login the server checks by its password");
    checkedUser_ = user;
    checkedPassword_ = password;
    StartWalk("server_login");
    if (HasFatalFailure() || IsSkipped()) return;
    // The answers table an earlier run left dropped under the server's
    // user; the program itself has no login yet.
    SetDbLogin(server_.user.c_str(), server_.password.c_str());
    ChooseSampleOfTheRun();
    ASSERT_THAT(Boxes(), testing::IsEmpty());
  }

  static HWND LoginWindow() { return FindWindowA("Pas", nullptr); }
  static bool Shown(const char* windowClass) {
    const HWND window = FindWindowA(windowClass, nullptr);
    return window && IsWindowVisible(window);
  }

  // Types over the login window's fields as a user does: a click in each,
  // its text selected and typed over, Enter in the password.
  void TypeLogin(const std::string& name, const std::string& password) {
    const int login = SlotOfNumber(kLoginScreen);
    ASSERT_GE(login, 0) << "the login window is open";
    for (const auto& [field, text] : {std::pair<const char*, const std::string&>{"ログイン名", name},
                                      std::pair<const char*, const std::string&>{"パスワード", password}}) {
      ClickOn(LoginWindow(), CentreOf(login, field));
      SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
      PressKeyInFocus(VK_DELETE);
      TypeInFocus(text);
    }
    PressKeyInFocus(VK_RETURN);
  }

  // The login refused: its message once, the window open on top of a
  // disabled menu, and the workbench not opened.
  void ExpectRefused(const std::string& named) {
    EXPECT_THAT(Boxes(), testing::ElementsAre(testing::AllOf(HasSubstr(named),
                                                             HasSubstr("またはパスワードが間違っているか"))));
    ForgetBoxes();
    EXPECT_TRUE(Shown("Pas")) << "the login window stays";
    EXPECT_FALSE(Shown("KQE_READ")) << "the workbench waits for a login that works";
    EXPECT_FALSE(IsWindowEnabled(g_program.mainWindow)) << "the menu waits";
  }

  // The field that has the focus after a refusal, and what its edit
  // control holds.
  void ExpectFocusOn(const char* field, const std::string& text) {
    const int login = SlotOfNumber(kLoginScreen);
    ASSERT_GE(login, 0);
    EXPECT_EQ(g_screen.currentItem, ResolveFieldRef(login, field)) << Item(g_screen.currentItem).name;
    EXPECT_EQ(GetFocus(), Slot(login).editControl);
    char typed[64] = "";
    GetWindowTextA(GetFocus(), typed, sizeof typed);
    EXPECT_EQ(typed, text);
  }

  void ExpectBenchOpened() {
    EXPECT_THAT(Boxes(), testing::IsEmpty());
    EXPECT_FALSE(Shown("Pas"));
    EXPECT_TRUE(Shown("KQE_READ")) << testing::PrintToString(OpenScreens());
  }

  std::string checkedUser_, checkedPassword_;
};

TEST_P(ServerLogin, ARefusedPasswordOpensNothingUntilTheRightOne) {
  Command(kCmdOperation);
  ASSERT_TRUE(Shown("Pas")) << testing::PrintToString(Boxes());
  TypeLogin(checkedUser_, checkedPassword_ + "x");
  ExpectRefused("ログイン名“" + checkedUser_ + "”");
  Picture(LoginWindow(), "01_refused_login");
  // The refused password is gone from its field, which has the focus: the
  // right one typed straight away, and Enter, opens the workbench.
  ExpectFocusOn("パスワード", "");
  TypeInFocus(checkedPassword_ + "x");
  PressKeyInFocus(VK_RETURN);
  ExpectRefused("ログイン名“" + checkedUser_ + "”");
  ExpectFocusOn("パスワード", "");
  TypeInFocus(checkedPassword_);
  PressKeyInFocus(VK_RETURN);
  ExpectBenchOpened();
}

TEST_P(ServerLogin, AnEmptyNameAfterARestartIsRefusedTooAndCancelRunsNothing) {
  Command(kCmdQuit);
  EndProgram();
  ASSERT_EQ(Start(), StartOutcome::kMenuOpen) << testing::PrintToString(Boxes());
  ASSERT_EQ(g_program.loginName, "") << "a restart forgets the login";
  Command(kCmdOperation);
  ASSERT_TRUE(Shown("Pas")) << testing::PrintToString(Boxes());
  TypeLogin("", checkedPassword_);
  ExpectRefused("ログイン名“”（空白：このパソコンのユーザー名");
  // The empty name has the focus; the password stays as typed.
  ExpectFocusOn("ログイン名", "");
  Picture(LoginWindow(), "02_refused_empty_name");
  // Cancelled now, nothing runs and the menu is back.
  PressKeyInFocus(VK_ESCAPE);
  EXPECT_FALSE(Shown("Pas"));
  EXPECT_FALSE(Shown("KQE_READ"));
  EXPECT_TRUE(IsWindowEnabled(g_program.mainWindow));
  EXPECT_EQ(g_program.loginName, "") << "the refused login is not kept";
  // Asked again, the login works.
  Command(kCmdOperation);
  TypeLogin(checkedUser_, checkedPassword_);
  ExpectBenchOpened();
}

INSTANTIATE_TEST_SUITE_P(Server, ServerLogin, testing::Values(kDbKindServer), KindName);

}  // namespace
