// The report output context, print jobs and the print-settings file and
// tables (Windows).
#pragma once

#include <windows.h>

#include "foundation/gdi_draw.h"
#include "tally/sheet_units.h"

// Report output context and print jobs (report_job.cpp; the title and page
// number in report_cells.cpp)

// The one current output target. The print-settings window fills the page
// values, the print type, the preview target and the request fields before
// it asks its owner for output.
struct ReportOutputContext : ReportLayout {
  HWND owner = nullptr;            // disabled while a printer job runs
  int fromPrintSettings = 0;       // -1 begun directly, 0 by print settings
  HWND requestingWindow = nullptr;  // gets 1129 when a print-settings job ends
  int requestParameter = 0;
  int aborted = 0;                 // the abort dialog's button was pressed
  HDC dc = nullptr;
  GdiOwner<HFONT> font;            // the report font
  HGDIOBJ replacedFont = nullptr;  // the DC's font before the report font
  int fontFace = -1;               // cache key of the report font
  int fontHeight = -1;
  bool fontAsOutlines = false;     // the report font's text goes to printers as outlines
  HANDLE textFile = INVALID_HANDLE_VALUE;  // the work file of textPath
  std::string textPath, textWork;
  bool textFailed = false;         // a write did not go through
  bool textWritten = false;        // the last text-file job's file is in place
  // Preview target: a window (its DC is taken and given back) or a DC the
  // caller owns; zoom scales the client area into report units.
  HWND previewWindow = nullptr;
  HDC previewDC = nullptr;
  int previewWidth = 0;            // client size when a DC is given
  int previewHeight = 0;
  double previewZoom = 1.0;
  int savedDcState = 0;            // SaveDC of a given preview DC
  bool dcFromWindow = false;
  bool jobOpen = false;            // from a successful StartPrintJob to its end
  // Printer job.
  std::string printerName;
  // The spooler's job title: `documentName` when set, else the report's
  // own name (the title of the print settings it was asked from, set as
  // they apply), else the program's.
  std::string documentName;
  std::string reportName;
  HWND abortDialog = nullptr;
  bool pageOpen = false;
  int pagesStarted = 0;
  bool documentAborted = false;
  // Images in reports (the print settings set the percentage and gaps).
  int imageWidth = 0;              // report units of the last placed image
  int imageHeight = 0;
  int imageSizePercent = 100;
  int imageGapX = 0;
  int imageGapY = 0;
  std::string imageList;           // "01,02,..." of ListImageFiles
};
extern ReportOutputContext g_reportOutput;

// Describes the page of the next job: owner window (the active window for
// the second form), paper code, orientation, font size and margins. The
// print type becomes 0 and the job counts as begun directly. Return 0.
int BeginReportOutput(HWND window, int paperCode, int orientation,
                      int fontSize, int leftMargin, int topMargin);
int BeginReportOutputActive(int paperCode, int orientation, int fontSize,
                            int leftMargin, int topMargin);
// Opens the output target. `kindText` is the kind letter on the printer and
// the file's path in mode 2. Returns the printer DC, 1 for the preview, a
// file or mode -1, and 0 when the print dialog was cancelled or the target
// could not be opened (after a message) or for an unknown mode.
INT_PTR StartPrintJob(int mode, const char* kindText, int originX,
                      int originY, int scale);
INT_PTR StartPrintJobDefault(int mode, const char* kindText);
// Page setup of the printer DC: mapping mode, viewport origin, left
// correction, unit divisor and, unless the print type is 3 or 37, the report
// font. The page itself starts with the first thing drawn on it, so a job
// never ends in a blank page. Returns 0.
int StartPrintPage();
// Starts the next printer page now, drawn on or not (nothing happens when
// one is open, and nothing in a preview or a file). Returns 0, or -1 when
// the page cannot be started (the spooler refused it, or the job was
// aborted): not reported; the job counts as aborted, so the caller's next
// AbortPrintJob ends the document and returns -1.
int BeginPrintPage();
// Ends the printer page (if anything was drawn on it) and resets the cursor
// in every mode. Returns 0.
int NextPrintPage();
// Closes the target; a CSV line not yet ended is written first. A text
// file is written beside its target and replaces it in one step only when
// every write went through: a failed or partial write leaves the file that
// was there, and ReportTextFileWritten tells it. -1 when the printer
// refused the finished document (its spooler would not take it: not
// reported here), else 0.
int EndPrintJob();
// After a text-file job ended: whether every line reached the file and the
// file took the target's place.
bool ReportTextFileWritten();
// Writes `text` to the open text file, each "\n" as CR LF; a failed write
// marks the job as failed.
void WriteReportText(const char* text);
// -1 when the user pressed the abort dialog's button or a page could not
// be started (the document is then aborted), else 0. Waiting messages of
// the abort dialog are handled first.
int AbortPrintJob();
void PrintCenteredTitle(const char* text);
// Draws the page number centred at the foot of the page when `flag` is 1.
void PrintPageNumber(int number, int flag, int position);
int GetReportPageWidth();
int GetReportPageHeight();
// Preview on a window: its DC with the zoom and the scroll offsets.
HDC BeginPreviewOutput(HWND window, int scrollX, int scrollY);
void EndPreviewOutput();
// Preview targets for the next StartPrintJob in mode 0: a window (with the
// zoom of the print-settings window), or a DC of the given client size
// that the caller owns and keeps after the job.
void SetReportPreviewWindow(HWND window, double zoom);
void SetReportPreviewDC(HDC dc, int width, int height, double zoom);
// Registers the class "Prn" of the print-settings window and creates the
// hidden window "印刷設定". Returns the window, or null.
HWND RegisterPrintSettingsClass();
// Registers the class "Fom" of the page preview and creates it hidden in
// the print-settings window (made first). Returns it, or null.
HWND RegisterSettingsListClass();
// Pen style of later report lines: 0 solid, 2 dotted.
void SetPrintLineStyle(int style);

// The print-settings file (print_settings_file.cpp) and the print tables
// of tallies and graphs (print_tables.cpp), both into and out of
// g_printSettings.

// "<program folder>\<program name>.MEM".
std::string PrintSettingsFilePath();
// Loads the line of `code` into g_printSettings (fields the line lacks keep
// their values); without the file or its line, the defaults of the print
// type. Returns 0.
int FindPrintSettingsLine(const char* code);
// Writes g_printSettings as one line (CR LF). 0, or -1 when the write
// failed (not reported).
int WritePrintSettingsLine(HANDLE file);
// Saves g_printSettings as the first line of the file, the lines of the
// other codes after it as they were. 0; -1 when the work file cannot be
// written or cannot replace the file (after the message; the file is as
// it was).
int SavePrintSettings(const char* code);
// Loads the MUPA_PRN row of `code` into g_printSettings by its print type,
// adding the row with the type's defaults when missing; for the image list
// also the folder of its images (setting 29) from CSVFILE of MUPA_MEM. 0,
// or -1 when a table cannot be opened or the row not added (reported by the
// database layer).
int LoadPrintTableSettings(const char* code);
// Writes g_printSettings into the MUPA_PRN row of `code` (added when
// missing), and the image list's folder. 0, or -1 when a write failed
// (reported by the database layer).
int SavePrintTableSettings(const char* code);
// Loads 印字項目, 件数％印字 and 百分率計算 of the print type from MUPA_FLG,
// adding its row with the defaults when missing; 百分率計算 comes from the
// tally's row for every type. 0, or -1 when the table cannot be opened or
// the row not added (reported).
int LoadPrintFlags();
// Writes the flags of the print type back. 0, or -1 when its row is missing
// (not reported) or the write failed (reported).
int SavePrintFlags();

// The tally: its state, the tally table and the choice lists
// (tally_data.cpp), the report (tally_report.cpp) and the graph feeds
// (tally_graphs.cpp).
//
// Output kinds of RunTally: 1 simple tally, 2 and 3 cross tabulation by the
// first or both grouping items; bar graphs 4 (per question) and 5 (per
// value of the first grouping item), choice graphs 6 and 7, pie graphs 8
// and 9, radar graphs 10 and 11, and 12 a radar of every value of the first
// grouping item in one graph.
constexpr int kTallySimple = 1;
constexpr int kTallyCrossFirst = 2;
constexpr int kTallyCrossBoth = 3;
constexpr int kTallyLastKind = 12;

// The printed labels and codes of a question's choices.
struct TallyChoiceList {
  std::vector<std::string> labels{1};  // labels[1] is choice 1
  std::vector<std::string> codes{1};   // the codes, for the line of codes
  int longest = 0;                     // bytes of the longest label
  int labelLines = 1;                  // lines the labels take in their width
};

// The state of the tally while it runs, and its page range.
struct TallyState {
  int slot = -1;                // the tally table
  std::string keyColumn;        // its first column
  int outputKind = 0;
  TallyInclusion include;
  TallyChoiceList choices[kMaxSurveyQuestions + 1];
  int longestLabel = 0;         // over every question loaded
  // Grouping items 1 and 2: the question they are (0: none), their values
  // as a comma list, how many, and the widest.
  int groupQuestion[3] = {};
  std::string groupValues[3];
  int groupValueCount[3] = {};
  int groupLongest[3] = {};
  // Pages: the first and last printed (STTPAGE, ENDPAGE; 0 no last), the
  // current one, and the note shown while no page break is set.
  int startPage = 1;
  int endPage = 0;
  int page = 1;
  std::string pageNote[2];
};
extern TallyState g_tally;

// Opens the survey's tally table in the output database into g_tally.slot
// and takes its first column as the key. 0; -1 when the survey names no
// tally table (after a message) or the table cannot be opened (reported).
int OpenTallyTable();
void CloseTallyTable();
// Orders the tally data by its key, after the first (group kind 1) or the
// second (2) grouping item, and positions on the first row. 0, or -1 when
// there is none or the query failed (reported).
int PositionTallyTable(int slot, int groupKind);
// Selects the rows of the first grouping value (groups 1 or more) and of
// the second (groups 2), ordered by the grouping items and the key, and
// positions on the first. A grouping item whose answers hold several codes
// matches a row that contains the value; any other matches equal values
// only. 0, or -1 when no row matches or the query failed (reported).
int SearchTallyByPattern(int slot, const char* first, const char* second, int groups);
// Counts every record of the tally table from the current row to the last
// for `question` into the three count tables. The number of records read.
int CountQuestionAnswers(int question);
// Fills the question's printed labels from its choices; returns the longest
// label, 0 for a question number below 1, -1 when the question has more
// than kMaxTallyChoices choices (after the message). A label over 250 bytes
// stops the list with a message; longer than 100 bytes it is cut.
int LoadItemChoices(int question);
// Fills the question's printed codes: its characters, or its comma list's
// values. Returns the longest code, 0 without codes.
int LoadChoiceCodes(int question);
// The values of grouping item `group` (1 or 2) as a comma list: the codes
// of its question, else every distinct value of the tally table in order.
// Returns their number (g_tally keeps the list and the widest), -1 when the
// item is not set.
int CollectItemChoiceValues(int group, std::string& list);
// -1 when `question` is one of the first `groups` grouping items (which a
// cross tabulation by them does not tabulate), else 0.
int IsQuestionGroupItem(int groups, int question);
// The label of value `index` (from 1) of a grouping item's value list.
std::string GroupValueLabel(int group, int index, const std::string& value);
