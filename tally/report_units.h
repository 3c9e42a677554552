// Report units and the report text routines: the portable arithmetic of
// printed reports.
#pragma once

#include <string>
#include <vector>

#include "designer/survey.h"

// ---------------------------------------------------------------------------
// Report units (report_units.cpp, portable)

// Output modes of a job.
constexpr int kReportNone = -1;     // accepted by StartPrintJob, writes nothing
constexpr int kReportPreview = 0;   // drawn on a window or a given DC
constexpr int kReportPrinter = 1;
constexpr int kReportTextFile = 2;  // cells become CSV fields

// Unit kinds: how a report unit maps to the device on the printer.
// The printer's logical units are those of the metric mapping modes (0.1 mm,
// 0.01 mm, twips; y up), set from the device's resolution.
constexpr int kUnitLoMetric = 0;  // 0.2 mm, MM_LOMETRIC, scale 2
constexpr int kUnitHiMetric = 1;  // 0.2 mm, MM_HIMETRIC, scale 20
constexpr int kUnitTwips = 2;     // 11/1440 inch, MM_TWIPS, scale 11
constexpr int kUnitPixels = 3;    // scale device pixels, no mapping mode
constexpr int kUnitSheetMm = 4;   // 4 grid dots of a sheet, scale 100 (below)

// A printed sheet counts in report units of four grid dots, a grid dot a
// hundredth of an inch: the unit the reading run places a sheet's fields
// by when no grid ratio is stored (dpi / 100 pixels), so a sheet the
// program printed reads right at 200, 300 and 400 dpi. At scale 100 a
// report unit is 100 logical units of 1/2500 inch. Registration marks keep
// their places in millimetres (SheetMmToLogical).
constexpr int kSheetLogicalUnitsPerInch = 2500;

struct ReportUnitChoice {
  int unitKind;
  int scale;
};
// Unit kind and scale of a printer job from the first letter of its kind
// text, the print type that started it, the scale the caller passed (-1 for
// the table's) and the scale the previous job left (kept by "P").
ReportUnitChoice ChooseReportUnits(char kindLetter, int printType,
                                   int scaleArgument, int previousScale);
// Font size factor of a size code: 4 gives 0.8 ... 14 gives 2.5, others 0.
double SizeCodeFactor(int sizeCode);
// Printer paper (DMPAPER_*) of a paper code: 1 A3, 2 A4, 3 B4, 4 B5, 6 A5,
// anything else A4.
int PaperCodeToPrinterPaper(int paperCode);
// Printer orientation (DMORIENT_*) of an orientation code 1 or 2; 0 for any
// other code, which leaves the printer's own setting.
int OrientationToPrinterOrientation(int orientation);

// The arithmetic part of the output context: page, margins, cursor and the
// CSV line. All cursor values are device units; margins are steps of 5
// report units. Everything is zero at start-up.
struct ReportLayout {
  int mode = 0;
  int printType = 0;         // print-settings layout of the job, 0 direct
  int paperCode = 0;
  int orientation = 0;       // 1 portrait, 2 landscape, else the printer's
  int fontSize = 0;          // text is 2 x this high in report units
  int leftMargin = 0;
  int topMargin = 0;
  int lineSpacing = 0;       // extra report units between lines
  int linePitch = 0;         // report units of one line
  int lineFeedExtra = 0;     // line step added in multi-line boxes
  int originX = 0;           // device origin of a printer page
  int originY = 0;
  int unitKind = 0;
  int scale = 0;             // device units per report unit on the printer
  int ySign = 0;             // 1 preview, -1 printer (metric modes count up)
  double sizeFactor = 0;
  int pageWidth = 0;         // printable page, report units
  int pageHeight = 0;
  int leftCorrection = 0;    // report units taken off the left margin
  int unitDivisor = 0;       // screen pixels per report unit of sheets
  // Cursor.
  int columnOffset = 0;      // x of the next cell from the line start
  int columnOrigin = 0;      // where a line advance puts the column offset
  int extraColumn = 0;
  int lineNumber = 0;
  int extraVertical = 0;
  int frameStyle = 0;        // 0 none, 1 box, 2 rule under, 3/4 open boxes
  int framesOn = 0;
  int rowSpan = 0;           // box height in lines, back to 1 after a box
  int innerMargin = 0;       // both sides of a ReportPrintCell
  int extraCellWidth = 0;    // added once to the next printer cell
  int textHeight = 0;        // of the last measured text
  int lineHeight = 0;        // H of the last cell
  int lastCellTop = 0;       // report units
  int lastCellRight = 0;
  int lastCellTextBottom = 0;
  int lineStyle = 0;         // 0 solid, 2 dotted (SetPrintLineStyle)
  std::string csvLine;       // mode 2: the line being collected
  int csvCells = 0;          // cells of csvLine
  bool csvCellsDropped = false;  // a line of the job had more than kCsvFieldLimit
};

// Where the next formatted cell goes (device units, y before the y sign).
struct ReportCellGeometry {
  int scale;       // s: the scale on the printer, 1 otherwise
  int lineHeight;  // H
  int x0, y0;      // line origin
  int textOffset;  // v: text top below the cell top
  int x, y;        // cell left and top
  int textTop;     // t
};
ReportCellGeometry ComputeCellGeometry(const ReportLayout& layout);
// The same from the plain margins (no printer correction), for
// ReportPrintLines.
ReportCellGeometry ComputePlainCellGeometry(const ReportLayout& layout);
// Device units of `n` report units of vertical space (AddReportSpace) or of
// column space (AdvanceReportColumn, or with `plain` AdvanceReportColumnPlain)
// in the layout's mode and unit kind.
int ScaleReportSpace(const ReportLayout& layout, int n);
int ScaleReportColumn(const ReportLayout& layout, int n, bool plain);
// 1 when the top of the current line lies below the page end of a preview;
// always 0 on the printer and in a file.
int IsPastPreviewPageEnd(const ReportLayout& layout);

// ---------------------------------------------------------------------------
// Report text routines (report_text.cpp, portable)

// Room of a formatted report cell; longer texts are cut at a character
// boundary.
constexpr int kReportCellTextSize = 1024;

// Appends one cell to a CSV line: blanks at both ends trimmed, the text
// quoted when `quote` is set or when it holds a comma, a quote or a line
// end, embedded quotes doubled, then a comma. Every line so written and
// ended by FinishCsvLine reads back (NextCsvRecord, then SplitCsvField) to
// the same cells, line ends inside them included, up to kCsvFieldLimit
// cells.
void AppendCsvField(std::string& line, const char* text, bool quote);
// Ends a line of cells: the comma after the last cell becomes CR LF. The
// line ends inside cells stay as they are.
void FinishCsvLine(std::string& line);
// 1 when a "%" is followed by an "s" within the next four bytes of `format`
// ("%s", "%-10s", ...), else 0.
int FormatHasStringField(const char* format);

// Next field of a comma-separated line through the splitter's own cursor:
// returns the position after a field ended by a comma, -1 after the last
// field of the line (or at the 1000th field), -2 when the field was cut at
// `capacity` bytes. Quotes protect commas and are dropped ("" inside quotes
// is one quote); CR is skipped. After -1 or -2 the splitter is back at
// rest; capacity -1 only puts it there and returns 0.
int SplitCsvField(char* out, int capacity, const char* line);
// Puts the splitter back at rest; returns 0. Two names of one operation.
int ResetCsvFieldSplitter();
int SplitCsvFieldNext();
// The n-th (from 1) comma-separated field of `text`, without quote
// handling, in a buffer the next call overwrites; "" when there is none.
const char* NthCsvField(int n, const char* text);
// 1 + the number of single-byte `separator`s outside double-byte pairs.
int CountDelimitedParts(const char* text, char separator);

// Vertical text: the number of characters (a double-byte character, or a
// pair of half-width blanks, counts one; any other byte one).
int CountVerticalChars(const char* text);
// One cell of vertical text: the character to draw and whether it is drawn
// turned by a quarter ("ー" and "－").
struct VerticalCell {
  std::string text;
  bool rotated = false;
};
// The cells of `text` from top to bottom. With `convert` half-width
// katakana followed by "ﾞ" or "ﾟ" join into one full-width kana, half-width
// small kana become full-width, and other half-width characters take their
// full-width form; a pair of half-width blanks is one full-width blank.
std::vector<VerticalCell> SplitVerticalCells(const char* text, bool convert);
