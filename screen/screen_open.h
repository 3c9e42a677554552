// Opening screens from their definitions, the function-key bar and the work
// windows screens are bound to.
#pragma once

#include "screen/screen_fields.h"

// ---------------------------------------------------------------------------
// Screen definitions: OpenScreen and the field rows (screen_open.cpp,
// screen_tables.cpp, field_rows.cpp, field_build.cpp)

// The screen tables of a screen database.
constexpr char kScreenTable[] = "S_SCREEN";
constexpr char kFieldTable[] = "S_FIELD";
constexpr char kLineTable[] = "S_LINE";
constexpr char kSheetFieldTable[] = "MUPA_FLD";
constexpr char kSheetSpecFile[] = "MUPADATA";
constexpr int kMaxFieldDefaults = 10;

// The sheet-definition database the program works on and the sheet (side)
// code of its current sheet; set by the shell, read by the project screen.
struct SheetDefinitionRef {
  std::string folder, database;
  std::string sheetCode = "0001";
  int kind = 1;  // the file database (the tests run it on the server too)
};
extern SheetDefinitionRef g_sheetDefinition;  // (screen_tables.cpp)

// One field row as the builder reads it, from S_FIELD or from MUPA_FLD
// (the sheet's extras below). Refilled for every row.
struct ScreenFieldRecord {
  std::string code, name, title, lock, join, guide, choices, frame, edit;
  std::string titlePlace, type, textColour, backColour, exec, execField, list;
  std::string direction, minText, maxText, defaultText, jump, imagePlace;
  std::string screenName;  // the row's SCRNAME
  int shownMembers = 0, firstMember = 0, members = 0;
  int width = 0, secondSize = 0, charSize = 0, height = 0;
  int x = 0, y = 0, xShift = 0, yShift = 0, decimals = 0;
  int codeChar = 0, printFlag = 0, recordCode = 0, indexChar = 0;
  double minimum = 0, maximum = 0;
  int page = 0, tabFlag = 0, memberShift = 0;
  bool marked = false;     // FLDNAME began with "*"
  // Sheet items (MUPA_FLD).
  int fullWidth = 0, overlapDigit = 0, rowGap = 0;
};

// Where a list or card screen's data set lies when not where its screen
// says (see SetNextScreenDataSet).
struct ScreenDataSetPlace {
  std::string folder, database, specFile, specBlock, extraWhere;
  int kind = -1;  // the default kind; a sheet definition's own tables name theirs
};

// What the engine keeps between the steps of opening a screen and hands to
// the work windows that show it.
struct ScreenDefinitionState {
  std::string specFile = "FSCRTBL3.SPC";  // screen-table specification
  bool specHasExec = true;                // FLDEXEC and FLDSFLD are read
  // Kind of the screen databases: the file database beside the program
  // (the tests run them on the server database too).
  int screenDbKind = 1;
  int screenDefSlot = -1;   // table slot of S_SCREEN while a screen opens
  int fieldDefSlot = -1;    // table slot of S_FIELD or MUPA_FLD
  int standardItemMode = 0;
  std::string screenInput;  // SCRINP of the screen being built
  ScreenFieldRecord row;    // the field row being built
  std::string f9Commands;   // FLDKOHO of the row "FKEY09"
  int candidateFields = 0;  // fields with candidates (F11)
  std::string markedFieldName;
  struct Default {
    std::string name, value;
  };
  std::vector<Default> defaults;  // at most kMaxFieldDefaults
  ScreenDataSetPlace nextDataSetPlace;  // SetNextScreenDataSet
  // Handed to the card and set windows.
  int cardEntryState = 1;   // 0 browse, 1 entry, 2 entry with "Ｎ"
  int cardFlag = 0;         // open modes -4 and -14
  int ocrCardLines = 73;
  std::string cardParameter, setParameter;
  std::string cardCodeChar, cardSField, cardAField, setFirstField;
  int cardFieldCount = 0, setFieldCount = 0, cardButtons = 0;
};
extern ScreenDefinitionState g_screenDefs;  // (screen_tables.cpp)

// Chooses the screen-table specification the screens are read with:
// "FSCRTBL3.SPC" when the folder of table descriptions holds it (fields
// with their execution text), else "FSCRTBL2.SPC". Call once at start-up.
void SelectScreenTableSpec();

// Opens the screen `code` of the screen database `database` (its folder;
// empty: the database folder) in the window its type selects. `number` -1
// takes SCRNO; `openMode` -1 is an ordinary open (see OpenScreenDef).
// Returns 0, or -1 after its message (nothing of the screen is left open).
int OpenScreen(const char* folder, const char* database, const char* code,
               int number, int openMode, const char* parameter);
// As OpenScreen, owned by `owner` (null: the active window).
int OpenScreenDef(const char* folder, const char* database, const char* code,
                  int number, int openMode, const char* parameter,
                  HWND owner);
// Opens S_SCREEN on the row of `code` and the field rows for window slot
// `slot`: 0, or -1 after the message (the caller closes the table slots).
int LoadScreenDef(int slot, const char* folder, const char* database,
                  const char* code);
// Closes the screen-definition and field-definition table slots.
void CloseScreenDefSlots(int slot);
// Loads every screen text ("*.txt", UTF-8) of `textFolder` into the screen
// tables of `database` in `dbFolder` (empty: the database folder), each
// screen replacing the rows stored under its code. Every text is read and
// checked first: a text that is not understood, or a value that would not
// store as written, stops the load before anything is written. Returns the
// number of screens loaded, or -1 after the message.
int LoadScreenTexts(const char* textFolder, const char* dbFolder, const char* database);

// Field rows into ScreenDefinitionState::row.
void ReadScreenFieldRow();
void ReadSheetFieldRow();
// MUPA_FLD of the current sheet, newer columns added: table slot, or -1
// after "フォーマット定義ファイルをオープンできません。".
int OpenSheetFieldTable();
int OpenSheetFieldsByCodes();
// Turns the field rows of the field-definition slot into items of the
// screen being built. Returns 0, or -1 after the message of the row that
// stopped it (a key field without its default, a full item table, more
// than 400 fields); the items made so far are the caller's to discard.
int BuildScreenFields(int slot, int screenType, int start);
// Renames the first S_FIELD row whose FLDNAME begins with `prefix`: 0,
// also for an empty table; -1 when no row matches (quiet).
int FindFieldRowByName(const char* prefix, const char* newName);
void SetFieldDefault(const char* name, const char* value);
// Where the next screen's data set lies when not where its screen says (its
// table stays the screen's): folder (a card takes only the folder),
// database, the table's specification file and block (its keys), and a
// condition a list's rows must meet besides its key fields' (not used when
// storing). Taken by the next OpenScreen, opened or not.
void SetNextScreenDataSet(const ScreenDataSetPlace& place);
// 0 after adding the field's default to the query conditions, or -1 after
// "フィールド“%s”の初期値は設定されていません。".
int RequireFieldDefault(const char* name);

// ---------------------------------------------------------------------------
// Function-key bar, the workbench button bar and the item adders
// (function_keys.cpp, work_buttons.cpp)

// Builds the key bar of a data screen; returns the x (in key units) after
// its last button, 0 for menus (1) and project sheets (8).
int SetupFunctionKeys(int slot, int screenType);
// The name a function-key button shows on its face ("Esc", "F1" ...); ""
// for any other item.
std::string FunctionKeyLabel(const ScreenItem& item);
int AddKeyButton(const char* caption, const char* name, int x, int xShift, int y, int command,
                 int state, int frameFlag, const char* bitmap, const char* guide,
                 const char* choices);
int AddScreenRadio(const char* caption, const char* name, int x, int y, int yOffset, int width,
                   int secondSize, int charSize, int command, int state, const char* guide,
                   const char* choices, const char* joinText);
int AddScreenCheck(const char* caption, const char* name, int x, int y, int yOffset, int width,
                   int secondSize, int charSize, int command, int state, const char* guide,
                   const char* choices, const char* joinText);
int AddScreenItemX(const char* caption, const char* name, int x, int xShift, int y,
                   int secondSize, int charSize, int state);
int AddScreenButton(const char* caption, const char* name, int x, int xShift, int y, int command,
                    int state, const char* bitmap, const char* guide, const char* choices);
int AddScreenIconButton(const char* caption, const char* name, int x, int command, int state,
                        const char* bitmap, const char* guide, const char* choices);
int AddScreenStatic(const char* caption, const char* name, int x, int yOffset, int width,
                    int secondSize, int command, int state, const char* guide,
                    const char* choices);

// Sheet settings that steer the workbench windows.
struct WorkbenchSettings {
  std::string buttonMask = "111110111";  // operation mode: one character a button
  int scannerDialog = 2;                 // 1: the scanner's own settings screen
  int panelLayout[2] = {0, 0};           // either 2: the bar is a small panel
  int hiddenBar = 0;                     // 2: the bar lies outside the screen
  int otherSettings[4] = {0, 0, 0, 0};   // set with the three above in mode 1
};
extern WorkbenchSettings g_workbench;  // (work_buttons.cpp)
// The workbench grid (SetScreenLayoutMetrics).
struct WorkbenchMetrics {
  int unit = 8, columnStep = 5, rowHeight = 40, barHeight = 114, leftMargin = 40, divisor = 4;
  int visibleColumns = 0, visibleRows = 0, zoomColumns = 0, zoomRows = 0;
  int sheetColumns = 0, sheetRows = 0;   // of the current sheet
};
extern WorkbenchMetrics g_workbenchMetrics;
// Builds and opens the workbench's button bar on "KQE_READ": 0, or -1
// after the message of the failing step.
int BuildOcrWorkButtons(int mode, const char* title);
void SetScreenLayoutMetrics();
// Writes an item's position back to its definition row: 0, or -1 after the
// database layer's message.
int SaveFieldPosition(int tableSlot, int slot, int item);
// A form window lays its items out two columns a character from column 5
// and counts their rows from the bottom of its page: the column and row
// (of an item of `lines` rows) that its definition row keeps.
int FormStoredColumn(int column);
int FormStoredRow(const WindowSlot& s, int row, int lines);
void SendToBothWindows(HWND window, UINT message, WPARAM wParam);

// ---------------------------------------------------------------------------
// Work windows of the screens (work_windows.cpp). The engine binds screens
// to these windows by type; their owner registers the classes, creates the
// windows at start-up and gives the engine what opening needs.

enum class WorkWindow { kMenu, kList, kCard, kSet };
// The class name ("Men", "Lst", "Cad", "Sup") and the created window.
const char* WorkWindowClass(WorkWindow which);
HWND GetWorkWindow(WorkWindow which);
void SetWorkWindow(WorkWindow which, HWND window);
// Registers the data set of a card or set screen in the next free slot:
// 0, or -1 after the message.
using DataSetOpener = int (*)(const char* folder, const char* database, const char* table,
                              int keyNumber);
void SetDataSetOpener(WorkWindow which, DataSetOpener opener);
DataSetOpener GetDataSetOpener(WorkWindow which);
// Registers the class of a work window ("Men", "Lst", "Cad", "Sup"; a
// light grey popup with a dialog frame) with `procedure` unless it is
// registered, and creates its hidden window: the window, kept for
// GetWorkWindow, or null when the class cannot be registered.
HWND CreateWorkWindow(WorkWindow which, WNDPROC procedure, UINT classStyle);
// The list window's procedure, given by its owner; until then the list
// window paints its screen.
void SetListWindowProc(WNDPROC procedure);
// Registers "Lst" and creates its hidden window: the window, or null.
HWND RegisterListWindow(HWND mainWindow);

// Registers a window class of the program unless it is registered: the
// arrow cursor, a stock brush, an icon resource of the program (0: the
// standard icon) and the class name as its menu name. False when it
// cannot be registered.
bool RegisterProgramClass(const char* name, WNDPROC procedure, UINT classStyle, int brush, int iconId);
// Paints the page of `slot` on its window (WM_PAINT of a screen window):
// true when painted, false when the slot is not valid or not the window's
// (the caller leaves the message to the default handling).
bool PaintSlotWindow(HWND window, int slot);

// A window class of the program and its one window, made hidden at start-up.
struct HiddenWindowClass {
  const char* name;           // class name, also the class's menu name
  WNDPROC procedure;
  UINT classStyle;
  DWORD style;                // of the window
  DWORD exStyle = 0;
  int brush = LTGRAY_BRUSH;   // stock brush of the background
  int iconId = 0;             // an icon resource of the program; 0 the standard icon
  const char* title = "";
  HWND parent = nullptr;
};
// Registers the class unless it is registered (arrow cursor) and creates its
// window at 0, 0 with size 0 x 0, not shown: the window, or null when the
// class cannot be registered or the window made.
HWND CreateHiddenWindow(const HiddenWindowClass& spec);
// The window of a class among this program's windows, top-level or child
// (the canvas and the image view live inside other windows once opened);
// another program's window of the class is never taken. Null when none.
HWND FindProgramWindow(const char* className);
