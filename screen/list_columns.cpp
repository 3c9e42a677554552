// List screens: the columns from the field rows marked as list columns,
// one repeating group that scrolls sideways, and the grid of items laid out
// from them (a header row and the rows shown, each cell an item named after
// its column and row). At most 230 columns; the rows shown are kept within
// the item table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/db.h"
#include "foundation/db_text.h"
#include "foundation/msgbox.h"
#include "screen/list_cells.h"
#include "screen/screen.h"
#include "screen/screen_words.h"

namespace {

// A header cell's command is this base plus the column's index, so the title cell of column 3 gets
// 100. A header button uses kHeaderButtonCommand plus the index in the same way.
constexpr int kHeaderCommand = 97;        // + column: a title cell
constexpr int kHeaderButtonCommand = 301; // + column: a header button
// The child-window id that CreateGroupScrollBar gives the group's horizontal bar.
constexpr int kGroupScrollBarId = 11;
// LayoutScreenFields gives these colours to the cells' background: rows 1, 3, 5 get the odd colour
// and rows 2, 4, 6 the even one.
constexpr int kOddRowColour = 111;
constexpr int kEvenRowColour = 110;

// Filled by LayoutScreenFields at (row - 1) * columns + column. Each slot starts at -1, and a slot
// stays -1 for a group column that was out of view.
std::vector<int> g_cellItems;  // ListGridCells

// A two-digit row number below 100 and three digits from 100 on: "人数" with row 2 gives "人数02", and
// with row 123 gives "人数123". snprintf cuts a longer result to 95 bytes.
std::string CellName(const std::string& column, int row) {
  char name[96];
  std::snprintf(name, sizeof name, row < 100 ? "%s%02d" : "%s%03d", column.c_str(), row);
  return name;
}

// True only when a group exists (first >= 0) and c lies in first .. first + count - 1. With first
// 2 and count 5, that is columns 2 to 6.
bool InGroup(int c) {
  const ListGroup& g = g_list.group;
  return g.first >= 0 && c >= g.first && c < g.first + g.count;
}

// A column outside the group always counts as shown. Inside the group, only `shown` columns count,
// starting at first + offset. With first 2, count 5, shown 3 and offset 1, columns 3 to 5 are
// shown, and columns 2 and 6 are not.
bool ShownInGroup(int c) {
  const ListGroup& g = g_list.group;
  return !InGroup(c) || (c >= g.first + g.offset && c < g.first + g.offset + g.shown);
}

// The list's first field row sets its input mode, grid position and
// whether it adds rows.
void TakeFirstRow(const ScreenFieldRecord& r) {
  const std::string& input = g_screenDefs.screenInput;
  // "Ｎ" or "N" gives mode 3 and any other text gives 1. "△" then replaces this with mode 2 and
  // forbids new rows.
  g_list.inputMode = input == "Ｎ" || input == "N" ? 3 : 1;
  if (input == "△") {
    g_list.inputMode = 2;
    g_list.newRowsAllowed = 0;
  }
  // An x of 0 or less puts the grid in column 1.
  g_list.left = r.x <= 0 ? 1 : r.x;
  // Header texts fix the grid's top at row 5, whatever the row's y says.
  if (!g_list.headerTexts.empty()) {
    g_list.top = 5;
  } else {
    // A y of 0 or less becomes row 3, except -1, which is kept as it stands.
    g_list.top = r.y <= 0 && r.y != -1 ? 3 : r.y;
  }
}

// Adds the columns of one field row: 0, or -1 after the message.
int AddRowColumns(const ScreenFieldRecord& r, const std::string& name, int n, bool first) {
  // Only the first field row that reaches here sets the mode and position, before its own columns
  // are added.
  if (first) TakeFirstRow(r);
  // Showing more than one member needs a record array with more than one member.
  if (r.shownMembers > 1 && r.members <= 1) {
    ShowErrorMessage("", "%sの[配列数] にレコードの配列数を設定してください。", name.c_str());
    return -1;
  }
  // grouped is false only when no members are shown and no member was chosen (n < 0). members is
  // then 0, and the row makes one plain column.
  const bool grouped = !(r.shownMembers <= 0 && n < 0);
  const int members = grouped ? r.members : 0;
  // The range of members to add. With members and a chosen n, only member n is added. With members
  // and no n, members 1 .. members - 1 are added, so 6 members give 1 to 5. Otherwise from = to =
  // 1 and the loop runs once for a plain column.
  int from = 1, to = 1;
  if (members > 0 && n >= 0) {
    from = to = n;
  } else if (members > 0) {
    to = r.members - 1;
  }
  // A record array that has shown members and no chosen member becomes the list's scrolling group.
  const bool scrolling = members > 0 && r.shownMembers > 0 && n < 0;
  // The group must have at least as many members as it shows: to = 5 with 8 shown members fails
  // with the message.
  if (scrolling && to < r.shownMembers) {
    ShowErrorMessage("", "定義内容が矛盾します。[ﾚｺｰﾄﾞ配列=%d／ｽｸﾘｰﾝ配列=%d]", to, r.shownMembers);
    return -1;
  }
  const char kind = FieldAttrCode(r.type);
  const int placement = TitlePlacementCode(r.titlePlace);
  for (int member = from; member <= to; ++member) {
    // The cap is checked for each member. Columns added before the message stay in the list.
    if (static_cast<int>(g_list.columns.size()) >= kMaxListColumns) {
      ShowInfoMessage("", "スクリーンの項目数が“%d”を越えました。", kMaxListColumns);
      return -1;
    }
    const int index = static_cast<int>(g_list.columns.size());
    // The group is set at its first member. Starting at index 4 with members 1 to 5, it becomes
    // {4, 5, shownMembers, 0}. Because offset starts at 0, members beyond the shown count fail
    // ShownInGroup below.
    if (scrolling && member == from) g_list.group = {index, to - from + 1, r.shownMembers, 0};
    ListColumn c;
    // A member column is named by CellName: member 3 of "単価" becomes "単価03".
    c.name = members > 0 ? CellName(name, member) : name;
    c.title = r.title;
    // Title placement 8 titles each member with its number ("3"). Placement 9 titles it with the
    // title plus the number ("見出し03").
    if (members > 0 && placement == 8) c.title = std::to_string(member);
    if (members > 0 && placement == 9) c.title = CellName(r.title, member);
    // A column is as wide as its display width (横幅, which the screen
    // generator and the item-order dialog widen to the heading) and holds
    // the value's length; taking the length as the width squeezed every
    // heading longer than its value into a cell of one or two characters.
    c.width = r.width > 0 ? r.width : 10;
    // A length of 0 or less falls back to the column's width.
    c.length = r.secondSize > 0 ? r.secondSize : c.width;
    g_list.columns.push_back(c);
    // A group member out of view keeps only its name, title, width and length. Its other
    // attributes stay at ListColumn's defaults.
    if (!ShownInGroup(index)) continue;
    ListColumn& shown = g_list.columns.back();
    shown.kind = kind;
    shown.edit = EditCharCode(r.edit);
    shown.decimals = r.decimals;
    shown.state = AttrWordCode(r.lock, g_screenDefs.screenInput == "×");
    shown.titleStyle = placement;
    shown.charSize = r.charSize;
    const int text = ColorWordCode(r.textColour);
    // A text colour code of -1 becomes 0.
    shown.colorA = text == -1 ? 0 : text;
    shown.colorB = ColorWordCode(r.backColour);
    shown.itemClass = AttrWordIndex(r.frame);
    shown.minimum = r.minimum;
    shown.maximum = r.maximum;
    shown.guide = r.guide;
    shown.choices = r.choices;
    // Counts the fields that have candidates in the screen definitions.
    if (!r.choices.empty()) g_screenDefs.candidateFields += 1;
    shown.tabFlag = r.tabFlag;
    shown.recordCode = r.recordCode;
    shown.joinText = r.join;
    // The joined table is taken only for enabled columns. It is the text after the first '=' (or
    // the whole text when there is none), cut at the first '.': "x=得意先.コード" gives "得意先".
    if (!r.join.empty() && shown.state == kItemEnabled) {
      shown.joinedTable = r.join.substr(r.join.find('=') == std::string::npos ? 0 : r.join.find('=') + 1);
      shown.joinedTable = shown.joinedTable.substr(0, shown.joinedTable.find('.'));
    }
    shown.minText = r.minText;
    shown.maxText = r.maxText;
  }
  return 0;
}

// One cell of the grid: its item with the column's kinds and attributes.
int AddCell(const ListColumn& c, const std::string& name, int x, int xShift, int row, int state,
            int background) {
  // A cell's length falls back to its width when the length is 0. The argument after the decimals
  // is 1 only for a protected cell.
  const int i = AddScreenItem("", name.c_str(), x, row, 0, c.width, c.length > 0 ? c.length : c.width, c.charSize, c.kind,
                              c.decimals, state == kItemProtected ? 1 : 0, 0, c.edit, state, c.colorA,
                              5, c.minimum, c.maximum, c.guide.c_str(), c.choices.c_str());
  // -1 when no item could be added, and the layout then stops with -1.
  if (i < 0) return -1;
  // AddScreenItem does not take the fields set below, so they are set on the item afterwards.
  // fieldName ties the cell back to its column's name.
  ScreenItem& item = Item(i);
  // The pixels of extra width taken by the columns before this one.
  item.xOffset = xShift;
  item.colorB = background;
  item.itemClass = c.itemClass;
  item.joinText = c.joinText;
  item.minText = c.minText;
  item.maxText = c.maxText;
  item.recordCode = c.recordCode;
  item.tabFlag = c.tabFlag;
  item.fieldName = c.name;
  return i;
}

// The header cell of a column: its title, or a button with the title when
// the list has header buttons.
int AddHeaderCell(const ListColumn& c, int k, int x, int xShift, int top, int headerHeight,
                  bool button, int reader, int port) {
  // A button's edit code is 'v' when reader > 1 and 'S' otherwise. A title cell's is 'L'.
  const char edit = button ? (reader > 1 ? 'v' : 'S') : 'L';
  // The header item carries the column's own name, so a look-up by that name finds the header and
  // not a cell. A button is headerHeight high and enabled. A title cell passes the width in the
  // same argument and is protected.
  const int i = AddScreenItem(c.title.c_str(), c.name.c_str(), x, top, 0, c.width,
                              button ? headerHeight : c.width, c.charSize, button ? 'B' : 'K', 0, 0,
                              button ? kHeaderButtonCommand + k : kHeaderCommand + k, edit,
                              button ? kItemEnabled : kItemProtected, 0, 6, 0, 0, "", "");
  if (i < 0) return -1;
  ScreenItem& item = Item(i);
  item.xOffset = xShift;
  item.itemClass = kItemClassThinFrame;
  // Only a button with reader > 1 takes the reader count and the port.
  if (button && reader > 1) {
    item.count = reader;
    item.keyCode2 = port;
  }
  return i;
}

// The horizontal scroll bar of a group with more members than it shows.
void CreateGroupScrollBar(HWND window, int x, int y, int width) {
  const ListGroup& g = g_list.group;
  // A bar from an earlier layout is destroyed first, so that a second layout does not leave two
  // bars.
  if (g_list.groupScrollBar) DestroyWindow(g_list.groupScrollBar);
  g_list.groupScrollBar = CreateWindowExA(
      0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, x, y, width, 15, window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGroupScrollBarId)), GetModuleHandleA(nullptr), nullptr);
  // If creation fails, there is no bar and no range to set.
  if (!g_list.groupScrollBar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
  // The range is 0 .. count - 1 with a page of `shown`, and the position starts at 0 from the
  // zeroed struct. With 12 members and 4 shown, the range is 0..11, the page is 4, and the
  // furthest position is 8.
  info.nMax = g.count - 1;
  info.nPage = static_cast<UINT>(g.shown);
  SetScrollInfo(g_list.groupScrollBar, SB_CTL, &info, FALSE);
}

}  // namespace

int LoadScreenFieldRows(int s) {
  const int t = g_screenDefs.fieldDefSlot;
  // Fails when there is no field definition slot or when db_tfind finds no first row.
  if (t < 0 || db_tfind(t, 0) != 0) {
    ShowInfoMessage("", "スクリーンフィールドは定義されていません。");
    return -1;
  }
  // The window slot's open mode steers the default member below and which rows are locked out.
  const int openMode = Slot(s).openMode;
  bool first = true;
  do {
    ReadScreenFieldRow();
    ScreenFieldRecord& r = g_screenDefs.row;
    std::string buffer = r.name;
    // TakeDefaultChoice works on a copy of the name. A result of -2 takes the open mode when it is
    // 0 or more, and 0 otherwise.
    int n = TakeDefaultChoice(buffer.data());
    if (n == -2) n = openMode >= 0 ? openMode : 0;
    // The name is taken up to the buffer's first NUL, so whatever the call cut off is dropped.
    const std::string name = buffer.c_str();
    // Open mode -12 locks the rows of page 0, and -13 locks the rows whose tab flag is 0. The "－"
    // lock makes the next test skip them.
    if ((openMode == -12 && r.page == 0) || (openMode == -13 && r.tabFlag == 0)) r.lock = "－";
    // A button or pop-up with "#" candidates, in the list or above it, asks
    // for the screen's other fields beside the list: the layout builds them
    // once the columns are read.
    const char kind = FieldAttrCode(r.type);
    if ((kind == 'M' || kind == 'B') && !r.choices.empty() && r.choices[0] == '#') g_list.hashFlag = 1;
    // continue in a do-while goes to the loop's condition, so a skipped row still moves the read
    // on with db_nread.
    if (name.empty() || r.list != "○" || r.lock == "＃" || r.lock == "－") continue;
    // A "Ｄ" row sets its default in open mode -8. In every mode except -7, a failed
    // RequireFieldDefault ends the load with -1. A hidden ("非表") row adds no column.
    if (r.lock == "Ｄ") {
      if (openMode == -8 && !r.defaultText.empty()) SetFieldDefault(name.c_str(), r.defaultText.c_str());
      if (openMode != -7 && RequireFieldDefault(name.c_str()) != 0) return -1;
      if (r.type == "非表") continue;
    }
    // first stays true until some row adds columns, so the first row that passes all the tests is
    // the one that places the grid.
    if (AddRowColumns(r, name, n, first) != 0) return -1;
    first = false;
  } while (db_nread(t) == 0);
  return 0;
}

int FindListColumn(const char* name) {
  // An exact, case-sensitive match; the first column with the name wins.
  for (size_t k = 0; k < g_list.columns.size(); ++k) {
    if (g_list.columns[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

int SetListColumnTitle(const char* name, const char* text) {
  const int k = FindListColumn(name);
  if (k >= 0) g_list.columns[k].title = text;
  return k;
}

void SetIndexedFieldValues(const char* name, const char* value) {
  const int k = FindListColumn(name);
  // An unknown name gives k = -1, for which ListGridCell returns -1, so no cell is set. Only rows
  // 1 .. g_list.rows are touched.
  for (int row = 1; row <= g_list.rows; ++row) {
    const int item = ListGridCell(k, row);
    if (item >= 0) SetItemValueAt(g_list.slot, item, value);
  }
}

const std::vector<int>& ListGridCells() { return g_cellItems; }

int ListCellColumn(int column) {
  if (!InGroup(column)) return column;
  const ListGroup& g = g_list.group;
  // The cell of a group column is found by subtracting the offset. With first 2, shown 3 and
  // offset 1, column 3 maps to grid column 2 and column 5 to 4. Column 2 maps to 1, which is
  // outside the group, so it gives -1.
  const int shown = column - g.offset;
  return shown >= g.first && shown < g.first + g.shown ? shown : -1;
}

int ListGridCell(int column, int row) {
  const int columns = static_cast<int>(g_list.columns.size());
  if (column < 0 || column >= columns || row < 1 || row > g_list.rows) return -1;
  const int cell = ListCellColumn(column);
  if (cell < 0) return -1;
  // The bound check on g_cellItems gives -1, rather than a read past the end, when the column
  // count has changed since the last layout.
  const size_t at = static_cast<size_t>(row - 1) * columns + cell;
  return at < g_cellItems.size() ? g_cellItems[at] : -1;
}

void GetListColumnNames(int shownColumn, char* name, char* title) {
  const int k = MapListColumn(shownColumn);
  // Both outputs are emptied first, so a column out of range leaves "" in each. Writes go to at
  // most 61 and 221 bytes, and an empty title falls back to the name.
  name[0] = title[0] = '\0';
  if (k < 0 || k >= static_cast<int>(g_list.columns.size())) return;
  const ListColumn& c = g_list.columns[k];
  std::snprintf(name, 61, "%s", c.name.c_str());
  std::snprintf(title, 221, "%s", c.title.empty() ? c.name.c_str() : c.title.c_str());
}

int MapListColumn(int c) {
  const ListGroup& g = g_list.group;
  // Maps a shown position to a column index. Positions before the group are unchanged, and
  // positions in its shown part add the offset. Positions after it skip the count - shown hidden
  // members. With first 2, count 5, shown 3 and offset 1: 3 gives 4, and 5 gives 7.
  if (g.first < 0 || c < g.first) return c;
  if (c <= g.first + g.shown - 1) return c + g.offset;
  return c + g.count - g.shown;
}

int ClampListColumn(int c) {
  const ListGroup& g = g_list.group;
  if (g.first < 0) return c;
  // The reverse of MapListColumn for columns after the group: with first 2, count 5 and shown 3,
  // column 7 gives 5. Any column inside the group gives the group's first position.
  if (c >= g.first + g.count) return c + g.shown - g.count;
  if (c >= g.first) return g.first;
  return c;
}

int LayoutScreenFields(HWND window, int s, int left, int top, int rows, int inputMode, int* width,
                       int* height, int reader, int port) {
  WindowSlot& slot = Slot(s);
  // A top of -1 asks for automatic placement: the top becomes row 0 and the header 30 high.
  const bool automatic = top == -1;
  if (automatic) top = 0;
  const int unit = slot.fontUnit;
  int headerHeight = slot.rowHeight - 2;
  // With a reader, the header is (2 * reader + 2) * unit + 6 high: reader 2 with unit 8 gives 54.
  if (reader > 0) headerHeight = (2 * reader + 2) * unit + 6;
  if (automatic) headerHeight = 30;
  const int columns = static_cast<int>(g_list.columns.size());
  if (columns > kMaxListColumns) {
    ShowErrorMessage("", "項目の並び数が“%d”を越えました。", kMaxListColumns);
    return -1;
  }
  const ListGroup& g = g_list.group;
  int listWidth = 0;
  int groupX = left;
  // Every cell starts at -1, so group columns out of view and unlaid slots read as none. A
  // negative row count gives an empty table.
  g_cellItems.assign(static_cast<size_t>(std::max(rows, 0)) * columns, -1);
  // Row 0 is the header. Rows 1 .. rows are cells placed at top + row.
  for (int row = 0; row <= rows; ++row) {
    int x = left;
    int xShift = 0;
    for (int k = 0; k < columns; ++k) {
      if (!ShownInGroup(k)) continue;
      const ListColumn& c = g_list.columns[k];
      // A one-unit gap is left before the group's first shown column and after its last. groupX
      // records where the group begins, for its scroll bar.
      if (g.first >= 0 && k == g.first + g.offset) {
        x += 1;
        groupX = x;
      }
      const int i = row == 0 ? AddHeaderCell(c, k, x, xShift, top, headerHeight, slot.borateFlag != 0, reader, port)
                             : AddCell(c, CellName(c.name, row), x, xShift, top + row,
                                       inputMode != 1 && k == 0 ? kItemProtected : c.state,
                                       row % 2 ? kOddRowColour : kEvenRowColour);
      if (i < 0) return -1;
      if (row > 0) g_cellItems[static_cast<size_t>(row - 1) * columns + k] = i;
      // x moves on by the width plus 2 for each shown column, and xShift adds up the extra pixel
      // widths.
      x += c.width + 2;
      xShift += c.extraWidth;
      if (g.first >= 0 && k == g.first + g.offset + g.shown - 1) x += 1;
    }
    // Each row lays out the same columns, so the last row's width stands for every row.
    listWidth = x - left;
  }
  // The row count is kept only once every cell is in place; ListGridCell bounds its rows by it.
  g_list.rows = rows;
  // A field with "#" candidates, found by LoadScreenFieldRows, has the screen's other fields built
  // as well.
  if (g_list.hashFlag && BuildScreenFields(s, kScreenTypeList, g_screenItems.totalCount) != 0) return -1;
  const int keys = SetupFunctionKeys(s, kScreenTypeList);
  if (keys < 0) return -1;
  g_list.keyResult = keys;
  // In list mode 4, a '3' at function-key position 12 becomes '2', and key12Remembered records
  // that change.
  if (slot.listMode == 4 && slot.functionKeys.size() > 12 && slot.functionKeys[12] == '3') {
    slot.functionKeys[12] = '2';
    g_list.key12Remembered = 1;
  }
  if (g_list.hashFlag && g_screen.mainWindow) {
    SendMessageA(g_screen.mainWindow, kMsgFunctionKeys, slot.screenNumber, keys);
  }
  // The width is the larger of the grid (with a left margin on both sides, plus 2) and the
  // function keys, in units, plus 2. With left 1, a list width of 40, unit 8 and 20 keys: max(352,
  // 176) + 2 = 354.
  if (width) *width = std::max((2 * left + listWidth + 2) * unit, (keys + 2) * unit) + 2;
  if (height) *height = (top + rows + 2) * (slot.rowHeight + 1);
  // A bar is made only with a window and a group that hides members. It spans the shown columns at
  // the group's first width plus 2 each, just below the header.
  if (window && g.first >= 0 && g.count > g.shown) {
    const int barWidth = (g_list.columns[g.first].width + 2) * g.shown * unit;
    const int barY = top * slot.rowPitch + slot.topMargin + headerHeight;
    CreateGroupScrollBar(window, groupX * unit, barY, barWidth);
  }
  return 0;
}
