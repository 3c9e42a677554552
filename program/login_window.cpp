// The login window "Pas": before a command on the output database runs, it
// asks for the password (file database) or the login name and password
// (server). Logging in stores the login, hands it to the database layer
// and, once the server has taken it, runs the waiting command; a login the
// server refuses keeps the window open. Cancelling stores nothing and runs
// nothing.
#include <windows.h>

#include <string>

#include "foundation/db.h"
#include "screen/screen.h"
#include "program/program.h"
#include "shell/shell.h"

namespace {

constexpr int kLoginCommand = 112;
constexpr int kCharSize = 8;
constexpr char kNameField[] = "ログイン名";
constexpr char kPasswordField[] = "パスワード";

struct LoginState {
  HWND window = nullptr;
  HWND previous = nullptr;   // disabled while the window is open
  int slot = -1;
  int pendingCommand = 0;
  int dbKind = kDbKindFile;  // of the output database at opening
  int lastCode = 0;
};
LoginState g_login;

bool AsksName() { return g_login.dbKind != kDbKindFile; }

int AddLoginItems() {
  if (AddScreenButton("取消", "PAS00", 2, 0, 0, kKeyEscape, kItemEnabled, "EXIT_L.BMP", "", "") < 0 ||
      AddScreenButton("ログイン", "PAS01", 8, 0, 0, kLoginCommand, kItemEnabled, "LOGIN_L.BMP", "", "") < 0) {
    return -1;
  }
  if (AsksName() && AddScreenItem(kNameField, kNameField, 13, 3, 0, 10, 30, kCharSize, 'X', 0, 0, 'I', 'L',
                                  kItemEnabled, 0, 1, 0, 0, "", "") < 0) {
    return -1;
  }
  return AddScreenItem(kPasswordField, kPasswordField, 13, AsksName() ? 4 : 3, 0, 10, 20, kCharSize, 'X', 0,
                       0, 'P', 'P', kItemEnabled, 0, 1, 0, 0, "", "") < 0
             ? -1
             : 0;
}

void ShowStoredLogin() {
  if (AsksName()) SetItemValueForCommand(g_login.slot, kNameField, g_program.loginName.c_str());
  SetItemValueForCommand(g_login.slot, kPasswordField, g_program.loginPassword.c_str());
}

void TakeLogin() {
  char text[64] = "";
  if (AsksName()) {
    GetItemRawValue(g_login.slot, kNameField, text);
    g_program.loginName = text;
  }
  text[0] = '\0';
  GetItemRawValue(g_login.slot, kPasswordField, text);
  g_program.loginPassword = text;
}

// Closes the window, the previous one enabled again.
void CloseLogin() {
  if (!IsValidSlot(g_login.slot)) return;
  const int slot = g_login.slot;
  g_login.slot = -1;
  if (g_login.previous) EnableWindow(g_login.previous, TRUE);
  CloseScreenWindow(slot, 1);
  if (g_login.previous) SendMessageA(g_login.previous, kMsgScreenClosed, slot, 0);
}

// Whether the server takes the login: a slot connected to the output
// database and let go. A refused login has been reported by the database
// layer (naming the login, an empty one as the user of this computer). A
// file database has no login to check: its driver takes any password.
bool ServerTakesLogin() {
  if (g_login.dbKind == kDbKindFile) return true;
  const int t = db_alloc_slot(g_output.folder.c_str(), g_output.database.c_str(), g_output.table.c_str(),
                              g_login.dbKind);
  if (t < 0) return false;
  db_disconnect(t);
  return true;
}

// After a refused login, the field at fault takes the focus: an empty
// name, else the password, emptied so that the one typed next is not
// appended to the one refused.
void FocusRefusedField() {
  char name[64] = "";
  if (AsksName()) GetItemRawValue(g_login.slot, kNameField, name);
  if (AsksName() && name[0] == '\0') {
    FocusField(kNameField);
    return;
  }
  SetItemValueForCommand(g_login.slot, kPasswordField, "");
  FocusField(kPasswordField);
}

// Hands the typed login to the database layer and, when the server takes
// it, closes the window and runs the waiting command. A login refused
// leaves the window open on the field at fault with the earlier login
// kept, so that nothing runs before a login that works.
void LogIn() {
  const std::string earlierName = g_program.loginName, earlierPassword = g_program.loginPassword;
  TakeLogin();
  SetDbLogin(g_program.loginName.c_str(), g_program.loginPassword.c_str());
  PrepareDbLogin();
  FinishDbLogin();
  if (!ServerTakesLogin()) {
    g_program.loginName = earlierName;
    g_program.loginPassword = earlierPassword;
    SetDbLogin(earlierName.c_str(), earlierPassword.c_str());
    g_login.lastCode = 0;
    if (IsValidSlot(g_login.slot) && SelectWindowSlot(g_login.slot) == 0) FocusRefusedField();
    return;
  }
  CloseLogin();
  RunCommandAfterLogin(g_login.pendingCommand);
}

void OnCommand(int code) {
  g_login.lastCode = code;
  const bool enterOnPassword = code == VK_RETURN && GetFieldLink("/CUR") == 'P';
  if (code == kKeyEscape) {
    CloseLogin();
  } else if (code == kLoginCommand || enterOnPassword) {
    LogIn();
  } else {
    ApplyPendingFocus();
  }
}

}  // namespace

// Not made maximized: Wine keeps a window made so maximized on the display
// whatever its style says later, and without a window manager such a
// window shown at its screen's size is never drawn and takes no click.
HWND RegisterLoginWindow() {
  g_login.window = CreateHiddenWindow({"Pas", LoginWindowProc, CS_HREDRAW | CS_VREDRAW,
                                       WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU});
  return g_login.window;
}

int OpenLoginWindow(int command) {
  g_login.pendingCommand = command;
  g_login.dbKind = g_output.dbKind;
  g_login.lastCode = 0;
  if (AddLoginItems() != 0) {
    DiscardBuildingItems();
    return 0;
  }
  OpenSideScreen(g_login.window, &g_login.previous, -2, -2, 222, AsksName() ? 200 : 170, kLoginScreen, 3,
                 "ログイン");
  return 0;
}

LRESULT CALLBACK LoginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScreenChildWndProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      if (PaintSlotWindow(window, g_login.slot)) return 0;
      break;
    case kMsgSlotOpened:
      g_login.slot = static_cast<int>(wParam);
      ShowStoredLogin();
      return 0;
    case kMsgScreenCommand:
      OnCommand(static_cast<int>(wParam));
      return 0;
    case WM_CLOSE:
      CloseLogin();
      return 0;
    case kMsgCloseWindow:
      if (g_login.lastCode != kKeyEscape && g_login.lastCode != 0) {
        LogIn();
      } else {
        CloseLogin();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
