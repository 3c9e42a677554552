// The print settings of a report: portable values and the settings file.
#pragma once

#include "tally/report_units.h"

// ---------------------------------------------------------------------------
// Print settings (print_settings.cpp, portable; the file and the tables in
// print_settings_file.cpp and print_tables.cpp)

// Print types: the screen that opens the print settings names one; it
// chooses their defaults, their fields and where they are kept.
constexpr int kPrintTypeList = 1;         // the list of a list-form screen
constexpr int kPrintTypeCards = 3;        // cards of the card-form window, a page each
constexpr int kPrintTypeLabels = 4;       // labels of the card-form window
constexpr int kPrintTypeTally = 25;       // tally and cross tabulation tables
constexpr int kPrintTypeBarGraph = 26;    // bar graphs (a width per 1 %)
constexpr int kPrintTypeChoiceGraph = 27; // choice graphs (a width per 1 %)
constexpr int kPrintTypePieGraph = 28;    // pie graphs (a diameter)
constexpr int kPrintTypeRadarGraph = 29;  // radar graphs (a diameter, a maximum)
constexpr int kPrintTypeImageList = 30;   // stored images in cells
constexpr int kPrintTypeFieldList = 32;   // the list of write-in fields

// The one set of current print and output settings. The first 33 are the
// fields of a line of the print-settings file, in its order; each bears the
// name of the screen field that edits it. The rest belong to the screen
// that shows them and the tables of tallies.
struct PrintSettings {
  std::string code;             // 1 print code (6 bytes)
  std::string startCode;        // 2 SNO, IMGNO (50)
  std::string endCode;          // 3 ENO (50)
  std::string paper;            // 4 YOSI: "Ａ４縦", "Ｂ５横", ... (6)
  int topMargin = 0;            // 5 TMGN
  int charSize = 0;             // 6 INJI
  int leftMargin = 0;           // 7 LMGN
  int lines = 0;                // 8 LINE: lines or image rows per page
  int lineSpacing = 0;          // 9 LPCH
  int reserved10 = 0;           // 10-12: kept, edited by no field
  int reserved11 = 0;
  int reserved12 = 0;
  double previewReduction = 1.0;  // 13 divisor of the preview page
  int labelWidth = 0;           // 14 LWID
  int labelHeight = 0;          // 15 LHIG: also the graph width of bar
                                // graphs and the image cell size
  int columns = 0;              // 16 RCNT: labels across, graphs or images
                                // per row
  int labelRows = 0;            // 17 LCNT
  int gapX = 0;                 // 18 RSPC: between graphs or images across
  int gapY = 0;                 // 19 GSPC: between tables, graphs or images
  int labelTop = 0;             // 20 YMGN
  int labelLeft = 0;            // 21 XMGN
  int framePrint = 0;           // 22 WPRN: 1 prints label frames
  int notch = 0;                // 23 NOTCH: width of 1 %, or a diameter
  int upperLimit = 0;           // 24 TMAX
  int lowerLimit = 0;           // 25 TMIN
  int quoteTexts = 0;           // 26 DQPUT, PSORT
  int reserved27 = 0;           // 27
  std::string field;            // 28 FCODE, PRFIELD (50)
  std::string file;             // 29 CSV file, IMGPATH, KEIS (256)
  int titleLine = 0;            // 30 TTLPUT
  int pageNumbers = 0;          // 31 NOPUT: code numbers, or page numbers
  int radarMaximum = 0;         // 32 SAIDAI: percent
  int firstLabel = 0;           // 33 LABSTT
  // Not in the file.
  int printType = 0;            // of the screen that opened the settings
  int tallySetting = 1;         // クロス設定: 1 simple, 2 and 3 crossed
  std::string printItems;       // 印字項目: "0"/"1" a printed item
  std::string countPercent;     // 件数％印字: counts, percentages(, legend)
  int percentBase = 0;          // 百分率計算
};
extern PrintSettings g_printSettings;

// Number of fields of a line of the print-settings file.
constexpr int kPrintSettingsFields = 33;

// One line of the print-settings file, line end not included: the 33
// fields separated by commas; texts as they are, in quotes when they hold a
// comma, a quote or a line end (quotes doubled); RSPC and GSPC always 0.
std::string FormatPrintSettingsLine(const PrintSettings& settings);
// Reads the fields of a line into `settings`; fields the line lacks keep
// their values, texts are cut to their room, RSPC and GSPC become 0.
// Returns the number of fields read.
int ParsePrintSettingsLine(const char* line, PrintSettings& settings);
// The first field of a line: the print code it keeps.
std::string PrintSettingsLineCode(const char* line);
// The settings of a code that has no line: the defaults of the print type
// in `settings` (labels of type 4 have their own). SNO, ENO and the fields
// without a default keep their values.
void SetDefaultPrintSettings(PrintSettings& settings, const char* code);
// The print code of tallies and graphs: "EQPG%02d" of the output kind of
// the tally setting (TallyKindOfSetting).
std::string TallyPrintCode(int printType, int tallySetting);

// A paper as the print settings name it (YOSI): its size in tenths of a
// millimetre as it lies, the report layer's paper code and orientation.
struct PaperSpec {
  int paperCode = 2;        // 1 A3, 2 A4, 3 B4, 4 B5, 6 A5, 7 A6, 8 a card
  int orientation = 1;      // 1 portrait, 2 landscape
  int widthTenthMm = 2100;
  int heightTenthMm = 2970;
};
// The paper named by its first two characters ("Ａ４", "はがき", ...);
// "横" as its third character turns it (not a postcard or envelope). An
// unknown name is A4.
PaperSpec PaperOfSetting(const std::string& paper);

// The page of the print-settings screen's preview: the paper at 0.51 pixels
// a tenth of a millimetre, divided by the preview reduction (rounded half
// up); its printable frame `inset` pixels inside each edge, drawn for every
// paper but postcards and envelopes.
struct PreviewPage {
  int width = 0;
  int height = 0;
  int inset = 0;
  bool framed = true;
  double zoom = 1.0;  // report units (0.2 mm) a pixel
};
PreviewPage ComputePreviewPage(const std::string& paper, double reduction);
// The output kind of a tally setting (1 to 3) in a print type: the
// setting plus 0 (25), 3 (26), 5 (27), 7 (28) or 9 (29).
int TallyKindOfSetting(int printType, int tallySetting);
// 件数％印字 after box `box` (1 counts, 2 percentages, 3 the counts of a pie's
// legend) was set to `on`: counts and percentages never both off (turning
// one off turns the other on); type 28 keeps three flags, the others two.
std::string ToggleCountPercent(const std::string& flags, int box, bool on, int printType);
