// The list-form window "Lst": its state and the operations its files share
// (paging, storing and record maintenance, CSV files, the printed list, the
// job dialog and the search window). Private to entry/.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entry/entry.h"
#include "entry/sheet_fields.h"

// Key kinds of a list.
constexpr int kFreeKeys = 1;         // any text
constexpr int kCodeNumbers = 2;      // W-digit code numbers
constexpr int kConsecutiveCodes = 3; // code numbers kept without gaps

// Jobs of the job dialog (its code comes back in message 1154).
constexpr int kJobCsvInput = 201;
constexpr int kJobCsvOutput = 202;
constexpr int kJobPrint = 203;
constexpr int kJobRangeDelete = 204;
constexpr int kJobRangeInput = 205;
constexpr int kJobNumberSearch = 207;

// Position codes (open modes) of list screens: the last page stands on its
// last line in input mode too (-11); a key kind 3 list keeps its codes as
// they are when records go (-11, -12); Enter on a selection list's row
// leaves the list open (-5).
constexpr int kListLastPageOnLastLine = -11;
constexpr int kListCodesKept = -12;
constexpr int kListPickStaysOpen = -5;

// Commands of the list (message 1125) besides the function keys F1-F12.
constexpr int kListLineUp = 138;
constexpr int kListLineDown = 140;

// The one list window's state; the columns and rows per page are the screen
// engine's (g_list).
struct ListFormState {
  int slot = -1;             // window slot of the list screen
  int tableSlot = -1;        // data set, or -1
  int keyNumber = 0;
  std::string table, keyColumn, keyTitle;
  int keyKind = kFreeKeys;
  int codeWidth = 4;         // W: digits of a code number
  int rows = 0;              // R: lines of a page
  int editMode = 0;          // 0 input mode; 1, 2 or 4 an edit mode
  bool dataSetOpen = false;
  bool pageAtTop = true;
  bool moreFollow = false;   // a row follows the page
  int topIndex = 0;          // row index of line 1 (0 at the first row)
  std::string printCode;     // "L%05d"
  std::vector<std::pair<std::string, std::string>> fixedValues;  // written into new records
  // The key each line showed when the page was filled ("" for a free line).
  std::vector<std::string> lineKeys;
  // The item of each cell, line by line (columns x lines, from line 1),
  // found once when the screen opens; -1 for a cell the screen lacks.
  std::vector<int> cellItems;
  bool filling = false;      // a page is being filled: painted once at its end
  // The window invalidated whole and not painted since: the pages filled
  // before its WM_PAINT need not invalidate it again.
  HWND awaitingPaint = nullptr;
  // The row scroll bar is to show topIndex (see ShowPendingListView); its
  // position set but not yet redrawn.
  bool rowBarStale = false;
  bool rowBarUnpainted = false;
  int changed = 0;           // set by every stored change
  bool shiftHeld = false, ctrlHeld = false;
  ListOwnerSettings owner;   // given by the owner as the list opens
  // The mark rules of a sheet's list, by column name (SheetScreenMarkRules).
  std::map<std::string, MarkRule> markRules;
};
extern ListFormState g_listForm;  // (list_window.cpp)

// Cells and their values, by the list's column (index into g_list.columns)
// and line (from 1). A column scrolled out of view has no cell: its text is
// "" and setting it does nothing.
int ListCellItem(int column, int line);
std::string ListCellText(int column, int line);
void SetListCellText(int column, int line, const char* text);
int KeyColumnIndex();
std::string LineKey(int line);
// The column index and line of a cell item: false for no cell of the list.
bool ListCellOfItem(int item, int* column, int* line);
// A column that is stored: it belongs to the table and shows no joined table.
bool IsStoredListColumn(int column);

// What is typed into the focused field of any screen window becomes its
// value: true when the field had been edited (list_window.cpp).
bool TakeTypedValue();

// Paging (list_paging.cpp). Each returns 0, or -1 when nothing moved.
int FillListPage();
// The columns' places in the data set are found again by the next page
// (a data set opened or rebuilt).
void ForgetListRowPositions();
int RefreshListPage();
int SeekListRecord(const char* key);
int ReopenListDataSet();
int ShowPreviousListPage();
int ShowNextListPage();
int ShowLastListPage();
int ShiftListLineDown();
int ShiftListLineUp();
int ScrollListColumns(int kind);
// What a page move shows besides the cells follows when the list paints or
// is next used: the row scroll bar's position before a command runs or the
// bar is clicked, the focused cell's edit control before the control is used
// (screen's deferred edit text). Pages moved in between (a key held down, a
// dragged thumb) set them once: setting an edit control's text under Wine
// takes longer than filling the page's cells, and so does posting a message
// or invalidating a window (see ShowPendingListView).
void ShowPendingRowBar();
// On the list's WM_PAINT: the row scroll bar redrawn, the edit control set.
void ShowPendingListView();
// The first and last key of the table into g_list.firstKey/lastKey: 0, or
// -1 after "データは登録されていません。".
int TakeListKeyRange();

// Storing and maintenance (list_editing.cpp).
// Whether a database lies behind the data set of a window slot (a slot of
// the default kind takes the default's): without one, the list and the
// card write their records as SQL text.
bool HasDatabaseBehind(int slot);
// The SQL value text of a value for a column type (kColumn...): texts and
// one character as quoted literals (a quote inside doubled), numbers as
// numbers. The card form stores its values through it too.
std::string ColumnValueText(int columnType, const std::string& value);
// ColumnValueText for the stored type of a list column.
std::string ListValueText(int column, const std::string& value);
// What the screen says of a field's values (value_checks.cpp): its title,
// the type of its column (kColumn...), its kind, its edit letter ('Z' a
// code of digits), its candidates, its limits and, for a check field of a
// sheet's screen, its marks.
struct EntryValueRule {
  std::string title;
  int columnType = 0;
  char kind = 'X';
  char edit = 'L';
  std::string choices, minText, maxText;
  MarkRule marks;
};
// The rule of a list column or a screen item (`Field`: kind, edit, choices,
// minText, maxText) under `title`, over a column of `columnType`.
template <class Field>
EntryValueRule ValueRuleOf(const Field& field, const std::string& title, int columnType) {
  EntryValueRule rule;
  rule.title = title;
  rule.columnType = columnType;
  rule.kind = field.kind;
  rule.edit = field.edit;
  rule.choices = field.choices;
  rule.minText = field.minText;
  rule.maxText = field.maxText;
  return rule;
}
// A value checked before it is stored: a number for a numeric column,
// digits for a code, one of a plain candidate list (or several of them
// one after another), within the limits; a check field's value made of its
// codes (digits where they are digits), each no more often than boxes give
// it, no more of them than the question takes (a numeric column's 0 is a
// question left unanswered). 0, or -1 after the message.
int CheckEntryValue(const EntryValueRule& rule, const std::string& value);
// The value of a list column checked as CheckEntryValue checks it, then
// against its table's column: 0, or -1 after the message.
int CheckListValue(int column, const std::string& value);
// What the screen says of a list column's values (its marks on a sheet's
// list).
EntryValueRule ListColumnRule(int column);
// "where table.key='k'" or the condition text followed by "and ...".
std::string KeyCondition(const char* key);
int CommitListCell(int column, int line);
// A code typed into a column linked to a master table (list_links.cpp): 0
// when the master holds it or the column has no link; -1 after
// "コード“%s”は登録されていません。" with the cell emptied.
int LookUpLinkedCode(int column, int line, const std::string& code);
int CopyListRecord(int line);
int DeleteListRecord(int line);
int InsertListLine(int line);
int MoveListRecord(const std::string& from, const std::string& to);
int RangeInputToColumn(int column, const std::string& start, const std::string& end,
                       const std::string& value);
int RangeDeleteRecords(const std::string& start, const std::string& end);
std::string NextCode(const std::string& code, int step);

// The session of the list (list_session.cpp): the rows as they were before
// it first wrote them, read as each write is about to reach them, so that
// every change since the list opened can be given up. Keeping rows: 0, or
// -1 when the table could not be read (reported): the write is not made.
int KeepListRows(const std::vector<std::string>& keys);
// The rows from `start` to `end` (both given), or every row of the table
// with both empty (then rows added under any key are given up too).
int KeepListRowsBetween(const std::string& start, const std::string& end);
bool ListSessionChanged();
void ForgetListSession();
// Puts every kept row back as it was and removes the rows the session
// added, in one transaction: 0, or -1 (reported; the table stays changed).
int DiscardListSession();

// CSV files (list_csv.cpp). The number of lines stored, or -1 (a file
// refused, the operator's refusal among them).
int ImportListCsv(const char* path, int keysInFile);
// The extension of a file's name, upper-cased ("" for none).
std::string FileExtension(const std::string& path);
// Refuses a CSV output file whose extension is neither "CSV" nor "TXT" (a
// name without one too, unless `bareNameAllowed`): 0, or -1 after the
// message.
int CheckCsvOutputName(const std::string& path, bool bareNameAllowed);
// Writes rows start..end: the number written, or -1.
int ExportListCsv(const char* path, const char* start, const char* end, bool titles,
                  bool keys, bool quotes);

// The list's rows as a CSV file (OutputListReport's mode 2): the range of
// codes, the options and the file.
struct ListReportSettings {
  std::string start, end;
  std::string csvFile;
  bool titles = false, keys = true, quotes = false;
  int rowsWritten = 0;  // by the last CSV output
};
ListReportSettings& GetListReportSettings();

// The printed list (list_report.cpp): the print-settings screen of the
// list over the table's first and last code (0, or -1 after a message),
// and the output it asks for: mode 0 preview, 1 printer, 2 CSV.
int OpenListPrintSettings();
int OutputListReport(int mode);

// Runs the job the job dialog chose (message 1154) with its settings.
void RunListJob(int job);

// The full path of an output file name: kept with a drive and folder or as a
// network name; a bare drive, or a name without a folder, goes into the
// program folder; a folder from the root gets the current drive. "" after
// "フォルダ“%s”は、存在しません。" when its folder does not exist.
std::string ResolveFolderPath(const std::string& name);

// The job dialog and the search window (job_window.cpp, search_window.cpp).
// Whose jobs the dialog sets: the screen's print code (its values are kept
// under it), table, code field and the range it offers first.
struct JobDialogTarget {
  std::string printCode, table, keyTitle;
  int codeWidth = 4;
  bool keyChoice = false;  // CSV files may hold or leave out the codes
  std::string firstKey, lastKey;
};
// What the operator last set for the jobs of a screen: its line of the
// print-settings file (one file for input and output), and the value of a
// range input, held while the program runs.
struct JobSettings {
  std::string file, start, end, value, code;
  int titles = 0, keys = 0, quotes = 0;
};
// The dialog of a job for `owner`, which hears the result (1154 with the
// job) when the operator runs it: 0, or -1 when it cannot open.
int OpenJobDialogFor(HWND owner, int job, const JobDialogTarget& target);
// OpenJobDialogFor with the list as the target.
int OpenJobDialog(HWND owner, int job);
JobSettings GetJobSettings(const std::string& printCode);
// Whether the check boxes of a CSV job (`job` kJobCsvInput or
// kJobCsvOutput) hold 0 or 1: a stored value that is neither (the dialog
// shows it unchecked until clicked) is refused with its message, captioned
// by the box ("項目出力", "No.出力").
bool CsvChecksAreValid(const JobSettings& settings, int job);
int OpenSearchWindow(int column);
// The search window of the card over the field `item` (its column of the
// card's table): "実 行" shows the first record before or after the card's
// whose value matches, else the card stays (a beep).
int OpenCardSearchWindow(int item);
int SearchListColumn(int column, const std::string& text, int direction);
