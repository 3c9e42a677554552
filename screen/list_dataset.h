// The list's columns, data sets and query, and scrolling.
#pragma once

#include "screen/screen_open.h"

// ---------------------------------------------------------------------------
// List columns, data sets and the list query (list_dataset.cpp,
// list_columns.cpp, list_query.cpp)
// One column of a list screen.
struct ListColumn {
  std::string name;        // the cells are name01, name02, ...
  std::string title;
  int width = 0;           // characters
  int length = 0;          // bytes a cell holds; 0: its width
  char kind = 'X';
  char edit = 'L';
  int decimals = 0, state = kItemEnabled, titleStyle = 1, charSize = 0;
  int colorA = 0, colorB = -1, itemClass = -1;
  double minimum = 0, maximum = 0;
  std::string guide, choices, joinText, joinedTable, minText, maxText;
  int tabFlag = 0, recordCode = 0;
  int extraWidth = 0;      // pixels
  int dbType = 0;          // of the open data set's column
};

// The repeating group of a list: columns first .. first + count - 1, of
// which `shown` stand in the window at once from `offset`.
struct ListGroup {
  int first = -1, count = 0, shown = 0, offset = 0;
};

struct QueryCondition {
  std::string column, value;
};

// The list screen being built or shown, and its query.
struct ListState {
  std::vector<ListColumn> columns;           // at most kMaxListColumns
  ListGroup group;
  std::vector<QueryCondition> conditions;    // at most kMaxQueryConditions
  // Values the rows a list adds are given beside what is typed (a grid of
  // description texts adds rows without a frame), set by the list's maker.
  std::vector<QueryCondition> newRowValues;
  std::string conditionText, extraWhere, filterText;
  std::string selectText;                    // the last SELECT of the data set
  std::vector<std::string> headerTexts;      // set by the list window's owner
  int bufferChanged = 0;   // a layout changed the columns since the open
  int hashFlag = 0;        // a field with "#" candidates: the other fields are built too
  int newRowsAllowed = 1;
  int inputMode = 1;       // 1 entry, 2 no new rows ("△"), 3 "Ｎ"
  int left = 1, top = 3;   // of the grid, in columns and rows
  int rows = 0;            // rows shown
  int keyResult = 0;       // SetupFunctionKeys of the list
  int changedFlag = 0;     // SetScreenFlagA
  int closeVeto = 0;       // CancelListWindowClose
  int key12Remembered = 0; // sub-kind 4 turned position 12 from '3' to '2'
  std::string firstKey, lastKey;  // of the data set (ShowDataNotRegistered)
  int slot = -1;           // window slot of the current list
  HWND groupScrollBar = nullptr, rowScrollBar = nullptr;
};
extern ListState g_list;  // (list_dataset.cpp)

// Registers a data set in the next free window slot: 0, or -1 after
// "オープン済みです。[%s][%s]" when that slot's data set is still open.
int OpenScreenSlot(const char* folder, const char* database, const char* table, int dbKind,
                   const char* specFile, const char* specBlock, int keyNumber);
// OpenScreenSlot for a list screen being built; resets the list: 0 / -1.
int OpenScreenDataSet(const char* folder, const char* database,
                      const char* table, int dbKind, const char* specFile,
                      const char* specBlock, int keyNumber, int subKind);
// Gives a slot's data set back: its table slot closed, its names emptied.
void CloseScreenDataSet(int slot);
void SetScreenTableNames(const char* database, const char* table, const char* specFile);
void SetScreenDataFolder(const char* folder);
void SetScreenSlotValue(int dbKind);
void AddQueryCondition(const char* column, const char* value);
void SetQueryConditionValue(const char* column, const char* value);
// The conditions as "table.column='value'" joined by " and ", each value
// quoted by the database layer's literal rule.
void BuildQueryCondition(int slot);
void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The list columns from the field rows: 0, or -1 after the message.
int LoadScreenFieldRows(int slot);
int FindListColumn(const char* name);
// Sets a column's title: its index, or -1 when there is no such column.
int SetListColumnTitle(const char* name, const char* text);
// Sets the cells of a column in every row the list shows (name01 ..
// nameNN) to one value, in the current slot.
void SetIndexedFieldValues(const char* name, const char* value);
void GetListColumnNames(int shownColumn, char* name, char* title);
int MapListColumn(int column);
int ClampListColumn(int column);
// Lays the grid out on `window`: 0, or -1 after the message.
int LayoutScreenFields(HWND window, int slot, int left, int top, int rows,
                       int inputMode, int* width, int* height, int reader,
                       int port);
// A list screen built by code (the grid editors), numbered by its window
// code in the notices to its owner: the slot, or -1.
// List sub-kinds of a list built in code: an input list, whose Enter moves
// on to the next cell (a selection list, sub-kind 1, takes Enter as picking
// its row for the owner); an input list that opens on the key the list
// window remembers (the record picked last, or the opener's) instead of its
// first page.
constexpr int kInputListKind = 2;
constexpr int kRememberedKeyListKind = 3;
int CreateScreenWindow(HWND window, int windowCode, int left, int top, int width, int height,
                       int rows, int fontUnit, int subKind, int inputMode, int cursorMode,
                       int borate, const char* functionKeys, const char* title, int reader,
                       int port);
int GetScreenGeometry(int* leftX, int* firstRowY, int* rightX, int* secondRowY, int* rows);
// The table of a column: its joined table, or the data set's table; ""
// after "マージスクリプトが間違っています。(%s)".
std::string ResolveColumnTable(int listOrCard, int slot, const char* column);
// Builds the SELECT of the list (1) or card (2) data set of `slot`: 0, or
// -1 after the message.
int BuildListDataQuery(int listOrCard, int slot);
int OpenListDataTable(int listOrCard, int slot);
// The data set of the current list opened again: its table slot, or -1.
int ReloadListData();
int ShowDataNotRegistered();
int FindDataSetHandle(int windowCode);
void CreateListScrollBar(int range, int page);
void LayoutListScrollBar();
void HideListScrollBar();
int WriteScreenDocument();
void SetScreenFlagA();
int GetScreenFlagA();
void CancelListWindowClose();

// ---------------------------------------------------------------------------
// Scrolling and screen size (scrolling.cpp; GetScreenSizeClass in
// window_slots.cpp). Number formatting is in number_format.h.
// Scroll ranges: a bar over total - visible pixels, hidden when everything
// is visible. Return the range's maximum (0 when the bar is hidden).
int SetScrollRangeH(HWND window, int slot, int bar, int total, int visible);
int SetScrollRangeV(HWND window, int slot, int bar, int total, int visible);
int SetScrollRangeVAt(HWND window, int slot, int bar, int total, int visible,
                      int position);
int UpdateScrollRangeH(HWND window, int slot);
int UpdateScrollRangeV(HWND window, int slot);
// Scroll requests (SB_* in the low word of `request`) on the slot's content
// or on a scroll-bar control (bar SB_CTL). Return the new position.
int ScrollScreenHPlain(HWND window, int slot, int bar, WPARAM request,
                       int extent, int lines, int pages, int pageLines,
                       int position);
int ScrollScreenHSnap(HWND window, int slot, int bar, WPARAM request,
                      int extent, int lines, int pages, int pageLines,
                      int position);
int ScrollScreenVPlain(HWND window, int slot, int bar, WPARAM request,
                       int extent, int lines, int pages, int pageLines,
                       int position);
int ScrollScreenVSnap(HWND window, int slot, int bar, WPARAM request,
                      int extent, int lines, int pages, int pageLines,
                      int position);
int ScrollScreenVTo(HWND window, int slot, int bar, WPARAM request,
                    int extent, int lines, int pageStep, int position);
// ScreenSizeClassForWidth of the display.
int GetScreenSizeClass();
void GetDisplayLineHeight(int* unit, int* height, int* second);
// A zero-filled moveable block, or null after a message.
HGLOBAL AllocZeroed(SIZE_T bytes);

// The pure part of a scroll request: where the position goes and by how
// much the content moves.
struct ScrollMove {
  int position = 0;  // the new position
  int delta = 0;     // content scrolled by this many pixels (ScrollWindow)
};
// `request` is the low word of the scroll message (SB_LINEUP .. SB_THUMB-
// POSITION, SB_TOP, SB_BOTTOM), `thumb` its high word.
ScrollMove ComputeScrollMove(int request, int thumb, int position,
                             int maximum, int lineStep, int pageStep);
// Snaps to the nearest multiple of the line step (a remainder of half the
// step goes up); a step below 1 leaves the position alone.
int SnapScrollPosition(int position, int lineStep);
