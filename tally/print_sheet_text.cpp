// Texts of printed sheets and reports: the status and score lines, the
// registration squares, item numbers and left captions, text placed in
// boxes, decorated characters of sheet texts and images at sheet
// positions; and the state of a sheet print run.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/gdi_draw.h"
#include "foundation/sjis_text.h"
#include "screen/screen.h"
#include "tally/report_internal.h"

// The state of a sheet print run that the functions here read: SetPrintOffsetX and
// SetPrintLineExtent write its print option and extents, and DrawPrintShadedBox places its square
// by those extents, so they are set before it.
SheetPrintState g_sheetPrint;

namespace {

// The centre of a span of `room` for an extent of `used`, half up.
int Centred(int start, int room, int used) { return start + RoundHalfUpRatio(room - used, 2); }

// Draws `text` from (x, y) as the report font's text, or as its glyphs'
// outlines on a printer when `asOutlines`.
void TextAt(int x, int y, const char* text, bool asOutlines) {
  HDC dc = ReportDrawDC();
  // With no drawing context or an empty text nothing is drawn.
  if (!dc || !*text) return;
  // Transparent, so the rules and boxes drawn beneath show through the text's cells.
  SetBkMode(dc, TRANSPARENT);
  const int length = static_cast<int>(std::strlen(text));
  if (!asOutlines || !ReportOnPrinter()) {
    TextOutA(dc, x, SignedY(y), text, length);
    return;
  }
  // The glyphs' outlines filled in the text colour, without an edge.
  BeginPath(dc);
  // Between BeginPath and EndPath the text is recorded as the glyphs' outlines into the path
  // rather than drawn.
  TextOutA(dc, x, SignedY(y), text, length);
  EndPath(dc);
  // A brush of the context's current text colour fills the path, and the null pen leaves the
  // outlines without an edge.
  GdiOwner<HBRUSH> ink(CreateSolidBrush(GetTextColor(dc)));
  SelectScope brush(dc, ink.get());
  SelectScope pen(dc, GetStockObject(NULL_PEN));
  FillPath(dc);
}

}  // namespace

void SetReportTextColor(int colorCode) { SetReportTextRgb(ColorFromCode(colorCode)); }

void SetReportTextRgb(COLORREF rgb) {
  // The colour goes to the measuring context; without one the call does nothing.
  if (HDC dc = ReportMeasureDC()) SetTextColor(dc, rgb);
}

// Whether report text is drawn as outlines is decided by the report output's fontAsOutlines.
void ReportTextAt(int x, int y, const char* text) { TextAt(x, y, text, g_reportOutput.fontAsOutlines); }

SIZE ReportTextExtent(const char* text) {
  SIZE size{0, 0};
  if (HDC dc = ReportMeasureDC()) {
    // Measured with the measuring context's selected font; without a context the extent stays 0 by
    // 0, so callers centring by it place the text at the start of the span.
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  }
  return size;
}

void SetPrintOffsetX(int option) { g_sheetPrint.printOption = option; }

void SetPrintLineExtent(int xExtent, int yExtent) {
  g_sheetPrint.xExtent = xExtent;
  g_sheetPrint.yExtent = yExtent;
}

// Status 1 appends 新規, 0 appends 上書, any other value nothing; a nonzero `crossed` appends (×).
void PrintStatusText(const char* text, int status, int crossed) {
  std::string line = text;
  if (status == 1) line += " 新規";
  if (status == 0) line += " 上書";
  if (crossed) line += " (×)";
  SelectPrinterFont(1, 5 * ReportScale());
  ReportTextAt(0, 0, line.c_str());
}

void PrintScore(int score, int x, int y) {
  if (score < 0) return;
  const int s = ReportScale();
  char text[32];
  // "%3d" pads to three places, so 7 prints as "  7 点"; a negative score returned above prints
  // nothing.
  std::snprintf(text, sizeof text, "%3d 点", score);
  SelectPrinterFont(1, 6 * s);
  SetReportTextColor(2);
  ReportTextAt(x * s, y * s, text);
  SetReportTextColor(0);
}

void PrintTextLine(const char* text) {
  const int s = ReportScale();
  SelectPrinterFont(1, 4 * s);
  ReportTextAt(10 * s, 10 * s, text);
}

void DrawPrintShadedBox(int x, int y, int side) {
  HDC dc = ReportDrawDC();
  if (!dc) return;
  const SheetPrintUnits units = CurrentSheetUnits();
  // An item placed at 0,0 with no size yields just the shift the run's extents give every item.
  const SheetItemPlace place =
      PlaceSheetItem(0, 0, 0, 0, g_sheetPrint.xExtent, g_sheetPrint.yExtent, units);
  const int s = units.scale;
  // The square stands in millimetres of the paper, the shift in report
  // units as the items' does.
  const int left = SheetMmToLogical(x, s) + place.dx * s, top = SheetMmToLogical(y, s) + place.dy * s;
  const int size = SheetMmToLogical(side, s);
  SelectScope pen(dc, GetStockObject(BLACK_PEN));
  SelectScope brush(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, left, SignedY(top), left + size, SignedY(top + size));
}

void PrintItemNumber(int i, int left, int top, int right, int bottom) {
  const ScreenItem& item = Item(i);
  const int number = SheetItemNumber(i);
  // Items whose sheet number is below 1 get no number.
  if (number < 1) return;
  const SheetPrintUnits units = CurrentSheetUnits();
  char text[24];
  // Style 2 prints the bare number centred over the field widened by 15; other styles pad to two
  // places and stand right-aligned half a scale unit left of the field.
  std::snprintf(text, sizeof text, item.numberStyle == 2 ? "%d" : "%2d", number);
  // The height is (2 × charSize + 1) × scale / unitDivisor: charSize 3, scale 10 and divisor 1
  // give 70.
  SelectPrinterFont(1, (2 * item.charSize + 1) * units.scale / units.unitDivisor);
  const SIZE size = ReportTextExtent(text);
  const int y = Centred(top, bottom - top, size.cy);
  const int x = item.numberStyle == 2 ? Centred(left, right + 15 - left, size.cx)
                                      : left - size.cx - units.scale / 2;
  ReportTextAt(x, y, text);
}

void PrintItemCaption(int i, const char* caption, int colorCode, int xExtent, int yExtent) {
  const ScreenItem& item = Item(i);
  const SheetPrintUnits units = CurrentSheetUnits();
  const int s = units.scale;
  const SheetItemPlace place = PlaceSheetItem(item.pixelX, item.pixelY, item.pixelWidth,
                                              item.pixelHeight, xExtent, yExtent, units);
  const std::vector<std::string> lines = SplitAtBars(caption);
  if (lines.empty()) return;
  // Every line steps by the height of "□", whatever characters it holds.
  const int textHeight = ReportTextExtent("□").cy;
  const int step = textHeight + 4 * s / units.unitDivisor;
  // The block is the lines' steps less one gap: 3 lines of height 40 with step 44 give 132 − 4 =
  // 128.
  const int blockHeight = step * static_cast<int>(lines.size()) - (step - textHeight);
  // The caption's lines end 2 scale units left of the item, each right-aligned there.
  const int right = place.deviceLeft - 2 * s;
  int y = Centred(place.deviceTop, place.deviceBottom - place.deviceTop, blockHeight);
  SetReportTextColor(colorCode);
  int widest = 0;
  for (const std::string& line : lines) {
    const int width = ReportTextExtent(line.c_str()).cx;
    widest = std::max(widest, width);
    ReportTextAt(right - width, y, line.c_str());
    y += step;
  }
  // Only a one-line caption is framed; y has already moved one step past it, so y − step is that
  // line's top.
  if (lines.size() == 1 && item.frameStyle != 0) {
    DrawSheetRuleFrame(right - widest - s, y - step - s, right + s, y - step + textHeight + s,
                       item.frameStyle, g_sheetPrint.sheetColour);
  }
}

void PrintSheetText(int mode, int x, int y, int width, int height, const char* text) {
  const SIZE size = ReportTextExtent(text);
  // Mode 2 centres across with the text's bottom at y; mode 3 takes sheet units, scales them here
  // and centres only down; other modes centre both ways.
  switch (mode) {
    case 2: ReportTextAt(Centred(x, width, size.cx), y - size.cy, text); break;
    case 3: {
      const int s = ReportScale();
      ReportTextAt(x * s, Centred(y * s, height * s, size.cy), text);
      break;
    }
    default: ReportTextAt(Centred(x, width, size.cx), Centred(y, height, size.cy), text); break;
  }
}

void PrintSheetTextAsOutlines(int x, int y, int height, const char* text) {
  // Drawn as outlines on a printer whatever fontAsOutlines says.
  TextAt(x, Centred(y, height, ReportTextExtent(text).cy), text, true);
}

void PrintCharsDecorated(int i, int x, int y, const char* text, int colorCode) {
  const ScreenItem& item = Item(i);
  // The guide figure needs guide figures on, a print colour that is not monochrome and a mark type
  // other than 1.
  const bool guide = g_sheetPrint.guideFigures == 1 &&
                     !IsMonochromePrint(g_sheetPrint.printColour) && item.markType != 1;
  for (const char* p = text; *p;) {
    // A last byte is taken alone, so a lead byte at the end never pairs with the terminator.
    const int length = *p && p[1] ? SjisCharLength(p) : 1;
    const std::string character(p, length);
    p += length;
    const SIZE cell = ReportTextExtent(character.c_str());
    const int right = x + cell.cx, bottom = y + cell.cy;
    if (item.markType == 1) DrawSheetRect(x, y, right, bottom, 1, PS_NULL, colorCode, 6, 7);
    if (guide) DrawMarkSymbol(x, y, right, bottom, 8, colorCode);
    if (item.frameStyle == 1) DrawSheetRule(x, y, right, bottom, 1, colorCode);
    if (item.frameStyle == 2) DrawSheetBox(x, y, right, bottom, 1, colorCode);
    ReportTextAt(x, y, character.c_str());
    // Each character advances x by its own measured width.
    x = right;
  }
}

int PrintSheetImage(const char* file, int x, int y, int width, int height) {
  const ReportOutputContext& r = g_reportOutput;
  // Only sheet-millimetre units on a printer divide the image's size by unitDivisor.
  const double factor =
      r.unitKind == kUnitSheetMm && ReportOnPrinter() ? 1.0 / CurrentSheetUnits().unitDivisor : 1.0;
  return DrawReportImage(file, x, y, width, height, factor);
}
