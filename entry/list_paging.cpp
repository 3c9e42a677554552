// Paging of the list form: the data set stands on the row shown in line 1;
// a page is filled by reading R rows forward and fetching back to line 1,
// and every move first puts the data set on line 1's key again (writes and
// other windows may have moved it).
#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "entry/list_form.h"
#include "foundation/db.h"
#include "foundation/msgbox.h"
#include "screen/deferred_edit_text.h"
#include "screen/screen.h"

namespace {

int Table() { return g_listForm.tableSlot; }

// The current row's key.
std::string RowKey() { return GetColumnText(Table(), g_listForm.keyColumn.c_str()); }

// The data set's position of each column that has cells (0: the table has
// no such column) and of the key: found again only when the data set, the
// screen or the scrolled columns change, not for every page, and the
// columns scrolled out of view are not visited.
struct RowPositions {
  int table = -1, slot = -1, offset = -1;
  size_t columnCount = 0;
  std::vector<std::pair<int, int>> cells;  // list column, data set position
  int key = 0;
};
RowPositions g_positions;

const RowPositions& CurrentRowPositions() {
  RowPositions& p = g_positions;
  const int t = Table();
  if (p.table == t && p.slot == g_listForm.slot && p.offset == g_list.group.offset &&
      p.columnCount == g_list.columns.size()) {
    return p;
  }
  p = RowPositions{t, g_listForm.slot, g_list.group.offset, g_list.columns.size(), {}, 0};
  for (size_t c = 0; c < g_list.columns.size(); ++c) {
    const ListColumn& column = g_list.columns[c];
    if (ListCellItem(static_cast<int>(c), 1) < 0) continue;
    p.cells.emplace_back(static_cast<int>(c), column.dbType > 0 ? FindColumnPosition(t, column.name.c_str()) : 0);
  }
  p.key = FindColumnPosition(t, g_listForm.keyColumn.c_str());
  return p;
}

// The cell texts of the current row on a line.
void ShowRowOnLine(int line, const RowPositions& positions) {
  const int t = Table();
  for (const auto& [column, position] : positions.cells) {
    SetListCellText(column, line, GetColumnAsTextByPosition(t, position));
  }
  g_listForm.lineKeys[line] = GetColumnAsTextByPosition(t, positions.key);
}

void ClearLine(int line, const RowPositions& positions) {
  for (const auto& cell : positions.cells) SetListCellText(cell.first, line, "");
  g_listForm.lineKeys[line].clear();
}

// Steps `count` rows in a direction: the number of rows stepped.
int Step(int count, bool forward) { return db_step(Table(), forward ? count : -count); }

// The row index of the current row, counted from the first.
int CountRowsBefore(const std::string& key) {
  if (key.empty()) return 0;
  // The rows below the key are counted through the data set's own order.
  if (db_find_key_first(Table(), key.c_str(), g_listForm.keyNumber) != 0) return 0;
  const int index = db_step(Table(), -INT_MAX);
  db_find_key_first(Table(), key.c_str(), g_listForm.keyNumber);
  return index;
}

void UpdateRowScrollBar() { g_listForm.rowBarStale = true; }

// Puts the data set on line 1's key; false when the table has no rows.
bool SyncWithLineOne() {
  const std::string key = LineKey(1);
  // Every write positions the data set again, so a row of line 1's key is
  // line 1's row.
  if (!key.empty() && RowKey() == key) return true;
  if (!key.empty() && db_find_key_or_next(Table(), key.c_str(), g_listForm.keyNumber) == 0) return true;
  g_listForm.topIndex = 0;
  return db_tfind(Table(), g_listForm.keyNumber) == 0;
}

// The cells filled are painted at once: the window is invalidated unless it
// still waits for the paint of a page before.
void PaintPage() {
  g_listForm.filling = false;
  if (!IsValidSlot(g_listForm.slot)) return;
  const HWND window = Slot(g_listForm.slot).window;
  if (window && window != g_listForm.awaitingPaint) {
    InvalidateRect(window, nullptr, FALSE);
    g_listForm.awaitingPaint = window;
  }
}

}  // namespace

void ForgetListRowPositions() { g_positions = RowPositions(); }

int FillListPage() {
  if (!g_listForm.dataSetOpen) return -1;
  const int rows = g_listForm.rows;
  g_listForm.filling = true;
  int filled = 0;
  bool onRow = g_listForm.tableSlot > 0 && !RowKey().empty();
  const RowPositions& positions = CurrentRowPositions();
  while (onRow && filled < rows) {
    ShowRowOnLine(++filled, positions);
    onRow = db_nread(Table()) == 0;
  }
  g_listForm.moreFollow = onRow;
  // Back to line 1: from the row after the page, or from past the last row.
  Step(filled, false);
  for (int line = filled + 1; line <= rows; ++line) ClearLine(line, positions);
  UpdateRowScrollBar();
  PaintPage();
  return 0;
}

int RefreshListPage() {
  if (!g_listForm.dataSetOpen) return -1;
  g_listForm.topIndex = 0;
  g_listForm.pageAtTop = true;
  if (db_tfind(Table(), g_listForm.keyNumber) != 0) db_clear(Table());
  return FillListPage();
}

int SeekListRecord(const char* key) {
  if (!g_listForm.dataSetOpen) return -1;
  if (!key || !key[0]) return RefreshListPage();
  if (db_find_key_or_next(Table(), key, g_listForm.keyNumber) != 0) return RefreshListPage();
  g_listForm.topIndex = CountRowsBefore(RowKey());
  g_listForm.pageAtTop = g_listForm.topIndex == 0;
  return FillListPage();
}

int ReopenListDataSet() {
  const std::string top = LineKey(1);
  if (!IsValidSlot(g_listForm.slot)) return -1;
  const int t = ReloadListData();
  if (t < 0) return -1;
  g_listForm.tableSlot = t;
  ForgetListRowPositions();
  return SeekListRecord(top.c_str());
}

int ShowPreviousListPage() {
  if (!SyncWithLineOne()) return FillListPage();
  const int stepped = Step(g_listForm.rows, false);
  if (stepped < g_listForm.rows) {
    // At the start of data: the first page. The data set stands before its
    // first row, one step from it; its SELECT need not run again.
    if (db_nread(Table()) != 0) db_tfind(Table(), g_listForm.keyNumber);
    g_listForm.pageAtTop = true;
    g_listForm.topIndex = 0;
    if (stepped == 0) return -1;
  } else {
    g_listForm.topIndex -= stepped;
    if (g_listForm.topIndex < 0) g_listForm.topIndex = 0;
  }
  return FillListPage();
}

int ShowNextListPage() {
  if (!SyncWithLineOne()) return -1;
  const int stepped = Step(g_listForm.rows, true);
  if (stepped < g_listForm.rows) {
    // Past the end: the page stays.
    SyncWithLineOne();
    return -1;
  }
  g_listForm.topIndex += stepped;
  g_listForm.pageAtTop = false;
  return FillListPage();
}

int ShowLastListPage() {
  if (!g_listForm.dataSetOpen || db_efind(Table(), g_listForm.keyNumber) != 0) return -1;
  const int total = db_count(Table());
  db_efind(Table(), g_listForm.keyNumber);
  // In an edit mode (or where the screen asks so) the last row stands on
  // the last line; in input mode on line 1, leaving the lines below free
  // for new records.
  const bool lastLine = g_listForm.editMode != 0 || Slot(g_listForm.slot).openMode == kListLastPageOnLastLine;
  const int back = lastLine ? Step(g_listForm.rows - 1, false) : 0;
  g_listForm.topIndex = total - 1 - back;
  g_listForm.pageAtTop = g_listForm.topIndex == 0;
  return FillListPage();
}

int ShiftListLineDown() {
  if (LineKey(g_listForm.rows).empty()) return -1;
  // At the end of data an edit mode stays; input mode shifts up and leaves
  // the last line free for a new record.
  if (g_listForm.editMode != 0 && !g_listForm.moreFollow) return -1;
  if (!SyncWithLineOne() || db_nread(Table()) != 0) return -1;
  ++g_listForm.topIndex;
  g_listForm.pageAtTop = false;
  return FillListPage();
}

int ShiftListLineUp() {
  if (!SyncWithLineOne()) return -1;
  if (db_pread(Table()) != 0) {
    db_tfind(Table(), g_listForm.keyNumber);
    g_listForm.pageAtTop = true;
    return -1;
  }
  if (g_listForm.topIndex > 0) --g_listForm.topIndex;
  return FillListPage();
}

int ScrollListColumns(int kind) {
  ListGroup& group = g_list.group;
  if (group.count <= group.shown || group.shown <= 0) {
    MessageBeep(MB_ICONHAND);
    return -1;
  }
  int offset = group.offset;
  const int last = group.count - group.shown;
  switch (kind) {
    case 1: offset -= group.shown; break;
    case 2: offset += group.shown; break;
    case 3: offset -= 1; break;
    default: offset += 1; break;
  }
  if (offset < 0) offset = 0;
  if (offset > last) offset = last;
  if (offset == group.offset) {
    MessageBeep(MB_ICONHAND);
    return -1;
  }
  group.offset = offset;
  if (g_list.groupScrollBar) SetScrollPos(g_list.groupScrollBar, SB_CTL, offset, TRUE);
  const int rc = FillListPage();
  const WindowSlot& s = Slot(g_listForm.slot);
  if (s.owner) SendMessageA(s.owner, kMsgListColumnsScrolled, s.screenNumber, 0);
  return rc;
}

void ShowPendingRowBar() {
  if (g_listForm.rowBarStale && g_list.rowScrollBar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = g_listForm.topIndex;
    // Drawn with the list: redrawing the bar at once took longer than
    // painting the page, and so does invalidating it for every page.
    SetScrollInfo(g_list.rowScrollBar, SB_CTL, &info, FALSE);
    g_listForm.rowBarUnpainted = true;
  }
  g_listForm.rowBarStale = false;
}

void ShowPendingListView() {
  g_listForm.awaitingPaint = nullptr;
  ShowPendingRowBar();
  if (g_listForm.rowBarUnpainted && g_list.rowScrollBar) InvalidateRect(g_list.rowScrollBar, nullptr, FALSE);
  g_listForm.rowBarUnpainted = false;
  ShowDeferredEditText(g_listForm.slot);
}

int TakeListKeyRange() { return ShowDataNotRegistered(); }
