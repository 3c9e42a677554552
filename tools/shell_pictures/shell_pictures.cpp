// Starts the program in its folder as the user would, with the sample
// survey chosen, and walks the road of a survey as an operator does: the
// menu, the sheet settings, the sheet on the design workbench, the survey
// items, the workbench after reading the sample's sheets from its feeder,
// the list of the records read, the tally menu and the print settings of a
// simple tally with its preview; then the other screens of the shell (the
// database choice, the login for the file and for the server database,
// data clearing, the survey items as the tally menu changes them). What
// the display shows of each window is saved as a PNG, for a person to
// look at and for the operating manual.
//
// The program folder is written to (the sample, its feeder, the settings
// database): shell_pictures.sh runs the tool in a folder of its own.
// Usage: shell_pictures <output folder>
// Exit code 0 when every picture was saved.
#include <windows.h>

#include <cstdio>
#include <string>

#include "designer/designer.h"
#include "foundation/db.h"
#include "foundation/test_hooks.h"
#include "program/program.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/support/window_picture.h"
#include "tools/sample_survey/sample_survey.h"

namespace {

std::string g_out;
int g_missing = 0;  // pictures that could not be saved

// Nobody is there to press a button: messages go to the console.
int PrintMessageBox(const MessageBoxCall& call, void*) {
  std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
  return IDYES;
}

// Saves the window as "<name>.png"; a window that is not shown is a
// picture missing. The caret of the focused field is hidden: the picture
// would show it or not as its blinking stood.
void Save(HWND window, const char* name) {
  HideCaret(nullptr);
  if (!window || !IsWindowVisible(window) || !SaveWindowPicture(window, g_out + "\\" + name + ".png")) {
    std::fprintf(stderr, "no picture %s: its window is not shown\n", name);
    ++g_missing;
  }
}

// Closes what a screen window shows (as its Esc does) and runs the messages.
void Close(const char* className) {
  if (const HWND window = FindWindowA(className, nullptr)) SendMessageA(window, kMsgCloseWindow, 0, 0);
  RunDisplayMessages();
}

// The slot showing the screen of `code`, or -1.
int SlotOfCode(const char* code) {
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state != kFreeSlotState && Slot(s).screenCode == code) return s;
  }
  return -1;
}

int SlotOfWindow(HWND window) {
  for (int s = 0; window && s < kWindowSlotCount; ++s) {
    if (Slot(s).state != kFreeSlotState && Slot(s).window == window) return s;
  }
  return -1;
}

// Presses the left button on the middle of an item of a slot's screen and
// lets it go, as the operator's mouse does. False without the item.
bool Press(int slot, const char* name) {
  const int item = slot < 0 ? -1 : ResolveFieldRef(slot, name);
  if (item < 0) {
    std::fprintf(stderr, "no item %s to press\n", name);
    return false;
  }
  const ScreenItem& it = Item(item);
  const LPARAM at = MAKELPARAM(it.pixelX + it.pixelWidth / 2 - Slot(slot).scrollX,
                               it.pixelY + it.pixelHeight / 2 - Slot(slot).scrollY);
  PostMessageA(Slot(slot).window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(Slot(slot).window, WM_LBUTTONUP, 0, at);
  RunDisplayMessages();
  return true;
}

bool Press(HWND window, const char* name) { return Press(SlotOfWindow(window), name); }

// A menu command, as its button sends it.
void Command(int code) {
  SendMessageA(g_program.mainWindow, kMsgScreenCommand, code, 0);
  RunDisplayMessages();
}

// The road of the sample survey, from its design to its tally.
void WalkTheSurvey() {
  Command(kCmdSheetSettings);
  Save(FindWindowA("OcrSet", nullptr), "sheet-settings");
  Close("OcrSet");
  if (IsWindowVisible(FindWindowA("OcrSet", nullptr))) {
    std::fprintf(stderr, "the sheet settings refused to close\n");
    ++g_missing;
  }

  Command(kCmdDesign);
  const HWND bench = FindWindowA("KQE_READ", nullptr);
  Save(bench, "design");
  if (bench) Press(bench, "PRJESC");

  Command(kCmdSurveyItems);
  Save(FindWindowA("Lst", nullptr), "survey-items");
  Close("Lst");

  // The sheets in the feeder read from the workbench with the reading
  // dialog's values as they stand.
  Command(kCmdOperation);
  const HWND reading = FindWindowA("KQE_READ", nullptr);
  Save(reading, "workbench");
  if (reading && Press(reading, "OCRREAD") && Press(FindWindowA("Def", nullptr), "DEF01")) {
    Save(reading, "workbench-read");
    // The list of the records read, through the window of the sheet's
    // entry screens.
    if (Press(reading, "LISTINP")) {
      Save(FindWindowA("ScrSet", nullptr), "entry-screens");
      if (Press(FindWindowA("ScrSet", nullptr), "SCRDISP")) Save(FindWindowA("Lst", nullptr), "list");
      Close("Lst");
      Close("ScrSet");
    }
  }
  if (reading) Press(reading, "PRJESC");

  Command(kCmdTally);
  const int menu = SlotOfCode("SPRN-MENU");
  if (menu < 0) {
    Save(nullptr, "tally-menu");
    return;
  }
  Save(Slot(menu).window, "tally-menu");
  if (Press(menu, "SIMPLE")) {
    Save(FindWindowA("Prn", nullptr), "tally-settings");
    Close("Prn");
  }
  Press(menu, "QUIT");
}

// The shell's other windows.
void ShowTheShell() {
  RunMenuCommand(kCmdServerChoice);
  RunDisplayMessages();
  Save(FindWindowA("Sup", nullptr), "server-choice");
  Close("Sup");

  const OutputSettings chosen = g_output;
  for (const int kind : {kDbKindFile, kDbKindServer}) {
    g_output.dbKind = kind;
    OpenLoginWindow(0);
    RunDisplayMessages();
    Save(FindWindowA("Pas", nullptr), kind == kDbKindFile ? "login-file" : "login-server");
    Close("Pas");
  }
  g_output = chosen;
  OpenDataClearWindow(kDataClearScreen);
  RunDisplayMessages();
  Save(FindWindowA("Clr", nullptr), "data-clearing");
  Close("Clr");

  // The questions as the tally menu changes them.
  if (OpenScreen("", kScreenDatabase, "KOMK-CHG", -1, -1, "") == 0) {
    RunDisplayMessages();
    Save(FindWindowA("Lst", nullptr), "survey-items-change");
    Close("Lst");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shell_pictures <output folder>\n");
    return 2;
  }
  g_out = argv[1];
  CreateDirectoryA(g_out.c_str(), nullptr);
  SetMessageBoxHook(PrintMessageBox, nullptr);
  // The mouse kept off the windows: a field under it would show its hover
  // tip over the picture.
  SetCursorPos(0, 0);
  std::string why;
  if (MakeSampleSurveyInProgramFolder(&why) < 0) {
    std::fprintf(stderr, "the sample survey was not made: %s\n", why.c_str());
    return 1;
  }
  if (StartProgram(GetModuleHandleA(nullptr), nullptr, "") != StartOutcome::kMenuOpen) {
    std::fprintf(stderr, "the menu did not open\n");
    return 1;
  }
  RunDisplayMessages();
  Save(g_program.mainWindow, "menu");
  WalkTheSurvey();
  ShowTheShell();

  SendMessageA(g_program.mainWindow, kMsgCloseWindow, 0, 0);
  RunDisplayMessages();
  EndProgram();
  return g_missing == 0 ? 0 : 1;
}
