// Where the parts of a printed OCR sheet go.
#pragma once

#include "screen/choice_label_fit.h"
#include "tally/graph_values.h"

// ---------------------------------------------------------------------------
// Where the parts of a printed OCR sheet go (sheet_units.cpp, portable).
// Sheet items are laid out in canvas pixels (gu of them a grid step, the
// sheet's millimetre); on the report page a sheet counts in report units of
// one grid step, s device units each (the scale; at 100 % a grid step
// prints 1/25 inch, its dots 1/100 inch, kSheetLogicalUnitsPerInch), and
// fonts and extents given in screen pixels are divided by the unit divisor
// ud. Rounding is half up.

struct SheetPrintUnits {
  int scale = 1;        // s: device units per report unit (1 in a preview)
  int unitDivisor = 4;  // ud: screen pixels per report unit
  int gridUnit = 4;     // gu: canvas pixels per grid step
};

// round(numerator / denominator), half up (towards +infinity); the
// denominator is above 0.
int RoundHalfUpRatio(long long numerator, long long denominator);

// Millimetres of the paper in the device units of a sheet printed at
// `scale` (logical units of 1/2500 inch at 100 % on the printer, report
// units of four grid dots in a preview), rounded half up: where the
// registration marks go, which stand in millimetres, not in grid dots.
int SheetMmToLogical(int mm, int scale);

// An item's place: the registration shifts and its rectangle in report
// units and in device units (y not yet signed).
struct SheetItemPlace {
  int dx = 0, dy = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int deviceLeft = 0, deviceTop = 0, deviceRight = 0, deviceBottom = 0;
};
// The place of an item whose pixel rectangle is (x, y, width, height) on a
// page whose registration squares stand xExtent and yExtent screen pixels
// in (0: none, the items then stand 5 report units up and left).
SheetItemPlace PlaceSheetItem(int x, int y, int width, int height, int xExtent, int yExtent,
                              const SheetPrintUnits& units);

// Sizes of a field's boxes in report units (bw, bh, st) and device units
// (wd). A field of kind letter 'Z' shares its width among its boxes.
struct SheetBoxSize {
  int width = 0, height = 0;  // bw, bh
  int gap = 0;                // the pitch, 0 when negative
  int step = 0;               // st = bw + gap
  int deviceWidth = 0;        // wd
};
SheetBoxSize SizeSheetBoxes(int boxWidth, int boxHeight, int pitch, int boxCount, bool sharedWidth,
                            int scale);

// The device rectangles of a field's boxes, box 1 first.
struct PrintedBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct SheetBoxLayout {
  bool check = false;       // a check field (else a write-in field)
  bool answerFrames = false;  // write-in boxes framed as in the answer print
  int boxCount = 0;
  int arrayRows = 0;        // check fields: rows of a grid (0: one row)
  int arrayDirection = 0;   // 2 row by row, 3 column by column
  int rowStep = 0;          // report units between the rows of a grid
};
// Write-in boxes stand (gap x s + wd) apart from the item's left; check
// boxes (and the answer print's write-in frames) one step st apart, in a
// grid when the field has one. Every box starts from the item's exact
// device left, so a field off the millimetre grid prints where the reading
// run measures it.
std::vector<PrintedBox> LayoutSheetBoxes(const SheetItemPlace& place, const SheetBoxSize& size,
                                         const SheetBoxLayout& layout, int scale);

// Sheet print options (SetPrintOffsetX).
constexpr int kSheetPrintPlain = 0;
constexpr int kSheetPrintBlank = 1;   // blank sheets: guides and numbers
constexpr int kSheetPrintAnswer = 2;  // a read sheet with its values and marks

// Device height of the font of box characters (hb).
int SheetBoxCharHeight(int printOption, int boxWidth, int boxHeight, int scale);
// Device height of a choice label standing whole inside its box: the font
// size fs times WholeLabelScale (screen/choice_label_fit.h, with
// LabelIsOneByte, the rules the canvas shares).
int SheetLabelHeight(int fontSize, unsigned char labelByte, const SheetPrintUnits& units);

// The mark of a box in the answer print: its grey level (0 black to 255)
// and the density compared with the threshold (in percent for ovals).
struct AnswerMark {
  int grey = 0;
  int density = 0;
  bool oval = false;  // "●" for ovals, "レ" for square boxes
};
AnswerMark GradeAnswerMark(int markType, int densityPerMille, int threshold);
// Whether " ?" follows the mark: the density within the unclear margin.
bool IsUnclearMark(const AnswerMark& mark, int threshold, int unclearMargin);

// The guide a write-in box gets on a blank sheet.
enum class WriteInGuide { kNone, kBar, kFigure8, kDots };
struct WriteInGuideCase {
  int box = 1;                  // P, from 1
  int boxCount = 0;
  bool valueEmpty = true;
  bool overlayHasChar = false;  // the overlay text has a character for the box
  int guideFigures = 0;         // the sheet's ＩＮＴ８
  int printColour = 0;          // c
  bool keyField = false;
  int keyNumbering = 0;         // the sheet's 予備３
  std::string typeMask;         // 10 characters "0"/"1"
  std::string maximum;          // the field's maximum text
  int strokeWeight = 0;         // 1: guide dots
};
WriteInGuide ChooseWriteInGuide(const WriteInGuideCase& c);
// True for the print colours that print in monochrome (0 and 40).
inline bool IsMonochromePrint(int printColour) { return printColour == 0 || printColour == 40; }

// The rectangle of an item's title (device units), or none.
struct SheetTitleCase {
  int deviceLeft = 0, deviceTop = 0, deviceRight = 0, deviceBottom = 0;
  int scale = 1, gridUnit = 4;
  int pitch = 0, labelPosition = 20, titlePosition = 5, titleFrame = 0, shading = 1;
  int rowStep = 0;
  bool textItem = false;
  int textWidth = 0, textHeight = 0;  // of the title in the title's font
};
struct SheetTitleRect {
  bool shown = false;
  int left = 0, top = 0, right = 0, bottom = 0;
};
SheetTitleRect PlaceSheetTitle(const SheetTitleCase& c);
