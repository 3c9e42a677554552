// Ruled lines of screens and sheets, and the values of the design view.
#pragma once

#include "screen/screen_slots.h"

// ---------------------------------------------------------------------------
// Ruled lines of screens and sheets, and the design view (ruled_lines.cpp,
// design_view.cpp). The screen engine loads and paints the lines; the sheet
// designer edits them and sets the design view's values, which painting
// reads.

constexpr int kMaxRuledLines = 300;
constexpr int kRuledLineCutFrame = 99;  // size code of the cutting frame

// One ruled line: end points in content pixels of its window.
struct RuledLine {
  char kind = 0;        // 'L' line, 'C' drawn but not picked, 0 free
  int sizeCode = 0;     // 1, 2, 5 dashed, 7, 8, 99 cutting frame
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
extern RuledLine g_ruledLines[kMaxRuledLines];  // lines of all window slots

// The one ruled-line editing state.
struct RuledLineEditState {
  int selectedLine = -1;
  int shownLine = -1;
  int grabbedEdge = 0;
  int moved = 0;
  int dragMode = 0;
  int gridSnap = 1;
  int frameRequest = 0;  // the next line drawn on the sheet is a cutting frame
};
extern RuledLineEditState g_lineEdit;

// The format file name of the first free window slot (the window opened
// next); shares its buffer with the background image name.
void SetNextWindowFormatFile(const char* name);
// The format file name of a given slot.
void SetWindowFormatFile(int slot, const char* name);
// The background image of the window opened next; that window is sized to
// the image (window kind 12).
void SetNextWindowImage(const char* name);
// Gives back the ruled lines of a slot (kind 0) and empties its range;
// nothing of them is left to be stored.
void FreeSlotRuledLines(int slot);
// Loads a window's ruled lines (ruled_line_store.cpp) from its format file,
// or else from its screen's S_LINE rows (the project sheet's MUPA_LIN
// rows), into a run of free entries of the table. Returns 0 (also when the
// table has no room: the window then shows none), or -1 when the slot has
// neither a format file nor a screen database, or the format file can be
// neither read nor made (quiet). A missing format file is made empty, with
// a message; database failures were reported by the database layer.
int LoadLineDefinitions(int slot);

// Design-mode selection: the rectangle the design editor shows (state 1 or
// 4), framed by page painting.
struct DesignSelection {
  int state = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};
extern DesignSelection g_designSelection;

// Work rectangle of the design editor (inclusive edges).
struct DesignWorkRect {
  int left = 0, top = 0, right = -1, bottom = -1;
};
extern DesignWorkRect g_designWorkRect;

// Paper settings of the current sheet side, as far as painting reads them.
struct SheetPaperSettings {
  int printColourState = 0;  // 0 and 40: monochrome printing
  int int8 = 0;              // ＩＮＴ８: guide marks in handwriting cells
};
extern SheetPaperSettings g_sheetPaper;

// The sheet canvas window ("Ocr") and its grid.
struct SheetCanvasState {
  HWND window = nullptr;
  int scale = 4;           // pixels per millimetre (dots per grid unit)
  int columns = 0, rows = 0, pitch = 0;  // grid extent of the canvas
  int displayRatio = 100;  // pictures beside sheet items, in percent
};
extern SheetCanvasState g_sheetCanvas;

inline int SheetDotsPerGridUnit() { return g_sheetCanvas.scale; }
