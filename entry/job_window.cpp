// The job dialog "JobWin" of the list and the card: the file, range or
// value of a job (CSV input and output, range delete and input, number
// search) set before it runs. The values are kept per screen (its print
// code) for the next time the dialog opens, also after a cancel.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "entry/entry.h"
#include "entry/list_form.h"
#include "foundation/db.h"
#include "foundation/files.h"
#include "foundation/msgbox.h"
#include "platform/sjis/path_split.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tally/tally.h"

namespace {

constexpr UINT kMsgJobResult = WM_USER + 130;      // 1154
constexpr int kRunCommand = 112;
constexpr int kFieldColumn = 20;  // right of the longest caption
// Characters between the rightmost item and the window's right edge: the
// window's frame takes some of the width it is given.
constexpr int kRightMargin = 4;
// The window's height code that makes it as high as its items reach (and a
// margin): the output's fields and check boxes run below 312 pixels.
constexpr int kHeightOfItems = -1;
constexpr int kTitlesCommand = 201, kKeysCommand = 202, kQuotesCommand = 203;

struct JobWindowState {
  HWND window = nullptr;
  HWND owner = nullptr;
  int slot = -1;
  int job = 0;
  int column = -1;  // the list's column when the dialog opened
  bool ran = false;
  JobDialogTarget target;
  JobSettings settings;  // of the open dialog's screen
};
JobWindowState g_job;
std::map<std::string, std::string> g_rangeInputValues;  // by print code
// The CSV file read, by print code: kept apart from the file written (the
// print settings' file), so that an output never offers the file just
// read, to be written over.
std::map<std::string, std::string> g_inputFiles;

JobSettings& Settings() { return g_job.settings; }

JobSettings LoadJobSettings(const std::string& printCode) {
  FindPrintSettingsLine(printCode.c_str());
  const PrintSettings& p = g_printSettings;
  JobSettings s;
  s.file = p.file;
  s.start = p.startCode;
  s.end = p.endCode;
  s.code = p.field;
  s.titles = p.titleLine;
  s.keys = p.pageNumbers;
  s.quotes = p.quoteTexts;
  s.value = g_rangeInputValues[printCode];
  return s;
}

// Saved when the dialog closes, whether its job ran or not.
void SaveJobSettings(const std::string& printCode, const JobSettings& s) {
  FindPrintSettingsLine(printCode.c_str());
  PrintSettings& p = g_printSettings;
  p.file = s.file;
  p.startCode = s.start;
  p.endCode = s.end;
  p.field = s.code;
  p.titleLine = s.titles;
  p.pageNumbers = s.keys;
  p.quoteTexts = s.quotes;
  g_rangeInputValues[printCode] = s.value;
  SavePrintSettings(printCode.c_str());
}

const char* TitleOf(int job) {
  switch (job) {
    case kJobCsvInput: return "ＣＳＶファイル入力";
    case kJobCsvOutput: return "ＣＳＶファイル出力";
    case kJobRangeDelete: return "範囲指定削除";
    case kJobRangeInput: return "範囲指定入力";
    default: return "番号検索";
  }
}

std::string FieldText(const char* name) {
  char text[600] = "";
  GetItemRawValue(g_job.slot, name, text);
  return text;
}

void SetField(const char* name, const std::string& text) { SetItemValueForCommand(g_job.slot, name, text.c_str()); }

int CheckValue(const char* name) {
  char text[16] = "";
  GetItemValueForCommand(g_job.slot, name, text);
  return text[0] == '1' ? 1 : 0;
}

// The default output file: the table's name in the program's data folder
// (never the root of a drive, which a user may not write or would not find).
std::string DefaultOutputFile() {
  return ProgramDataFolder() + "\\" +
         (g_job.target.table.empty() ? "CSVFILE" : g_job.target.table) + ".CSV";
}

int Row(int& row) { return row++; }

// How a file read must be laid out, under its name.
constexpr const char* kInputHints[] = {"入力するＣＳＶファイルは、項目間を", "半角のカンマで区切ってください。　"};

// The items of the job's dialog, and its width in characters: wide enough
// for what the job asks, and for every item with a margin on the right.
// 0, or -1 (the items then given back).
int AddJobItems(int job, int* columns) {
  const JobDialogTarget& target = g_job.target;
  const int keyWidth = std::max(target.codeWidth, 8);
  const int fileWidth = 28;
  int right = 0;  // the rightmost character any item reaches
  const auto reach = [&right](int rc, int column) {
    if (rc >= 0) right = std::max(right, column);
    return rc;
  };
  int row = 1;
  if (AddScreenButton("ｷｬﾝｾﾙ", "J00", 2, 0, Row(row), kKeyEscape, kItemEnabled, "QUIT_S.BMP", "", "") < 0 ||
      AddScreenButton("実 行", "J01", 10, 0, row - 1, kRunCommand, kItemEnabled, "", "", "") < 0) {
    return -1;
  }
  row += 2;
  // A field; a file name's field offers the file dialog (F11) by its
  // pop-up text.
  auto field = [&](const char* name, const char* caption, int width, int room, const char* popup = "") {
    return reach(AddScreenItem(caption, name, kFieldColumn, Row(row), 0, width, room, 0, 'X', 0, 0, 0, 'L',
                               kItemEnabled, 0, 1, 0, 0, "", popup),
                 kFieldColumn + width);
  };
  // A check box of its own, its label on its right: a click turns it on
  // or off.
  auto check = [&](const char* name, const char* label, int command, const char* guide) {
    return reach(AddScreenCheck(label, name, kFieldColumn, Row(row), 0, 2, 0, 0, command, kItemEnabled, guide, "", ""),
                 kFieldColumn + 3 + static_cast<int>(std::strlen(label)));
  };
  char keyLabel[128];
  int rc = 0;
  const bool keyChoice = target.keyChoice;
  switch (job) {
    case kJobCsvInput:
      rc = field("TXTI", "ＣＳＶファイル名", fileWidth, MAX_PATH - 1, "FILEDLG,ＣＳＶファイル選択,*.csv");
      std::snprintf(keyLabel, sizeof keyLabel, "ｺｰﾄﾞ番号(%s)に対応", target.keyTitle.c_str());
      if (rc >= 0 && keyChoice) rc = check("NOPUT", keyLabel, kKeysCommand, "対応するｺｰﾄﾞ番号への書き込み");
      for (int k = 0; k < 2 && rc >= 0; ++k) {
        const int width = static_cast<int>(std::strlen(kInputHints[k]));
        rc = reach(AddScreenItem("", k == 0 ? "TINPMSG1" : "TINPMSG2", kFieldColumn, Row(row), 0, width, 40, 0, 'X', 0,
                                 0, 0, 'L', kItemProtected, 0, 5, 0, 0, "", ""),
                   kFieldColumn + width);
      }
      break;
    case kJobCsvOutput:
      rc = field("TXTO", "ＣＳＶファイル名", fileWidth, MAX_PATH - 1, "FILEDLG,ＣＳＶファイル選択,/CF");
      if (rc >= 0) rc = field("SNO", "開始番号", keyWidth, keyWidth);
      if (rc >= 0) rc = field("ENO", "終了番号", keyWidth, keyWidth);
      if (rc >= 0) rc = check("TTLPUT", "項目名の出力", kTitlesCommand, "項目名やﾀｲﾄﾙの出力の有無");
      std::snprintf(keyLabel, sizeof keyLabel, "ｺｰﾄﾞ番号(%s)の出力", target.keyTitle.c_str());
      if (rc >= 0 && keyChoice) rc = check("NOPUT", keyLabel, kKeysCommand, "ｺｰﾄﾞ番号の出力の有無");
      if (rc >= 0) rc = check("DQPUT", "文字列を\"\"で囲む", kQuotesCommand, "文字をﾀﾞﾌﾞﾙｸｫｰﾃｰｼｮﾝで囲むか否");
      break;
    case kJobRangeDelete:
    case kJobRangeInput:
      rc = field("SNO", "開始番号", keyWidth, keyWidth);
      if (rc >= 0) rc = field("ENO", "終了番号", keyWidth, keyWidth);
      if (rc >= 0 && job == kJobRangeInput) rc = field("INPDAT", "入力値", 20, 60);
      break;
    default:
      rc = field("FCODE", target.keyTitle.c_str(), keyWidth, keyWidth);
      break;
  }
  if (rc < 0) return -1;
  *columns = job == kJobCsvInput || job == kJobCsvOutput ? 52 : 44;
  *columns = std::max({*columns, kFieldColumn + 2 * keyWidth + 8, right + kRightMargin});
  ++row;
  // The message line spans the window but for the margins either side.
  return AddScreenItem("", "CTRMSG", 2, row, 0, *columns - 2 - kRightMargin, 80, 0, 'X', 0, 0, 0, 'L', kItemProtected,
                       2, 5, 0, 0, "", "") < 0 ? -1 : 0;
}

void FillFields() {
  JobSettings& s = Settings();
  const int job = g_job.job;
  if (job == kJobCsvOutput || job == kJobRangeDelete || job == kJobRangeInput) {
    s.start = g_job.target.firstKey;
    s.end = g_job.target.lastKey;
  }
  switch (job) {
    case kJobCsvInput:
      SetField("TXTI", g_inputFiles[g_job.target.printCode]);
      SetField("NOPUT", s.keys == 1 ? "1" : "0");
      SetField("TINPMSG1", kInputHints[0]);
      SetField("TINPMSG2", kInputHints[1]);
      break;
    case kJobCsvOutput:
      SetField("TXTO", s.file.empty() ? DefaultOutputFile() : s.file);
      SetField("SNO", s.start);
      SetField("ENO", s.end);
      SetField("TTLPUT", s.titles == 1 ? "1" : "0");
      SetField("NOPUT", s.keys == 1 ? "1" : "0");
      SetField("DQPUT", s.quotes == 1 ? "1" : "0");
      break;
    case kJobRangeDelete:
    case kJobRangeInput:
      SetField("SNO", s.start);
      SetField("ENO", s.end);
      if (job == kJobRangeInput) SetField("INPDAT", s.value);
      break;
    default:
      SetField("FCODE", s.code);
      break;
  }
}

// A check box the operator clicked: its setting takes the box's value. A
// box not clicked keeps the stored setting, even one that is neither 0 nor
// 1 (the box shows it off), which the job then refuses.
void TakeCheck(int command) {
  JobSettings& s = Settings();
  switch (command) {
    case kTitlesCommand: s.titles = CheckValue("TTLPUT"); break;
    case kKeysCommand: s.keys = CheckValue("NOPUT"); break;
    case kQuotesCommand: s.quotes = CheckValue("DQPUT"); break;
    default: break;
  }
}

// Takes the fields into the settings: false when the range is wrong.
bool TakeFields() {
  JobSettings& s = Settings();
  const int job = g_job.job;
  // The check boxes were taken as they were clicked (TakeCheck).
  if (job == kJobCsvInput) g_inputFiles[g_job.target.printCode] = FieldText("TXTI");
  if (job == kJobCsvOutput) s.file = FieldText("TXTO");
  if (job == kJobCsvOutput || job == kJobRangeDelete || job == kJobRangeInput) {
    s.start = FieldText("SNO");
    s.end = FieldText("ENO");
    if (s.start > s.end) {
      ShowInfoMessage("", "範囲の設定(%s～%s)が間違っています。", s.start.c_str(), s.end.c_str());
      return false;
    }
  }
  if (job == kJobRangeInput) s.value = FieldText("INPDAT");
  if (job == kJobNumberSearch) s.code = FieldText("FCODE");
  return true;
}

void CloseJobWindow() {
  if (!IsValidSlot(g_job.slot)) return;
  const int slot = g_job.slot;
  const HWND owner = g_job.owner;
  g_job.slot = -1;
  SaveJobSettings(g_job.target.printCode, g_job.settings);
  if (owner) EnableWindow(owner, TRUE);
  CloseScreenWindow(slot, 1);
  // After a cancel the list stands on its first line's key again.
  if (!g_job.ran && owner == GetWorkWindow(WorkWindow::kList)) SeekListRecord(LineKey(1).c_str());
  if (owner) SendMessageA(owner, kMsgScreenClosed, 0, 0);
}

LRESULT CALLBACK JobWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScreenChildWndProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      if (PaintSlotWindow(window, g_job.slot)) return 0;
      break;
    case kMsgSlotOpened:
      g_job.slot = static_cast<int>(wParam);
      FillFields();
      return 0;
    case kMsgScreenCommand:
      if (wParam == static_cast<WPARAM>(kKeyEscape)) {
        CloseJobWindow();
      } else if (wParam >= static_cast<WPARAM>(kTitlesCommand) && wParam <= static_cast<WPARAM>(kQuotesCommand)) {
        TakeCheck(static_cast<int>(wParam));
      } else if (wParam == static_cast<WPARAM>(kRunCommand)) {
        TakeTypedValue();
        if (!TakeFields()) return 0;
        g_job.ran = true;
        // The dialog closes before its job runs: the job's report (a file
        // written, rows deleted) stands over the screen it changed.
        const HWND owner = g_job.owner;
        CloseJobWindow();
        if (owner) SendMessageA(owner, kMsgJobResult, g_job.job, 0);
      }
      return 0;
    case kMsgCloseWindow:
    case WM_CLOSE:
      CloseJobWindow();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Newer Windows refuses files in the root of its own drive: the question
// before such an output says so ("" for any other place).
std::string SystemDriveWarning(const std::string& path) {
  if (g_program.windowsVersionClass <= 7 || path.size() < 3 || path[1] != ':' ||
      FindFirstPathDelimiter(std::string_view(path).substr(3)) != std::string_view::npos) {
    return "";
  }
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, sizeof windows);
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (upper(windows[0]) != upper(path[0])) return "";
  const std::string drive = path.substr(0, 2);
  char warning[256];
  std::snprintf(warning, sizeof warning,
                "\n\n“%s\\”は、システムドライブです。\nWindows7/8 では、%sドライブの直下には出力できません。\n処理を続行しますか？",
                drive.c_str(), drive.c_str());
  return warning;
}

// The path of an input file: a name without a folder or drive is put into
// the program folder.
std::string CompleteInputPath(const std::string& name) {
  if (!name.empty() && (name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))) return name;
  return GetProgramFolder() + "\\" + name;
}

}  // namespace

HWND RegisterJobWindow(HWND) {
  g_job.window = CreateHiddenWindow({"JobWin", JobWindowProc, CS_HREDRAW | CS_VREDRAW, WS_POPUPWINDOW | WS_DLGFRAME});
  return g_job.window;
}

std::string ResolveFolderPath(const std::string& name) {
  const std::string program = GetProgramFolder();
  std::string path;
  const bool drive = name.size() >= 2 && name[1] == ':';
  if (drive && name.size() >= 3 && name[2] == '\\') {
    path = name;
  } else if (drive) {
    // A drive without a folder: the file goes into the program folder.
    path = program + "\\" + std::string(PathFileName(std::string_view(name).substr(2)));
  } else if (name.compare(0, 2, "\\\\") == 0) {
    path = name;
  } else if (!name.empty() && name[0] == '\\') {
    path = std::string(1, GetCurrentDriveLetter()) + ":" + name;
  } else {
    path = program + "\\" + name;
  }
  const std::string folder(PathFolder(path));
  const DWORD attributes = folder.size() <= 2 ? FILE_ATTRIBUTE_DIRECTORY : GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ShowInfoMessage("", "フォルダ“%s”は、存在しません。", folder.c_str());
    return "";
  }
  return path;
}

int OpenJobDialog(HWND owner, int job) {
  JobDialogTarget target;
  target.printCode = g_listForm.printCode;
  target.table = g_listForm.table;
  target.keyTitle = g_listForm.keyTitle;
  target.codeWidth = g_listForm.codeWidth;
  target.keyChoice = g_list.newRowsAllowed && g_listForm.keyKind != kFreeKeys;
  target.firstKey = g_list.firstKey;
  target.lastKey = g_list.lastKey;
  return OpenJobDialogFor(owner, job, target);
}

// The owner runs its job as the dialog hands it over, before the dialog
// closes and saves: the dialog's own values for its screen.
JobSettings GetJobSettings(const std::string& printCode) {
  return printCode == g_job.target.printCode ? g_job.settings : LoadJobSettings(printCode);
}

int OpenJobDialogFor(HWND owner, int job, const JobDialogTarget& target) {
  if (!g_job.window || IsValidSlot(g_job.slot)) return -1;
  g_job.target = target;
  g_job.settings = LoadJobSettings(target.printCode);
  // Without the choice the files hold the codes, whatever was kept.
  if (!target.keyChoice) g_job.settings.keys = 1;
  int columns = 44;
  if (AddJobItems(job, &columns) != 0) {
    DiscardBuildingItems();
    return -1;
  }
  g_job.owner = owner;
  g_job.job = job;
  g_job.ran = false;
  int line = 0;
  if (!ListCellOfItem(g_screen.currentItem, &g_job.column, &line)) g_job.column = -1;
  POINT mouse{};
  GetCursorPos(&mouse);
  if (owner) EnableWindow(owner, FALSE);
  if (OpenScreenWindow(g_job.window, std::max(0, static_cast<int>(mouse.x) - 80), std::max(0, static_cast<int>(mouse.y) + 80),
                       columns * 8, kHeightOfItems, 0, job, 1, 1, 0, TitleOf(job)) != 0) {
    if (owner) EnableWindow(owner, TRUE);
    return -1;
  }
  return 0;
}

bool CsvChecksAreValid(const JobSettings& s, int job) {
  const auto valid = [](int value, const char* caption) {
    if (value == 0 || value == 1) return true;
    ShowInfoMessage(caption, "チェックボックスの設定が無効です。チェックを付け直してください。");
    return false;
  };
  return (job != kJobCsvOutput || valid(s.titles, "項目出力")) && valid(s.keys, "No.出力");
}

void RunListJob(int job) {
  const JobSettings& s = Settings();
  switch (job) {
    case kJobCsvInput:
      if (CsvChecksAreValid(s, job)) {
        ImportListCsv(CompleteInputPath(g_inputFiles[g_job.target.printCode]).c_str(), s.keys);
      }
      break;
    case kJobCsvOutput: {
      if (CheckCsvOutputName(s.file, true) != 0 || !CsvChecksAreValid(s, job)) break;
      const std::string path = ResolveFolderPath(s.file);
      if (path.empty()) break;
      if (AskYesNo("", s.titles ? "ＣＳＶファイル“%s”を作成します。\n　　　(タイトル､項目名の出力あり)%s"
                                : "ＣＳＶファイル“%s”を作成します。\n　　　(タイトル､項目名の出力なし)%s",
                   path.c_str(), SystemDriveWarning(path).c_str()) != IDYES) {
        break;
      }
      if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
          AskYesNo("", "ＣＳＶファイル“%s”は既に存在します。\n上書きしてもよろしいですか？", path.c_str()) != IDYES) {
        break;
      }
      // The rows go out as the printed list's CSV form.
      ListReportSettings& report = GetListReportSettings();
      report.csvFile = path;
      report.start = s.start;
      report.end = s.end;
      report.titles = s.titles != 0;
      report.keys = s.keys != 0;
      report.quotes = s.quotes != 0;
      if (OutputListReport(2) != 0) break;
      if (const std::string program = SpreadsheetProgram(g_listForm.slot); !program.empty()) {
        LaunchExcel(program.c_str(), path.c_str());
      } else {
        ShowInfoMessage("", "\"%s\" に、%d件のデータを出力しました。", path.c_str(), report.rowsWritten);
      }
      break;
    }
    case kJobRangeDelete:
      if (RangeDeleteRecords(s.start, s.end) == 0) {
        g_listForm.changed = 1;
        SetScreenFlagA();
        ReopenListDataSet();
      }
      break;
    case kJobRangeInput:
      if (RangeInputToColumn(g_job.column, s.start, s.end, s.value) == 0) {
        g_listForm.changed = 1;
        SetScreenFlagA();
        ReopenListDataSet();
      }
      break;
    case kJobNumberSearch:
      if (db_find_key_or_next(g_listForm.tableSlot, s.code.c_str(), g_listForm.keyNumber) != 0) {
        ShowInfoMessage("", "%s 番のｺｰﾄﾞは登録されていません。", s.code.c_str());
      } else {
        SeekListRecord(GetColumnText(g_listForm.tableSlot, g_listForm.keyColumn.c_str()));
      }
      break;
    default:
      break;
  }
}
