// The four message boxes every subsystem reports through, and the
// workbench's own. The screens draw straight onto their windows, so all but
// AskYesNoNoRedraw and ShowWorkbenchMessage repaint the active window after
// the box has gone.
#include "foundation/msgbox.h"

#include <cstdarg>
#include <utility>

#include "foundation/bounded_format.h"
#include "foundation/test_hooks.h"

namespace {

constexpr UINT kInfoFlags = MB_TOPMOST | MB_ICONINFORMATION;
constexpr UINT kErrorFlags = MB_TOPMOST | MB_ICONERROR;
constexpr UINT kQuestionFlags = MB_TOPMOST | MB_ICONQUESTION | MB_YESNO;
constexpr UINT kCancelQuestionFlags = MB_TOPMOST | MB_ICONQUESTION | MB_YESNOCANCEL;

char g_messageText[kMessageTextSize];
std::string g_messageNote;
char g_workbenchText[kMessageTextSize];
HWND g_workbenchWindow = nullptr;

int RepaintNow(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  return UpdateWindow(window) ? 1 : 0;
}

int ShowFormatted(const char* caption, UINT flags, const char* format, va_list args) {
  HWND owner = GetActiveWindow();
  FormatTextBoundedV(g_messageText, sizeof g_messageText, format, args);
  if (!g_messageNote.empty() && (flags & MB_TYPEMASK) == MB_OK) {
    const std::string text = g_messageText + g_messageNote;
    FormatTextBounded(g_messageText, sizeof g_messageText, "%s", text.c_str());
  }
  return ShowMessageBox(owner, g_messageText, caption, flags);
}

// A question whose box leaves the active window repainted.
int AskAndRepaint(const char* caption, UINT flags, const char* format, va_list args) {
  const int answer = ShowFormatted(caption, flags, format, args);
  RepaintNow(GetActiveWindow());
  return answer;
}

// The labels the next box's buttons take, set from a CBT hook as the box
// is activated: a message box has no other way to name its buttons.
struct Relabel {
  HHOOK hook = nullptr;
  const AnswerLabels* labels = nullptr;
};
Relabel g_relabel;

LRESULT CALLBACK RelabelOnActivate(int code, WPARAM wParam, LPARAM lParam) {
  const HWND box = reinterpret_cast<HWND>(wParam);
  // The box is the window activated with the question's buttons.
  if (code == HCBT_ACTIVATE && g_relabel.labels && GetDlgItem(box, IDYES) && GetDlgItem(box, IDCANCEL)) {
    SetDlgItemTextA(box, IDYES, g_relabel.labels->yes);
    SetDlgItemTextA(box, IDNO, g_relabel.labels->no);
    SetDlgItemTextA(box, IDCANCEL, g_relabel.labels->cancel);
    g_relabel.labels = nullptr;
  }
  return CallNextHookEx(g_relabel.hook, code, wParam, lParam);
}

}  // namespace

int ShowInfoMessage(const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ShowFormatted(caption, kInfoFlags, format, args);
  va_end(args);
  return RepaintNow(GetActiveWindow());
}

void ShowErrorMessage(const char* caption, const char* format, ...) {
  MessageBeep(MB_ICONHAND);
  va_list args;
  va_start(args, format);
  ShowFormatted(caption, kErrorFlags, format, args);
  va_end(args);
  RepaintNow(GetActiveWindow());
}

int AskYesNo(const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = AskAndRepaint(caption, kQuestionFlags, format, args);
  va_end(args);
  return answer;
}

int AskYesNoCancel(const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = AskAndRepaint(caption, kCancelQuestionFlags, format, args);
  va_end(args);
  return answer;
}

int AskYesNoNoRedraw(const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = ShowFormatted(caption, kQuestionFlags, format, args);
  va_end(args);
  return answer;
}

int AskOneOfTwo(const char* caption, const AnswerLabels& labels, const char* format, ...) {
  g_relabel.labels = &labels;
  g_relabel.hook = SetWindowsHookExA(WH_CBT, RelabelOnActivate, nullptr, GetCurrentThreadId());
  va_list args;
  va_start(args, format);
  // Enter takes no answer: the refusal is the default.
  const int answer = AskAndRepaint(caption, kCancelQuestionFlags | MB_DEFBUTTON3, format, args);
  va_end(args);
  if (g_relabel.hook) UnhookWindowsHookEx(g_relabel.hook);
  g_relabel = {};
  return answer;
}

MessageNote::MessageNote(std::string note) { g_messageNote = std::move(note); }

MessageNote::~MessageNote() { g_messageNote.clear(); }

void SetWorkbenchWindow(HWND workbench) {
  g_workbenchWindow = workbench;
}

int ShowWorkbenchMessage(const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatTextBoundedV(g_workbenchText, sizeof g_workbenchText, format, args);
  va_end(args);
  return ShowMessageBox(g_workbenchWindow, g_workbenchText, caption, kInfoFlags);
}
