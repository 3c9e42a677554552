// Printer fonts, sheet boxes, drawing primitives, the report cursor and
// images in reports (Windows).
#pragma once

#include "tally/tally_graphs.h"

// Printer fonts and vertical text (report_fonts.cpp)
int SelectPrinterFont(int face, int height);
HFONT CreateRotatedFont(int face, int height);
HGDIOBJ SelectRotatedFont(int face, int height);
int SelectFontByName(const char* faceName, int height);
int SelectFontByNameWeight(const char* faceName, int height, int weight);
// The handwriting face "KQMUPA" of box characters. On a printer its text
// is drawn as the glyphs' outlines: a driver that sends the face whole with
// every page it is used on (Wine's PostScript driver spends about 0.15 s a
// page on it) gets a few filled shapes instead, which print the same.
int SelectHandwritingFont(int height);
void DrawVerticalText(int column, int row, int size, int cells,
                      const char* text, int convert, int alignBottom);
void DrawTextAtCell(int column, int row, int size, int face, int colorCode,
                    const char* text);

// Sheet boxes of the same family (report_boxes.cpp)
void DrawNumberedBox(int column, int row, int width, int height,
                     int thickness, int colorCode, int number);
void DrawDashedNumberedBox(int column, int row, int width, int height,
                           int thickness, int colorCode, int number);
void DrawDottedBox(int column, int row, int width, int height, int colorCode);
void DrawCentredText(int x, int y, int width, int height, const char* text);
void DrawPostcodeBoxes(int column, int row, int colorCode, const char* digits,
                       int size, int kind);

// Drawing primitives and formatted cells (report_shapes.cpp,
// report_cells.cpp)
int ReportTextWidth(const char* text);
int ReportTextWidthUnits(const char* text);
int ReportDigitWidth();
int ReportTextOut(int x, int y, const char* text);
void ReportTextOutWrapped(int oneLine, int bytesPerLine, int lineStep, int x,
                          int y, const char* text);
void ReportTextOutAt(int oneLine, int bytesPerLine, int lineStep, int x,
                     int y, const char* text);
void ReportSetFontSize(int face, int size);
void ReportLine(int left, int top, int right, int bottom);
void ReportOpenBox(int left, int top, int right, int bottom, int kind);
void ReportRect(int left, int top, int right, int bottom, int penWidth,
                int colorCode);
void ReportStyledBox(int left, int top, int right, int bottom);
void ReportLineColor(HDC dc, int x1, int y1, int x2, int y2, int width,
                     int colorCode);
void ReportLineScaled(int x1, int y1, int x2, int y2, int width,
                      int colorCode);
void ReportLineScaledWide(int x1, int y1, int x2, int y2, int width,
                          int colorCode);
void ReportBox(int left, int top, int right, int bottom, int colorCode);
void ReportCircle(int x, int y, int radius, int colorCode, int fillCode);
void ReportCellFrame(int width, int height);
void ReportTextBox(int column, int y, int width, int rows, const char* text);

// Formatted cells at the cursor (at most kReportCellTextSize - 1 bytes of
// text). In a text file every cell but ReportPrintLines becomes a field of
// the CSV line, quoted when its format has a "%s" or its text needs it.
void ReportPrintCell(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void ReportPrintCellWidth(int n, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ReportPrintCellAt(int n, int rows, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A box of capacity / bytesPerLine lines; a longer text is cut at its last
// line. Returns the number of lines of the box.
int ReportPrintCellBox(int bytesPerLine, int capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void ReportPrintWrappedList(int lines, int bytesPerLine, const char* format,
                            ...) __attribute__((format(printf, 3, 4)));
void ReportPrintLines(int lines, int bytesPerLine, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Only in a text file: quote mode 1 quotes by the format; any mode quotes a
// text that holds a comma, a quote or a line end.
void ReportCsvCell(int quoteMode, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
int GetLastCellRight();
int GetLastCellTop();
int GetLastCellBottom();
int GetReportLeftEdge();
void SetReportCellFrame(int style);
void SetReportFrameOn(int on);
void SetReportInnerMargin(int margin);
void SetReportRowSpan(int rows);
void SetReportExtraWidth(int width);
void SetReportLinePitch(int pitch);

// Report cursor (report_cursor.cpp)
int AdvanceReportLine(int n);
void AddReportSpace(int n);
void AddReportSpaceScaled(int n);
void AdvanceReportColumn(int n);
void AdvanceReportColumnPlain(int n);
int SetReportFontWidth(int n, int line);
void SetReportColumnStart(int n, int line);
int GetReportPosition(int* columnOffset, int* line);
void SetReportPosition(int columnOffset, int line);
void SetReportMargins(int leftMargin, int topMargin);
void SetReportLeftMarginSteps(int leftMargin);
void SetReportTopMarginSteps(int topMargin);
int ReportPastPageEnd();
// 1 while the next row still fits on the preview page; always 1 on the
// printer and in a file, where callers break pages themselves.
int ReportRowFits();

// Printing screens and OCR sheets through the report output
// (print_window.cpp, print_fields.cpp, print_sheet_text.cpp,
// sheet_primitives.cpp, print_sheet_field.cpp, print_sheet_boxes.cpp).
//
// Screen items print at their pixel position plus the offsets given,
// shifted by the page margins (and 10 report units further in a preview)
// and scaled on the printer. OCR-sheet items print in millimetres of their
// canvas (SheetPrintUnits), shifted by the registration extents.

// What sheet printing reads of the current sheet, and its state.
struct SheetPrintState {
  // The sheet's settings.
  int printColour = 0;        // c: 0 black, 40 pale black, 41/44/47 colours, + 1 pale
  int guideFigures = 0;       // ＩＮＴ８: 1 guide figures in write-in boxes
  int keyNumbering = 0;       // 予備３: 1 the key field gets guides, 2 never
  int unclearMarkMargin = 0;  // 不明瞭マーク境界値: marks this near the threshold get " ?"
  std::string lastKeyName;   // the sheet's key field
  std::string printFont;      // face of box characters (USER.INI PFONT); "" the default
  // State of a print run.
  int printOption = kSheetPrintPlain;  // SetPrintOffsetX
  int xExtent = 0, yExtent = 0;        // registration extents, screen pixels
  int sheetColour = 0;                 // colour of frames: c, or 9 in the answer print
};
extern SheetPrintState g_sheetPrint;  // (print_sheet_text.cpp)

// Prints the items and ruled lines of window slot `slot` at offset (x, y),
// y taken from below the slot's header band: the same walk as the screen's
// page painting, each item through the field printing below. In a text
// file each line of the screen becomes one CSV line of its captions and
// values, left to right.
void DrawWindowItems(int slot, int x, int y);
// A rectangle with the black stock pen: left and top sides, then bottom and
// right; the fifth value is not used.
void PrintFieldFrame(int x1, int y1, int x2, int y2, int unused);
// An item's caption centred in its caption rectangle, in face 0 at twice
// the item's character size; nothing for a hidden item or one not printed
// (kItemNotPrinted: the buttons of the key bar).
void PrintFieldText(int item, const char* text, int xOffset, int yOffset);
// An item's value in its box: "×", "○", "◎" for two-state marks,
// postcodes as "〒%s", images, vertical text, a diagonal for line items,
// shrunk to fit where the screen shrinks it.
void PrintFieldValue(int item, const char* text, int xOffset, int yOffset);
// The box frame of an item (twice for item class 3); nothing for hidden,
// protected or not printed items, item class 1, title style 10 or kinds 'R'
// and 'C'; edit letter 'V' swaps width and height.
void PrintFieldMarks(int item, int xOffset, int yOffset);
// A ruled line: on the printer width mode 1 is 0.14 mm and 2 is 0.32 mm
// (14 and 32 units of a sheet's page), dashed 0.3 mm on and 0.5 mm off after
// SetPrintLineStyle(2); in a preview 1 or 2 pixels. Lines of a sheet stand
// in millimetres like its items; lines of a screen stand with its fields.
void DrawPrintThickLine(int x1, int y1, int x2, int y2, int widthMode, int colorCode);
// One OCR-sheet item (image, text item, write-in or check field) with its
// boxes, guides, labels, marks, title, frame and number; the extents are
// those of the registration squares (SetPrintLineExtent).
void PrintSheetField(int item, int xExtent, int yExtent);

// Sheet and report texts.
// `text` in Gothic at the page origin, followed by " 新規" (status 1) or
// " 上書" (status 0) and, when `crossed`, " (×)".
void PrintStatusText(const char* text, int status, int crossed);
// "%3d 点" in red at report (x, y); nothing for a score below 0.
void PrintScore(int score, int x, int y);
void PrintTextLine(const char* text);
// The registration extents of later sheet items, in screen pixels.
void SetPrintLineExtent(int xExtent, int yExtent);
// The sheet print option: kSheetPrintPlain, kSheetPrintBlank or
// kSheetPrintAnswer.
void SetPrintOffsetX(int option);
// A black square of `side` millimetres at (x, y) millimetres of the paper,
// shifted by the registration extents (a registration mark).
void DrawPrintShadedBox(int x, int y, int side);
// The number of a numbered sheet item left of it (or centred over it for
// number style 2), device rectangle of the item given.
void PrintItemNumber(int item, int left, int top, int right, int bottom);
// A caption split at "|" into lines, right-aligned left of the item and
// centred on its height; one line of a framed item gets a frame.
void PrintItemCaption(int item, const char* caption, int colorCode, int xExtent, int yExtent);

// Sheet drawing primitives: device units, y not yet signed.
void DrawPrintBox(int left, int top, int right, int bottom);
// Two horizontal lines from left + 0.5 mm to right - 0.3 mm and two
// vertical lines 0.7 mm beyond the top and the bottom.
void DrawCropFrame(int left, int top, int right, int bottom);
// A ruled frame of a sheet in black or pale black (on the printer only: a
// vertical rule as one line, any other as a crop frame, dashed); a colour
// other than 0 and 40 draws a box of that thickness instead.
void DrawSheetRule(int left, int top, int right, int bottom, int thickness, int colorCode);
// A frame by its style: 2 (a solid frame or shading) a box of thickness 1
// in the current line style, any other value (-1, 0, 1) the ruled frame;
// a colour other than 0 and 40 always a box.
void DrawSheetRuleFrame(int left, int top, int right, int bottom, int frameStyle, int colorCode);
// A rectangle in the current line style, 0.1 mm wide per thickness.
void DrawSheetBox(int left, int top, int right, int bottom, int thickness, int colorCode);
// Dots at the corners of a rectangle (once where corners meet), on the
// printer only and never in the answer print: one dot each (`single`) or
// four around each.
void DrawSheetCornerDots(int left, int top, int right, int bottom, int single);
void DrawDoubleEllipse(int left, int top, int right, int bottom, int colorCode);
// A handwriting guide in a box: a vertical bar, and for any symbol but 1
// the figure 8 of two double circles, in the pale form of the print colour.
void DrawMarkSymbol(int left, int top, int right, int bottom, int symbol, int printColour);
void DrawOvalMark(int x1, int x2, int y, int colorCode);
// An oval box; colour code 100 draws it marked (black, filled).
void DrawMarkEllipse(int left, int top, int right, int bottom, int colorCode);
// An ellipse box, dotted in line style 2, else doubled; colour code 100
// draws it marked.
void DrawMarkCircle(int left, int top, int right, int bottom, int colorCode);
// A rectangle (rounded by `corner` when above 1) in a pen style (5 none)
// and colour, filled by a hatch (6 solid, negative none).
void DrawSheetRect(int left, int top, int right, int bottom, int corner, int penStyle,
                   int penColour, int hatch, int fillColour);
void DrawSheetFrame(int left, int top, int right, int bottom, int thickness, int colorCode);
// An image file with its top left at device (x, y), at its own size (in
// sheet jobs divided by the unit divisor) when `width` or `height` is
// negative, else at the size of the last image. 0, or -1 when the file
// does not load (nothing drawn, not reported).
int PrintSheetImage(const char* file, int x, int y, int width, int height);
// Text in a box: mode 0 and 1 centred in a device box, 2 centred above it,
// 3 from report x centred on a report box's height.
void PrintSheetText(int mode, int x, int y, int width, int height, const char* text);
// A text on one line from device x, centred on a device box's height from
// y, drawn on a printer as its glyphs' outlines: they stand where the DC
// measures them (MeasureOutlineInk), while a driver that sizes the font by
// its own rule moves the end of its text.
void PrintSheetTextAsOutlines(int x, int y, int height, const char* text);
// A text on one line from device (x, y), each character's cell decorated
// as its sheet text item asks (frame, white ground, guide figure).
void PrintCharsDecorated(int item, int x, int y, const char* text, int colorCode);

// Images in reports (report_images.cpp)
void ReportDrawImage(const char* file, int x, int y, int width, int height);
void ReportImageCell(const char* file, int x, int y, int width, int height,
                     double sizeFactor);
void ReportPlaceImage(const char* file, int n);
// 0 when printed; -1 for an empty name, a file that is not BMP or TIF, a
// BMP with 300 ink pixels or fewer, or a file that does not load.
int ReportPrintImageAt(const char* file, int x, int y);
int ReportPrintImage(const char* file, int row, int column);
int GetReportImageFileSize(const char* file, int* width, int* height);
int FindImagePageFile(int page, const char* folder);
// Lists the page images 01, 02, ... of `folder` up to the first gap (at most
// 99) as "01,02,..." in g_reportOutput.imageList. Returns 0.
int ListImageFiles(const char* folder);
