/*
 * Sets up and drives a Wine-hosted workbench for the reading tests: SetUp builds the main window,
 * the screen engine and the program's window classes, and TearDown closes whatever a test left
 * open before destroying them. Tests reach the screen through window slots: SlotOf maps a window
 * to its occupied slot, and ClickButton, Field and Type resolve item names within that slot.
 * UseDpi overwrites the program folder's USER.INI, and TearDown writes back the saved copy.
 * SavePicture captures a window as a PNG, only when SHEETDESK_PICTURES names a folder.
 */
#include "tests/reading/workbench_fixture.h"

#include <cstdint>

#include "designer/designer.h"
#include "designer/sheet_settings.h"
#include "foundation/files.h"
#include "reading/reading.h"
#include "reading/workbench.h"
#include "screen/screen.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_pictures.h"

void SavePicture(HWND window, const char* name) {
  char folder[MAX_PATH] = "";
  // Without a window or the SHEETDESK_PICTURES folder, nothing is captured or written.
  if (!window || GetEnvironmentVariableA("SHEETDESK_PICTURES", folder, MAX_PATH) == 0) return;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  // Five rounds of pumping and 100 ms sleeps give the repaint time to finish before the copy.
  for (int i = 0; i < 5; ++i) {
    PumpMessages();
    Sleep(100);
  }
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // The window's own surface: what it painted, frame included.
  const HDC screen = GetWindowDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  // Pixels go out row by row from the top, three bytes each, so a 4x2 window gives 24 bytes.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = GetPixel(memory, x, y);
      rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  WritePng(std::string(folder) + "\\" + name + ".png", width, height, rgb);
}

void WorkbenchFixture::SetUp() {
  ReadingDbTest::SetUp();
  main_ = CreateTestWindow("main");
  // The engine starts on the main window before TestMetrics replaces its metrics, and before the
  // windows below are registered under it.
  InitScreenEngine(main_);
  g_screen.metrics = TestMetrics();
  for (HWND (*make)(HWND) : {RegisterSheetWorkWindow, RegisterFrameViewWindow, RegisterImageViewWindow}) {
    windows_.push_back(make(main_));
  }
  windows_.push_back(RegisterReadRunWindow());
  windows_.push_back(RegisterMessgwndWindow());
  InstallFeeder();
}

void WorkbenchFixture::TearDown() {
  for (const char* name : {"Def", "WITHFRAME"}) {
    const HWND window = FindWindowA(name, nullptr);
    if (window && IsWindowVisible(window)) SendMessageA(window, WM_CLOSE, 0, 0);
  }
  // The visible workbench is closed through its own message first; the pump then lets those closes
  // finish before leftover slots are freed.
  if (Workbench() && IsWindowVisible(Workbench())) SendMessageA(Workbench(), kMsgCloseWindow, 0, 0);
  PumpMessages();
  // Occupied slots close from the highest index down.
  for (int s = kWindowSlotCount - 1; s >= 0; --s) {
    if (Slot(s).state != kFreeSlotState) CloseScreenWindow(s, 0);
  }
  for (HWND window : windows_) DestroyWindow(window);
  DestroyWindow(main_);
  // Restores USER.INI only when UseDpi saved a copy.
  if (!userIni_.empty()) WriteBytes(ProgramFolderPath("USER.INI"), userIni_);
  ReadingDbTest::TearDown();
}

std::string WorkbenchFixture::ProgramFolderPath(const char* name) {
  return GetProgramFolder() + "\\" + name;
}

void WorkbenchFixture::UseDpi(int dpi) {
  // Only the first call keeps the original, so later calls cannot overwrite it with a DPI line
  // already written here.
  if (userIni_.empty()) userIni_ = ReadBytes(ProgramFolderPath("USER.INI"));
  WriteBytes(ProgramFolderPath("USER.INI"), "DPI " + std::to_string(dpi) + "\r\n");
}

void WorkbenchFixture::OpenWorkbench(int mode, const char* sheetName) {
  g_currentSheet.projectMode = mode;
  ASSERT_EQ(BuildOcrWorkButtons(mode, sheetName), 0) << testing::PrintToString(Boxes());
  PumpMessages();
  ASSERT_TRUE(IsWindowVisible(Workbench()));
}

void WorkbenchFixture::CloseWorkbench() {
  ClickButton(Workbench(), "PRJESC");
  EXPECT_FALSE(IsWindowVisible(Workbench()));
}

int WorkbenchFixture::SlotOf(HWND window) {
  for (int s = 0; s < kWindowSlotCount; ++s) {
    if (Slot(s).state != kFreeSlotState && Slot(s).window == window) return s;
  }
  return -1;
}

void WorkbenchFixture::ClickButton(HWND window, const char* name) {
  const int slot = SlotOf(window);
  ASSERT_GE(slot, 0) << name;
  const int item = ResolveFieldRef(slot, name);
  ASSERT_GE(item, 0) << name;
  const ScreenItem& it = Item(item);
  auto inside = [](const ScreenItem& other, int x, int y) {
    return x >= other.pixelX && x < other.pixelX + other.pixelWidth && y >= other.pixelY &&
           y < other.pixelY + other.pixelHeight;
  };
  // Starting at half the size and taking the offset modulo the size, the scan begins in the middle
  // and wraps round the whole item in steps of 2: a width of 10 tries dx 5, 7, 9, 1, 3.
  for (int dy = it.pixelHeight / 2; dy < it.pixelHeight + it.pixelHeight / 2; dy += 2) {
    for (int dx = it.pixelWidth / 2; dx < it.pixelWidth + it.pixelWidth / 2; dx += 2) {
      const int x = it.pixelX + dx % it.pixelWidth, y = it.pixelY + dy % it.pixelHeight;
      bool alone = true;
      // A point counts only if no other non-hidden item of the slot covers it.
      for (int other = Slot(slot).firstItem; other <= Slot(slot).lastItem && alone; ++other) {
        if (other != item && Item(other).state != kItemHidden && inside(Item(other), x, y)) alone = false;
      }
      if (!alone) continue;
      // Item positions are in canvas pixels; subtracting the slot's scroll gives client
      // coordinates.
      ClickAt(window, x - Slot(slot).scrollX, y - Slot(slot).scrollY);
      PumpMessages();
      return;
    }
  }
  FAIL() << name << " has no point of its own";
}

void WorkbenchFixture::Choose(int command, int line) {
  // The popup line is stored before the command is sent, so the command handler finds it already
  // set.
  g_screen.lastPopupChoice = line;
  SendMessageA(Workbench(), kMsgScreenCommand, command, 0);
  PumpMessages();
}

std::string WorkbenchFixture::Field(HWND window, const char* name) {
  char text[512] = "";
  GetItemRawValue(SlotOf(window), name, text);
  return text;
}

void WorkbenchFixture::Type(HWND window, const char* name, const char* text) {
  SetItemValueForCommand(SlotOf(window), name, text);
}
