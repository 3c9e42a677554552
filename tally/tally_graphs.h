// Graph colours, bar, pie and radar graphs, the tally's graphs and output,
// and the write-in lists (Windows).
#pragma once

#include "tally/report_job.h"

// Graph colours (graph_colors.cpp): the colour table GCOLOR of the sheet
// definition (specification GCOLOR of FSCRTBL3), the colours of each graph
// type in memory, and the working colours of the graph being drawn.

// Colours of graph types 1 to 4, slots 1 to 30.
extern GraphColor g_graphColors[kGraphRadar + 1][kGraphColorSlots + 1];
// Colours of the choices (1 to 30) of the choice or pie graph being drawn.
extern GraphColor g_workingColors[kGraphColorSlots + 1];
// Loads the colours of a graph type from its GCOLOR row in the database
// `database` of `folder`, adding the row with the defaults when missing.
// 0 when the row was there, 1 when it was added, -1 when the table cannot
// be opened or the row not added (reported by the database layer; the
// defaults are in memory then). `kind` is the database kind of the sheet's
// definition (-1: the installation's default).
int LoadGraphColors(const char* folder, const char* database, int kind, int graphType);
// The graph-colour window: the graph type and colour slot it edits, and
// the choice being made (graph_color_window.cpp; the state and
// SaveGraphColor in graph_colors.cpp).
struct GraphColorWindowState {
  HWND window = nullptr;
  int graphType = kGraphBar;
  int slot = 1;
  std::string colorText;  // the slot's colour text as the window opened
  GraphColorChoice choice;
};
extern GraphColorWindowState g_graphColorWindow;
// Registers "Gcol" and makes its hidden window (at start-up). The window,
// or null.
HWND CreateGraphColorWindow();
// Opens the window for a graph type on the colour slot and text set in
// g_graphColorWindow (slot, colorText), the active window disabled and
// hidden while it is open. Returns 0 (a failed opening was reported by the
// screen engine).
int OpenGraphColorScreen(int graphType);
LRESULT CALLBACK GraphColorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Stores `text` as the colour of `slot` in the GCOLOR row of the window's
// graph type (nothing when the row is missing), then reloads that type's
// colours. 0, or -1 when the table cannot be opened or the row not written
// (reported by the database layer).
int SaveGraphColor(int slot, const char* text);
// Sets the working colours of choices 1 to n from a graph type's slots,
// "無回答" and "ｵｰﾊﾞｰ" from theirs (labels[1] is choice 1).
void SetWorkingColors(int graphType, const std::vector<std::string>& labels);
// A bar from left + 1 to right, top to bottom (device units, y by the y
// sign): a solid pen of the colour, width 1; the fill solid, none or
// hatched in the colour.
void DrawGraphBar(int left, int top, int right, int bottom, int colorCode, int pattern);

// Bar and choice graphs (graph_bars.cpp). Positions and sizes are report
// units times the scale, y by the y sign, as the report's cells are.

// The sizes of graphs from the print settings (report units).
struct GraphSettings {
  int barHeight = 0;      // of a bar
  int lineFeed = 0;       // from one graph row to the next
  int tick = 0;           // of one percent point: a full bar is 100 of them
  int labelFontSize = 0;  // of the labels of pies and radars
};
extern GraphSettings g_graphSettings;

// One row of a bar graph at the cursor: the question text's cell (when not
// empty), the label's cell, the count, a bar of the choice's share of
// `total` in the colour of its slot (29 "無回答", 30 "ｵｰﾊﾞｰ") and the share
// " %0.1f ％", framed. Returns the new line number.
int DrawBarGraph(double count, double total, int choice, const char* label, int labelWidth,
                 const char* question, int questionWidth);
// One 100 % bar cut into a segment per choice (1 to n, at most 30, after a
// message) as long as its share of percents[0], in the choices' working
// colours, labelled with its percentage (labelMode 1), count (0) or both
// (2). Position 0 is a graph of its own, 1 the first bar of a group (both
// under the legend and its title), 2 and more the next bars of the group
// under their titles. Returns the new line number.
int DrawChoiceGraph(const char* labels, int n, const double* percents, const double* counts,
                    int labelMode, int position, const char* barTitle, const char* legendTitle);
// A row of legend entries first to last: a swatch in the working colour and
// the label.
void DrawChoiceLegend(const std::vector<std::string>& labels, int first, int last, int x, int top,
                      int bottom);
// Width of the legend entries first to last.
int MeasureChoiceLegend(const std::vector<std::string>& labels, int first, int last);
// Breaks the legend of `labelText` into rows that fit the full bar and, in
// pass 1, draws them right-aligned above the bar. Returns 0.
int LayoutChoiceLegend(const char* labelText, int n, int yOrigin, int xOrigin, int pass);
// The frame and ticks of the bars of a group, after its last bar.
void DrawGraphGrid();
// A box one line high and widthDigits / 2 digits wide with "*" at digits / 2
// (none below 0). Returns the new line number.
int ReportStarRow(int digits, int widthDigits);

// Pie and radar graphs (graph_pies.cpp): centre and radius in report units;
// shares[1..n] of shares[0] (percent of 100, say), counts[1..n], labels[1..n];
// label mode 0 counts, 1 percentages, 2 both (radar -1 none). Each returns
// 1 when, in a preview, the centre lies below the page (nothing drawn),
// else 0; a whole of 0 or no choice draws nothing.
int DrawPieGraph(int x, int y, int r, int n, const double* shares, const double* counts,
                 int labelMode, const std::vector<std::string>& labels, const char* title);
// A slice of the circle of centre (x, y) and radius r, counter-clockwise as
// the page is seen from the radial through the start point to the one
// through the end point (the same points: the whole disc).
void DrawPieSlice(int x, int y, int r, int startX, int startY, int endX, int endY, int penColor,
                  int fillColor, int pattern);
// The pie's legend beside it: swatches in the working colours and labels,
// with the counts when the third flag of 件数％印字 is "1".
void DrawPieLegend(int x, int y, int r, int n, const double* counts,
                   const std::vector<std::string>& labels);
// A radar of one series; `maximum` is the scale's top (1.0 = 100 %).
int DrawRadarGraph(int x, int y, int r, int n, const double* shares, const double* counts,
                   int labelMode, double maximum, const std::vector<std::string>& labels,
                   const char* title);
// Series `series` (from 1) of a radar chart around the same centre: the
// first draws the frame and the axis labels, every one its line in its
// colour and a legend sample with its name.
int DrawRadarChart(int x, int y, int r, int n, const double* shares, const double* counts,
                   int labelMode, double maximum, const std::vector<std::string>& labels,
                   const char* title, int series, const char* seriesName);
// The label and value of axis `axis` (1 to n) of the radar being drawn.
void DrawRadarLabels(int axis, int n, int labelMode, double percent, double count,
                     const std::string& label);

// Graphs of the tally (tally_graphs.cpp).

// The values of one question's graph: choices 1 to n, then "無回答" and
// "ｵｰﾊﾞｰ" when they are counted; [0] the sums.
struct GraphValues {
  int n = 0;
  std::vector<double> counts{0.0};
  std::vector<double> percents{0.0};
  std::vector<std::string> labels{std::string()};
};
extern GraphValues g_graphValues;
// Fills g_graphValues from the question counts of `question`; the labels
// "無回答" and "ｵｰﾊﾞｰ" join its labels with `withLabels`. Returns the number
// of extra entries (0 to 2).
int PrepareGraphValues(int question, int withLabels);
// "【question】" on a line of its own.
void PrintGraphTitle(int question);
// Graph feeds: a question's graph, or that of one grouping value (group row
// from 1; 0 for a question's own). Each returns 1 when the output stops (a
// bar or choice graph: -1 when the preview page is full), else 0.
int FeedBarGraph(int groups, int question, int groupRow);
int FeedChoiceGraph(int question, int groupRow);
int FeedPieGraph(int question, int groupRow);
int FeedRadarGraph(int question, int groupRow);
int FeedGroupRadarGraph(int question, int groupRow);
// The graph of output kind 4 to 12 for one question: counted whole or per
// value of the first grouping item, each graph fed when it has a hit.
// Non-zero when the output stops.
int FeedTallyGraph(int outputKind, int question);
// True when output kind 4 to 12 draws no graph of the question for want
// of answers: no row (of any grouping value) holds a hit. Counts it as
// FeedTallyGraph does, its choices loaded.
bool TallyGraphLacksAnswers(int outputKind, int question);
// Sets the graph sizes and the page grid from the print settings and loads
// the colours of the graph kind.
void PrepareTallyGraphs(int outputKind);

// The tally's output (tally_report.cpp).

// Runs one tally report of output kind 1 to 12: print mode -1 writes the
// CSV file of the print settings, 0 draws the preview, 1 prints. 0; -1 when
// the output or the tally table cannot be opened (reported). The graph
// kinds name the questions they leave out in a message once drawn: after
// every print, and once on the screen until ForgetShownGraphNote.
int RunTally(int printMode, int outputKind);
// The screen's print settings opened anew: their preview names again what
// its graphs leave out.
void ForgetShownGraphNote();
// The base of a question's percentages in count table `table` by
// 百分率計算: its records, the total of its checks, or either by question.
double TallyPercentBase(int table, int question);
// On the printer, when the next `lines` lines would pass the page's end
// and fit a page of their own: the page number, and the next page. Nothing
// elsewhere, and nothing at the top of a page.
void KeepLinesTogether(int lines);
// KeepLinesTogether of the next line.
void BreakPageWhenFull();
// Lays out the report by the print settings: paper and orientation, font
// size, margins, line spacing and the page's size in report units of
// 0.2 mm; `owner` owns the print dialog.
void ApplyPrintSettingsToReport(HWND owner);

// The print-settings screen and its page preview
// (print_settings_window.cpp): the "Prn" window made at start-up
// (RegisterPrintSettingsClass) with the "Fom" preview in it
// (RegisterSettingsListClass, in report_job.h).
struct PrintSettingsWindowState {
  HWND window = nullptr;   // "Prn"
  HWND preview = nullptr;  // "Fom", beside the band of settings
  HWND owner = nullptr;    // asked for output (1128, 1129, 1170)
  int slot = -1;           // the screen's window slot while it is open
  int printType = 0;
  int tallySetting = 1;
  std::string title;
  std::string rangeStart, rangeEnd;
  int flag = 0;            // 2: the label variant of the card window
  int changed = 0;         // settings read from the fields since loading
  PreviewPage page;
  int scrollX = 0, scrollY = 0;
};
extern PrintSettingsWindowState g_printSettingsWindow;

// Opens the print-settings screen of lists (type 1), cards (3), labels (4)
// and the field list (32) for `owner`, with the settings of `printCode`
// from the settings file and the range start to end. 0; -1 when the
// screen cannot open (after the screen engine's message).
int BuildPrintSettingsScreen(HWND owner, int printType, int tallySetting, const char* title,
                             const char* printCode, const char* start, const char* end, int flag);
// The same for tallies and graphs (25 to 29) and the image list (30), with
// the settings of the print tables. -1 also when a table cannot be opened
// (reported by the database layer).
int OpenPrintOptionsScreen(HWND owner, int printType, int tallySetting, const char* title,
                           const char* printCode, const char* start, const char* end, int flag);
// The write-in list (image_list_report.cpp): the images cut out of the
// write-in field numbered by the settings' IMGNO, "IMG_*_<nn>.*" of
// `folder` in name order, printed on the preview (mode 0, its first page)
// or the printer (1) in a grid of RCNT images a row and LINE rows a page,
// at LHIG percent of their size, RSPC and GSPC apart; blank ones are left
// out. 0; -1 when the job could not start or was aborted.
int PrintImageList(int mode, const char* folder);
// The questions of the open tally or graph settings read again after their
// print switches or page breaks changed: the page choices follow and the
// preview starts again from the first page.
void ReloadPrintSettingsQuestions();
// The printed list of the write-in fields (field_list_report.cpp), from
// the summary ShowFieldSummary gathered: OpenFieldListPrint opens its
// print settings ("OK0003", the range of the summary's codes) for
// `owner`, which is then asked for output with wParam kPrintTypeFieldList.
// PrintFieldListReport prints the range of the settings on the preview
// (mode 0), the printer (1) or into the CSV file of the settings (2,
// heading and titles once). 0; -1 when the rows or the output cannot be
// opened (reported), the job was aborted or the file not written.
int OpenFieldListPrint(HWND owner);
int PrintFieldListReport(int mode);
LRESULT CALLBACK PrintSettingsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PrintPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The page range a tally just used and its note, in the fields of the open
// print-settings screen of tallies and graphs.
void ShowTallyPageRange();
// While the print-settings screen is open: its preview as the preview
// target, its scroll position as the origin, and the screen as the window
// told when a printer job ends.
void ApplyPrintSettingsWindowTarget();
