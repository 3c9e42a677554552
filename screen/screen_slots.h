// The screen engine's fixed values, its item records and its five window
// slots (see screen.h for the engine as a whole).
#pragma once

#include <windows.h>
#include <imm.h>

#include <string>
#include <vector>

#include "foundation/gdi_draw.h"
#include "foundation/image_cache.h"
#include "screen/calendar_dates.h"
#include "screen/number_format.h"

// ---------------------------------------------------------------------------
// Capacities and fixed values
constexpr int kWindowSlotCount = 5;
constexpr int kFreeSlotState = -9;
constexpr int kMaxScreenItems = 2100;
constexpr int kMaxMultiLineCells = 1024;
constexpr int kMaxScreenFields = 400;
constexpr int kMaxListColumns = 230;
constexpr int kMaxQueryConditions = 8;
constexpr int kEditControlIdBase = 1000;  // + slot
constexpr int kSlotStaticIds[2] = {5000, 5001};
constexpr int kSlotTimerId = 1;
constexpr int kSlotTimerMilliseconds = 1000;
constexpr int kSheetMarginUnit = 4;     // pixels per sheet unit
constexpr int kNoItem = -1;

// Window kinds of a slot. 1 to 10 are also the paper codes of sheet-like
// screens (page painting draws their outline).
constexpr int kWindowKindOrdinary = 0;
constexpr int kWindowKindList = 11;     // no timer, no hover tip
constexpr int kWindowKindImage = 12;    // sized to its background image
constexpr int kWindowKindFull = 13;     // "EXEC": full screen, no hint box

// Screen types of a slot.
constexpr int kScreenTypeMenu = 1;
constexpr int kScreenTypeList = 2;
constexpr int kScreenTypeCard = 3;
constexpr int kScreenTypeSet = 5;
constexpr int kScreenTypeForm = 6;
constexpr int kScreenTypeSheet = 8;

// Item states (the state byte); SetFieldState takes these plus one.
constexpr int kItemEnabled = 0;
constexpr int kItemProtected = 1;
constexpr int kItemHidden = 2;

// Item classes (the frame index of a field row).
constexpr int kItemClassNone = 255;
constexpr int kItemClassNoFrame = 1;
constexpr int kItemClassThinFrame = 2;
constexpr int kItemClassThickFrame = 3;
constexpr int kItemClassIcon = 4;
// The print flag of the buttons of the key bar: a printed screen leaves
// them out.
constexpr int kItemNotPrinted = 255;
constexpr int kItemClassSunken = 5;
constexpr int kItemClassPlan = 6;
constexpr int kItemClassSheet = 7;
// Group values of the function-key buttons.
constexpr int kGroupEnabledKey = 1;
constexpr int kGroupProtectedKey = 2;
constexpr int kGroupEscapeKey = 9;

// Key codes the engine itself gives items and sends.
constexpr int kKeyEscape = 100;
constexpr int kKeyF1 = 112;
constexpr int kKeyCbbox = 131;
constexpr int kKeyRuler = 48;
constexpr int kKeyLineType1 = 132;  // LTYPE1 .. LTYPE5 are 132 .. 136
constexpr int kKeyCycleItem = 150;

// Private window messages between screens, work windows and the main window.
constexpr UINT kMsgScreenCommand = WM_USER + 101;   // 1125, wParam command
// A selection list picked a record for its owner (wParam screen number);
// the owner answers 1 when it took the record.
constexpr UINT kMsgRecordPicked = WM_USER + 102;    // 1126
constexpr UINT kMsgFieldChosen = WM_USER + 103;     // 1127, wParam key code
constexpr UINT kMsgPrintOutput = WM_USER + 104;     // 1128
constexpr UINT kMsgPreviewOutput = WM_USER + 105;   // 1129
constexpr UINT kMsgSlotOpened = WM_USER + 106;      // 1130, wParam slot
constexpr UINT kMsgCloseWindow = WM_USER + 107;     // 1131
constexpr UINT kMsgFieldMessage = WM_USER + 108;    // 1132
constexpr UINT kMsgScreenNumber = WM_USER + 109;    // 1133
constexpr UINT kMsgScreenBuilt = WM_USER + 110;     // 1134, wParam window code
// What a screen window tells its owner: fill its fields (wParam screen
// number), it has closed, and may it close (the owner may veto).
constexpr UINT kMsgFillScreen = WM_USER + 111;      // 1135
constexpr UINT kMsgScreenClosed = WM_USER + 112;    // 1136
constexpr UINT kMsgCloseQuery = WM_USER + 122;      // 1146
constexpr UINT kMsgLineEditLeft = WM_USER + 115;    // 1139
constexpr UINT kMsgScreenBuilding = WM_USER + 116;  // 1140, wParam window code
constexpr UINT kMsgLookupChosen = WM_USER + 118;    // 1142, wParam key code
constexpr UINT kMsgDateChosen = WM_USER + 124;      // 1148
constexpr UINT kMsgFunctionKeys = WM_USER + 129;    // 1153
constexpr UINT kMsgCardPrint = WM_USER + 132;       // 1156; also a pop-up's
                                                    // chosen code
constexpr UINT kMsgHeaderMenu = WM_USER + 138;      // 1162

// ---------------------------------------------------------------------------
// Screen items (item_table.cpp)

// One item of the ScreenItemTable. What a value is formatted by and the text
// it becomes lead the record, so that filling a page of list cells reads one
// cache line of each; the other columns AddScreenItem sets follow; the rest
// are reset there and filled by the loader, the field engine, the reading run
// or painting.
struct ScreenItem {
  std::string displayText;  // what painting and the field engine show
  int length = 0;           // characters or lines; boxes: the width
  int capacity = 0;         // text capacity in bytes
  char kind = 'X';          // 'B' button, 'M' mark, 'R' radio, 'C' check, ...
  char edit = 'L';          // edit letter
  int count = 0;            // choices of R/C, glyph of 'c', image sizing
  std::string caption;     // title; image file name of an image item
  std::string name;        // matched by field references
  int column = 0;          // character units (pixels for sheet items)
  int row = 0;             // rows (pixels for sheet items)
  int yOffset = 0;         // pixels added to the pixel y
  int width = 0;           // characters
  int charSize = 0;        // pixels; <= 0 takes the slot's font unit
  int protectByte = 0;     // non-zero: fixed to the window, not scrolled
  int keyCode = 0;         // command sent by a button (message 1125)
  int state = kItemEnabled;
  int colorA = 0;          // text colour code (the option column)
  int titleStyle = 1;      // caption placement and special classes
  double minimum = 0;
  double maximum = 0;
  std::string guide;       // guide line while focused
  std::string choices;     // choice list / initial value; 'o': its text

  std::string code;        // field code; sheet items: the area code
  int xOffset = 0;         // pixels added to the pixel x
  int itemClass = kItemClassNone;
  int engineByte = 255;
  ImageHandle image = 0;   // bound image of an 'I' item
  int keyCode2 = 0;        // second key column of B, M, R, C
  int colorB = -1;         // box colour code: -1 none, else special or colour
  int pixelX = 0, pixelY = 0, pixelWidth = 0, pixelHeight = 0;
  std::string defaultText;  // also the font spec and the box pattern ('^')
  std::string sheetText;
  std::string fieldName;
  std::string actionClass;  // up to 31 characters
  std::string actionTarget;

  // Values of the field row that built the item.
  std::string minText, maxText, execText, joinText;
  int printFlag = 0;       // kItemNotPrinted: left out of a printed screen
  int recordCode = 0;      // FLDRCD, or FLDIDX for kind 'o'
  int heightValue = 0;     // FLDHIG
  int groupValue = 0;      // 1: a button bound to a key code; key-bar buttons: kGroup*Key
  int groupSize = 0;       // members on member 1, -1 on the others
  int memberNumber = 0;    // number in its repeating group
  int memberIndex = 0;
  int linkValue = 0;       // -1 on repeated copies
  int fontCode = 0;        // face code of its value (0: the entry font)
  int keyField = 0;
  // Card fields: where Enter jumps, where the record's image stands (2
  // right, 0 below, -1 none) and the line break of its CSV output.
  std::string jumpTarget;
  int imagePlacement = 0;
  int tabFlag = 0;

  // OCR-sheet items (item class 7).
  int frameStyle = 0;       // 0 none (design frame), 1 dotted, 2 solid
  int boxWidth = 0, boxHeight = 0, boxGap = 0;  // sheet units
  int boxesPerRow = 0;
  int boxLayout = 0;        // 2 rows, 3 columns
  int rowGap = 0;
  int faceFlag = 0;         // 1: caption in face 1
  int markType = 0;         // 23 circles, 24 ...
  int threshold = 0;
  int fullWidth = 0;
  int overlapDigit = 0;
  int groupMode = 0;
  int strokeWeight = 0;
  int blankNotAllowed = 0;
  int shading = 0;
  int charType = 0;
  int masterError = 0;
  int boxShape = 0;
  int bSize = 0;
  int blankCellFlag = 0;
  int cellFrameStyle = 0;
  int marker = 0;           // -1: frame drawn green
  int numberingMode = 0;    // 1 to 3
  int numberSource = 0;
  int numberStyle = 0;
  int extraNumber = 0;
  int useHandwriting = 0;   // font code 3: the handwriting face
  std::string markChar;
  std::string readValues;   // densities of the last reading, 4 a value
  std::string validChars, refTable, keyItemName, fetchItemName;
  std::string writeItemName, overlayText, conversionText;
  ImageHandle picture = 0;  // picture drawn beside the box
};

struct ScreenItemTable {
  ScreenItem items[kMaxScreenItems];
  int totalCount = 0;      // items of all slots plus those being built
  int buildingCount = 0;   // items of the screen being built (at the end)
};
extern ScreenItemTable g_screenItems;

inline ScreenItem& Item(int i) { return g_screenItems.items[i]; }

// ---------------------------------------------------------------------------
// Window slots (window_slots.cpp)

// Data set of a slot (lists, cards, sets).
struct ScreenDataSet {
  std::string folder, database, table, specFile, specBlock, keyColumn;
  int dbKind = 0;
  int keyNumber = 0;
  int tableSlot = -1;
  int subKind = 0;
};

// Where the rows of a row bar lie: the list's left and right, its first
// row's top and the distance between rows, in content pixels.
struct RowBar {
  int left = 0, right = 0, firstTop = 0, pitch = 1;
};

struct WindowSlot {
  int state = kFreeSlotState;
  int windowCode = 0;
  HWND window = nullptr;
  HWND commandWindow = nullptr;  // receives 1130 and 1125; kept at close
  int windowKind = kWindowKindOrdinary;
  int screenType = 0;
  UINT_PTR timerId = 0;
  int inputMode = 0;             // 1 field input, 2 button selection, 3 = 1
                                 // and the window takes the focus at open
  int openState = 0;             // cursor-movement mode (Enter moves ...)
  int fontUnit = kBaseCharWidth;
  int rowHeight = 3 * kBaseCharWidth - 1;
  int rowPitch = 3 * kBaseCharWidth + 1;
  int topMargin = 8;
  int headerHeight = 0;
  int headerUnit = 0;
  int firstItem = 0, itemCount = 0, lastItem = -1;
  int firstLine = 0, lineCount = 0;
  int linesChanged = 0;          // lines edited since they were read or stored
  std::string linesSheetCode;    // the sheet side the lines were read for
  int contentWidth = 0, contentHeight = 0;
  int windowWidth = 0, windowHeight = 0;
  int clientRight = 0, clientBottom = 0;
  int placingHeight = 0;         // placing height this window was sized by
  int scrollX = 0, scrollY = 0;
  int scrollPosH = 0, scrollPosV = 0;
  int scrollMaxH = 0, scrollMaxV = 0;
  std::string pendingImage;      // background image or next format file
  ImageHandle backgroundImage = 0;
  std::string formatFile;        // ruled-line format file of the slot
  std::string slotText;          // last look-up choice of a button
  int lineEditMode = 0;          // ruled lines being edited (design mode)
  int lineEditLock = 0;
  HWND statics[2] = {nullptr, nullptr};
  HWND editControl = nullptr;
  WNDPROC previousEditProc = nullptr;
  HFONT editFont = nullptr;
  int hasPasswordItem = 0;       // an item of edit letter 'P'
  int cbboxItem = -1, rulerItem = -1, lastLineButton = -1;
  int guideColourFlag = 1;       // 0: guide lines in cyan

  // Values of the screen definition.
  std::string screenDbFolder, screenDatabase, screenCode, screenName;
  std::string keyFields, functionKeys, title;
  std::string spreadsheetProgram;  // SCREXCEL: "" for USER.INI's line
  int openMode = 0, screenNumber = 0, scrWidth = 0, scrHeight = 0;
  int listMode = 0;              // list sub-kind: 1, 2, 4 add a scroll bar
  int frameFlag = 1;             // SCRFRM: item frames drawn
  int buttonsUnframed = 0;       // SCRTRN: buttons drawn without frames
  int borateFlag = 0, lineScrollFlag = 0, listCFlag = 0, ocrCardMode = 0;
  int vFlag = 0, keyUnit = 0;
  HWND owner = nullptr;
  ScreenDataSet dataSet;

  // Field engine values.
  int lastFocusItem = -1;        // target of "/PREV"
  int rowSelectionMode = 0;      // 0, 1, 2, 4
  int rowBarCount = 0;
  int popupButtonItem = -1;
  int mouseX = 0, mouseY = 0;    // last recorded mouse position
  int reorderState = 0;          // list reordering (4: dragging rows)
  int reorderable = 0;
  std::string boxTexts[2];       // texts the two STATIC children show
  RowBar rowBar;                 // the rows of the row bar (rowBarCount)
};
extern WindowSlot g_windowSlots[kWindowSlotCount];

inline WindowSlot& Slot(int s) { return g_windowSlots[s]; }
inline bool IsValidSlot(int s) { return s >= 0 && s < kWindowSlotCount; }

// Display metrics measured once at start-up (InitScreenEngine); tests may
// replace them.
struct ScreenMetrics {
  int screenWidth = 1024;    // SM_CXFULLSCREEN
  int clampHeight = 740;     // SM_CYFULLSCREEN
  int placingHeight = 760;   // SM_CYFULLSCREEN + SM_CYCAPTION
  int captionHeight = 20;    // SM_CYCAPTION
  int vscrollWidth = 16;     // SM_CXVSCROLL
  int hscrollHeight = 16;    // SM_CXHSCROLL (sic: the width metric)
  int screenPixels = 1024;   // SM_CXSCREEN, for the size class
  int functionKeys = 12;     // GetKeyboardType(2): 12, or 15 on older keyboards
};

// The engine's one copy of what is not per slot.
struct ScreenEngineState {
  HWND mainWindow = nullptr;
  HCURSOR arrowCursor = nullptr;
  ScreenMetrics metrics;
  int currentSlot = 0;
  int openingSlot = -1;
  int screenSizeClass = 0;
  int itemExtentRight = 0, itemExtentBottom = 0;
  int refusalFlag = 0;          // set by the main window while it handles 1134
  // Focus and input.
  int currentItem = -1, previousItem = -1, pendingItem = -1;
  int mouseItem = -1;
  int clickItem = -1;
  int hoverItem = -1, hoverTicks = 0;
  int navigationKey = 0;
  int lastCommandKey = 0;
  int fieldEdited = 0;
  int caretColumn = 0, typedDigits = 0;
  int recordedRow = 0, recordedColumn = 0;
  int lastPopupChoice = 0;
  int popupOpen = 0;
  HWND popupWindow = nullptr;
  HIMC imeContext = nullptr;
  HWND imeWindow = nullptr;  // the window imeContext was taken from
  std::string focusText;
  std::string lastGuideLine;
  // Keys and clicks of the field engine.
  int shiftHeld = 0, ctrlHeld = 0;  // at the last message of an edit control
  int imeOpen = 0;                  // open status of the input method then
  int focusMovePending = 0;         // a key moved the pending item
  int clickInProgress = 0;          // a click handler is sending a command
  int enterPressed = 0;             // between Enter's key-down and key-up
  HWND keyDownWindow = nullptr;     // the edit control that took the last key-down
  int keyDownKey = 0;               // and its key, until its key-up
  int currentKeyCode = 0;           // key code of the current item
  int selectedRow = 0;              // row of the row bar
  int recordedX = 0, recordedY = 0;  // pixel position of the item keys left
  int clickX = 0, clickY = 0;       // last click in content coordinates
  int clickSlot = -1;
  int pressedItem = -1;             // button the last press hit
  // The point of the mouse message being handled (client coordinates of
  // `mouseMessageWindow`): where the button went down, even when the
  // pointer has moved on since.
  HWND mouseMessageWindow = nullptr;
  POINT mouseMessagePoint{};
};
extern ScreenEngineState g_screen;

// ---------------------------------------------------------------------------
// Start-up (window_slots.cpp)

// Measures the display, resets the five slots and the item table and
// remembers the main window and the arrow cursor. Returns 0 (it cannot fail).
int InitScreenEngine(HWND mainWindow);
// The owner of the slot that is opening refuses it (call while handling
// 1134): the slot stays bound and shown, without 1130 and focus.
void RefuseScreenOpen();

// ---------------------------------------------------------------------------
// Window slots (window_slots.cpp, window_placement.cpp,
// screen_child_proc.cpp)
// The first free slot (0 to 4), or -1 when all five are in use (quiet).
int FindFreeWindowSlot();
// Binds `window` to a free slot with the items being built (AddScreenItem),
// sizes and shows it, and tells the main window (1140, 1134) and the window
// (1130). Returns 0 when bound (also when the main window refused the open:
// the slot then stays bound without 1130 and focus); -1 after a message for
// no window, no free slot, too many items or a window already shown, with
// the slot and the items being built given back.
int OpenScreenWindow(HWND window, int x, int y, int width, int height,
                     int rowPitch, int windowCode, int inputMode,
                     int openState, int standardItemMode, const char* title);
// Binds the sheet canvas window (class "Ocr") to a free slot, or with
// `slot` >= 0 only re-sizes that slot. Returns 0, or -1 after a message (no
// such window, no free slot, too many items, the window shown already), the
// slot given back.
int OpenSheetCanvasWindow(int slot, int contentWidth, int contentHeight,
                          int windowCode, int noShow);
// Places the bound canvas of slot `slot` inside the workbench window: below
// its button bar, right of its ruler, as large as the workbench allows,
// with scroll bars over the rest of the sheet.
void PlaceCanvasInWorkbench(int slot, HWND workbench);
// Binds the image view window (class "WITHIMAGE") to a free slot. Returns 0,
// or -1 after a message as for OpenSheetCanvasWindow.
int OpenImageViewWindow(int contentWidth, int contentHeight, int windowCode);
void CloseScreenWindow(int slot, int refocus);
void ResetWindowSlot(int slot);
// The slot of the active window, or -1 when no slot holds it (quiet).
int FindActiveWindowSlot();
// Makes the slot of the active window current and refocuses its field.
// Returns the slot, or -1 when no slot holds the active window (quiet;
// nothing changes).
int SelectActiveWindowSlot();
// Makes `slot` current. Returns 0, or -1 when it has no window (quiet; it is
// current anyway).
int SelectWindowSlot(int slot);
void RefocusCurrentField();
// Focuses "/PREV" of the current slot in the input modes 1 and 2. Returns 0.
int RefocusPreviousField();
void RepaintCurrentWindow();
LRESULT ScreenChildWndProc(HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam);
// 1 when (x, y) lies in the design editor's work rectangle, else 0.
int IsPointInWorkArea(int x, int y);

// Size and position of a window being opened, from the width, height and
// position codes (-2 centre, -3 right, -4 bottom, -5 full, -6 zero, -7 at
// the mouse, -8 full height + 30, -9 .. -12 beside the screen).
struct WindowPlacementRequest {
  int x = 0, y = 0, width = 0, height = 0;
  int fontUnit = kBaseCharWidth;
  int itemRight = 0, itemBottom = 0;  // extents of the slot's items
  int listMode = 0;
  int imageWidth = -1, imageHeight = -1;  // kind 12: the background image
  int mouseX = 0, mouseY = 0;
};
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;  // given to MoveWindow
  int contentWidth = 0, contentHeight = 0;  // the size asked for
  int windowWidth = 0, windowHeight = 0;    // with room for scroll bars
  int placingHeight = 0;  // the placing height this window is sized by
};
WindowPlacement ComputeWindowPlacement(const WindowPlacementRequest& request,
                                       const ScreenMetrics& metrics);
// 1 up to 640 pixels, 2 for 800, 3 for 1024, 4 for 1280, 5 for 1600, else 6.
int ScreenSizeClassForWidth(int width);
