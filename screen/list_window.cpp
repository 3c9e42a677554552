// The list screens built by code (the grid editors of the sheet
// definition), the geometry of the current list's grid and its vertical
// scroll bar of rows.
#include <windows.h>

#include <algorithm>
#include <string>

#include "foundation/csv_token.h"
#include "foundation/msgbox.h"
#include "screen/list_cells.h"
#include "screen/screen.h"

namespace {

// The child-window id that CreateListScrollBar gives the vertical bar of rows.
constexpr int kRowScrollBarId = 12;
// GetScreenGeometry reports at most this many rows and shows a message when the list has more.
constexpr int kMaxCursorRows = 50;
// The first CSV field, the keys, is read with a size of 20. Each later F9 entry is read with a
// size of 100.
constexpr size_t kKeyStringSize = 20;
constexpr size_t kF9TokenSize = 100;

}  // namespace

int CreateScreenWindow(HWND window, int windowCode, int left, int top, int width, int height,
                       int rows, int fontUnit, int subKind, int inputMode, int cursorMode,
                       int borate, const char* functionKeys, const char* title, int reader,
                       int port) {
  std::string keys = functionKeys ? functionKeys : "";
  const size_t comma = keys.find(',');
  if (comma != std::string::npos) {
    // "keys,entry,entry": the entries join the F9 list.
    const std::string text = keys;
    CsvCursor cursor;
    std::vector<char> token(text.size() + 1);
    // The first token replaces the keys, and the tokens read after it are appended to the F9
    // commands.
    int rc = NextCsvTokenWith(cursor, token.data(), static_cast<int>(kKeyStringSize), text.c_str());
    keys = token.data();
    while (rc > 0) {
      rc = NextCsvTokenWith(cursor, token.data(), static_cast<int>(kF9TokenSize), text.c_str());
      g_screenDefs.f9Commands += token.data();
    }
  }
  // Every window slot is taken, so the message reports the slot count.
  const int s = FindFreeWindowSlot();
  if (s < 0) {
    ShowInfoMessage("Control", "同時に開ける画面は %d つまでです。", kWindowSlotCount);
    return -1;
  }
  WindowSlot& slot = Slot(s);
  slot.openMode = 0;
  slot.borateFlag = borate;
  slot.windowCode = windowCode;
  slot.screenNumber = windowCode;
  slot.owner = GetActiveWindow();
  BuildQueryCondition(s);
  slot.screenType = kScreenTypeList;
  slot.functionKeys = keys;
  if (fontUnit > 0) {
    slot.fontUnit = fontUnit;
    // A font unit of 8 gives rows 23 high with a pitch of 25.
    slot.rowHeight = 3 * fontUnit - 1;
    slot.rowPitch = slot.rowHeight + 2;
  }
  // Sub-kind 4 runs as list mode 2 and adds no rows.
  slot.listMode = subKind == 4 ? 2 : subKind;
  if (subKind == 4) g_list.newRowsAllowed = 0;
  int gridWidth = 0, gridHeight = 0;
  if (LayoutScreenFields(window, s, left, top, rows, inputMode, &gridWidth, &gridHeight, reader, port) != 0) {
    // A failed layout discards the items built so far.
    DiscardBuildingItems();
    return -1;
  }
  // Width and height are sizes or size codes, never positions: a window
  // of a given size is centred across, and placed at the top unless its
  // height is a position code.
  const int x = width == -1 || width > 0 ? -2 : width;
  const int y = height == -1 ? 0 : height > 0 ? -2 : height;
  if (OpenScreenWindow(window, x, y, width, height, 0, windowCode, inputMode, cursorMode, -1, title) != 0) {
    return -1;
  }
  return s;
}

int GetScreenGeometry(int* leftX, int* firstRowY, int* rightX, int* secondRowY, int* rows) {
  if (g_list.rows > kMaxCursorRows) {
    ShowInfoMessage("", "ﾎﾞｯｸｽｶｰｿﾙの最大数(%d)を越えました。", kMaxCursorRows);
  }
  const int columns = static_cast<int>(g_list.columns.size());
  // The geometry comes from the cells of rows 1 and 2. The right edge is from the last column that
  // has a row-1 cell, skipping group columns out of view. Without a row 2, the second row's y is
  // the first row's.
  const int first = ListGridCell(0, 1);
  int last = -1;
  for (int k = columns - 1; k >= 0 && last < 0; --k) last = ListGridCell(k, 1);
  const int second = ListGridCell(0, 2);
  *leftX = first >= 0 ? Item(first).pixelX : 0;
  *firstRowY = first >= 0 ? Item(first).pixelY : 0;
  *rightX = last >= 0 ? Item(last).pixelX + Item(last).pixelWidth : 0;
  *secondRowY = second >= 0 ? Item(second).pixelY : *firstRowY;
  *rows = std::min(g_list.rows, kMaxCursorRows);
  return columns;
}

void CreateListScrollBar(int range, int page) {
  const int s = g_list.slot;
  if (!IsValidSlot(s) || !Slot(s).window) return;
  // The bar is created once, without WS_VISIBLE, and LayoutListScrollBar shows it. 120 records
  // with 10 rows give a range of 0..119 and a page of 10; no records give 0..0.
  if (!g_list.rowScrollBar) {
    g_list.rowScrollBar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0,
                                          Slot(s).window,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRowScrollBarId)),
                                          GetModuleHandleA(nullptr), nullptr);
  }
  if (!g_list.rowScrollBar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
  info.nMax = std::max(0, range - 1);
  info.nPage = static_cast<UINT>(std::max(1, page));
  SetScrollInfo(g_list.rowScrollBar, SB_CTL, &info, FALSE);
  LayoutListScrollBar();
}

void LayoutListScrollBar() {
  if (!g_list.rowScrollBar) return;
  int left = 0, top = 0, right = 0, second = 0, rows = 0;
  GetScreenGeometry(&left, &top, &right, &second, &rows);
  const WindowSlot& slot = Slot(g_list.slot);
  // The pitch is the distance between rows 1 and 2, or the slot's row pitch. The bar stands 4
  // pixels right of the grid, moved by the slot's scroll, and is as tall as the rows reported.
  const int pitch = second > top ? second - top : slot.rowPitch;
  MoveWindow(g_list.rowScrollBar, right + 4 - slot.scrollX, top - slot.scrollY,
             g_screen.metrics.vscrollWidth, pitch * rows, TRUE);
  // SW_SHOWNA shows the bar without activating it.
  ShowWindow(g_list.rowScrollBar, SW_SHOWNA);
}

void HideListScrollBar() {
  if (g_list.rowScrollBar) ShowWindow(g_list.rowScrollBar, SW_HIDE);
}
