// CSV files of the list: a file read into the screen's table (each line a
// record, in the order of the list's columns; the key first or generated)
// and the table's rows written to a file. An import is one transaction: a
// line it cannot take stops it and leaves the table as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "entry/list_form.h"
#include "foundation/csv_file_text.h"
#include "foundation/csv_token.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/msgbox.h"
#include "foundation/sjis_text.h"
#include "platform/sjis/path_split.h"
#include "screen/screen.h"

namespace {

// Longest line of a CSV file the list reads.
constexpr size_t kCsvLineSize = 2048;

int Table() { return g_listForm.tableSlot; }

bool ReadFile(const char* path, std::string* text) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char chunk[8192];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, got);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

// The program's Shift-JIS of a character, as code page 932 writes it, or
// none: a character it only resembles is no character of the file.
bool ProgramShiftJis(std::uint32_t character, std::string& out) {
  wchar_t units[2];
  int count = 1;
  if (character >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(character);
  }
  char bytes[8];
  BOOL lost = FALSE;
  const int written = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes, nullptr, &lost);
  if (written <= 0 || lost) return false;
  out.append(bytes, written);
  return true;
}

// Refuses a file that cannot be read whole, naming the line: 0, or -1
// after the message.
int CheckFileText(const CsvFileText& read, const char* path) {
  const int line = read.faultLine;
  switch (read.fault) {
    case CsvFileFault::kNone: return 0;
    case CsvFileFault::kUnreadable:
      ShowInfoMessage("", "ＣＳＶファイルの%d行目は、%sの文字として読めません。\n入力を中止しました。(%s)", line,
                      CsvFileEncodingName(read.encoding), path);
      break;
    case CsvFileFault::kUnmappable:
      ShowInfoMessage("", "ＣＳＶファイルの%d行目には、シフトJISで表せない文字があります。\n入力を中止しました。(%s)",
                      line, path);
      break;
    case CsvFileFault::kOpenQuote:
      // A quote that never closes would take the lines after it into one
      // field, and they would be lost as records.
      ShowInfoMessage("", "ＣＳＶファイルの%d行目のダブルクォーテーションが閉じていません。\n"
                      "入力を中止しました。(%s)", line, path);
      break;
    case CsvFileFault::kLineTooLong:
      ShowInfoMessage("", "ＣＳＶファイルの%d行目が%dバイトを越えています。\n入力を中止しました。(%s)", line,
                      static_cast<int>(kCsvLineSize), path);
      break;
    case CsvFileFault::kUndecidable:
      ShowInfoMessage("", "ＣＳＶファイルは、シフトJISでもUTF-16のどちらのバイト順でも読めるため、"
                      "文字コードを決められません。\nバイト順マーク付きのUTF-16で保存し直してください。\n"
                      "入力を中止しました。(%s)", path);
      break;
    case CsvFileFault::kZeroBytes:
      ShowInfoMessage("", "ＣＳＶファイルの%d行目には、NULバイト（値が0のバイト）があります。\n入力を中止しました。(%s)",
                      line, path);
      break;
    case CsvFileFault::kUndecided:
      // The operator has answered before the file is checked: an answer
      // reads one way.
      break;
  }
  return -1;
}

// A field of a text column as the column stores it.
std::string ShapeText(const ListColumn& column, const std::string& field) {
  if (field.empty()) return field;
  const int width = column.width;
  if (column.edit == 'R' && static_cast<int>(field.size()) < width) return std::string(width - field.size(), ' ') + field;
  if (column.edit == 'Z' && static_cast<int>(field.size()) < width) return std::string(width - field.size(), '0') + field;
  return field;
}

bool IsNumberColumn(const ListColumn& column) {
  return column.dbType == kColumnShort || column.dbType == kColumnLong || column.dbType == kColumnDouble;
}

// The list's columns a line of the file gives values to, in its order (the
// key first when the file holds the codes), and the bytes each takes: as
// many as a cell holds, and no more than the table's column.
struct FileColumns {
  std::vector<int> columns;
  std::vector<CsvColumnRoom> rooms;
};
FileColumns ColumnsOfFile(bool keysInFile) {
  FileColumns out;
  const int keyColumn = KeyColumnIndex();
  for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) {
    const ListColumn& column = g_list.columns[c];
    if (c == keyColumn && !keysInFile) continue;
    int width = column.length > 0 ? column.length : column.width;
    if (width <= 0) width = static_cast<int>(kCsvLineSize);
    if (column.dbType == kColumnText && IsStoredListColumn(c)) {
      const int stored = GetColumnLength(Table(), column.name.c_str());
      if (stored > 0) width = std::min(width, stored);
    }
    out.columns.push_back(c);
    out.rooms.push_back({width, IsNumberColumn(column)});
  }
  return out;
}

// The start of a value or line a message shows: up to its first line end
// and no more than 60 bytes, "…" after what is left out. A line of the
// file may run to 2048 bytes (most of them commas, with no place to break
// it), which would make the box wider than the screen.
std::string StartOfText(const std::string& text) {
  constexpr int kShownBytes = 60;
  const std::string line = text.substr(0, text.find_first_of("\r\n"));
  const size_t shown = SjisPrefixLength(line.c_str(), kShownBytes, kShownBytes);
  return shown < text.size() ? line.substr(0, shown) + "…" : text;
}

// Asks in which of its two readings a file was saved, showing the line on
// which they differ as each reads it: 0 with `chosen` set, or -1 when the
// operator refuses the file (中止 or Esc).
int AskFileEncoding(const CsvFileText& read, const char* path, CsvFileEncoding* chosen) {
  const CsvFileReading& first = read.readings[0];
  const CsvFileReading& second = read.readings[1];
  const char* firstName = CsvFileEncodingChoiceName(first.encoding);
  const char* secondName = CsvFileEncodingChoiceName(second.encoding);
  const int answer = AskOneOfTwo(
      "", {firstName, secondName, "中止"},
      "ＣＳＶファイルは、%sとしても%sとしても読めるため、どちらで保存されたか決められません。\n"
      "%d行目は、それぞれ次のように読めます。\n\n【%s】%s\n【%s】%s\n%s\n"
      "ファイルを保存した文字コードを選んでください。(%s)",
      firstName, secondName, read.faultLine, firstName, StartOfText(first.line).c_str(), secondName,
      StartOfText(second.line).c_str(), read.readingsMarked ? "（〓は、シフトJISで表せない文字です）\n" : "", path);
  if (answer == IDYES) *chosen = first.encoding;
  else if (answer == IDNO) *chosen = second.encoding;
  else return -1;
  return 0;
}

struct LineRecord {
  std::string key;
  std::vector<std::pair<int, std::string>> cells;  // column, value
};

// Reads one record's fields into `out`: 0, 1 a line to skip (no key), or -1
// after the message.
int ParseLine(const CsvFileRecord& line, const FileColumns& file, LineRecord* out) {
  const CsvRecordValues taken = TakeCsvColumns(line, file.rooms);
  if (taken.fault == CsvRecordValues::Fault::kTooLong) {
    const ListColumn& column = g_list.columns[file.columns[taken.column]];
    ShowInfoMessage("", "“%s”の桁数が%dを越えました。(%s)\n\n%s", column.name.c_str(), file.rooms[taken.column].width,
                    StartOfText(taken.value).c_str(), StartOfText(line.text).c_str());
    return -1;
  }
  if (taken.fault == CsvRecordValues::Fault::kExtraValue) {
    ShowInfoMessage("", "ＣＳＶファイルの%d行目は、項目の数が一覧の項目より多くなっています。\n"
                    "入力を中止しました。\n\n%d番目の項目：%s", line.lineNumber, taken.column + 1,
                    StartOfText(taken.value).c_str());
    return -1;
  }
  const int keyColumn = KeyColumnIndex();
  // The end of the line ends the columns: those after it stay as they are.
  const size_t given = std::min(line.fields.size(), file.columns.size());
  for (size_t k = 0; k < given; ++k) {
    const int c = file.columns[k];
    const ListColumn& column = g_list.columns[c];
    const std::string& value = taken.values[k];
    if (c == keyColumn) {
      if (value.empty()) return 1;
      out->key = column.edit == 'Z' ? ShapeText(column, value) : value;
    } else if (IsStoredListColumn(c)) {
      out->cells.push_back({c, column.dbType == kColumnText ? ShapeText(column, value) : value});
    }
  }
  return 0;
}

// The values of a line checked against their table's columns, then as the
// list checks what is typed: 0, or -1 after the message. A value holding
// "*" is the reading run's mark of an undecided character, kept for the
// operator to correct: only its column checks it.
int CheckLineValues(const LineRecord& record) {
  for (const auto& [c, value] : record.cells) {
    if (CheckColumnValue(Table(), g_listForm.table.c_str(), g_list.columns[c].name.c_str(), value) != 0) return -1;
    if (value.find('*') == std::string::npos && CheckEntryValue(ListColumnRule(c), value) != 0) return -1;
  }
  return 0;
}

int StoreLine(const LineRecord& record, bool exists) {
  std::string names, values, assignments;
  for (const auto& [c, value] : record.cells) {
    const std::string text = ListValueText(c, value);
    names += "," + g_list.columns[c].name;
    values += "," + text;
    assignments += (assignments.empty() ? "" : ",") + g_list.columns[c].name + "=" + text;
  }
  if (exists) {
    if (assignments.empty()) return 0;
    return db_exec(Table(), ("update " + g_listForm.table + " set " + assignments + " " +
                             KeyCondition(record.key.c_str())).c_str());
  }
  for (const auto& [column, value] : g_listForm.fixedValues) {
    names += "," + column;
    values += "," + SqlLiteral(value.c_str());
  }
  return db_exec(Table(), ("insert into " + g_listForm.table + " (" + g_listForm.keyColumn + names + ") values (" +
                           SqlLiteral(record.key.c_str()) + values + ")").c_str());
}

// The screen keeps its leading locked columns on the records a file
// updates: the columns before its first unlocked one (the key aside). A
// record the file adds takes every column, and an updated one every column
// from the first unlocked one on, locked or not.
int FirstUnlockedColumn() {
  const int keyColumn = KeyColumnIndex();
  const int count = static_cast<int>(g_list.columns.size());
  for (int c = 0; c < count; ++c) {
    if (c != keyColumn && g_list.columns[c].state == kItemEnabled) return c;
  }
  return count;
}

// Reads and stores one line of the file: 1 stored, 0 passed over, -1 after
// the message. Whoever refuses the line, the operator is told its number.
int ImportLine(const CsvFileRecord& line, const FileColumns& file, LineRecord record) {
  const MessageNote note("\n\nＣＳＶファイルの" + std::to_string(line.lineNumber) + "行目で入力を中止しました。");
  const int parsed = ParseLine(line, file, &record);
  if (parsed != 0) return parsed < 0 ? -1 : 0;
  const bool exists = db_find_key_first(Table(), record.key.c_str(), g_listForm.keyNumber) == 0;
  if (exists) {
    const int firstUnlocked = FirstUnlockedColumn();
    auto& cells = record.cells;
    cells.erase(std::remove_if(cells.begin(), cells.end(), [firstUnlocked](const auto& cell) {
                  return cell.first < firstUnlocked;
                }), cells.end());
  }
  if (CheckLineValues(record) != 0) return -1;
  SetScreenFieldText(g_listForm.slot, "CTRMSG", record.key.c_str());
  if (!exists && !g_list.newRowsAllowed) return 0;
  return StoreLine(record, exists) == 0 ? 1 : -1;
}

}  // namespace

std::string FileExtension(const std::string& path) {
  const std::string_view name = PathFileName(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "";
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return extension;
}

int CheckCsvOutputName(const std::string& path, bool bareNameAllowed) {
  const std::string extension = FileExtension(path);
  if ((extension.empty() && bareNameAllowed) || extension == "CSV" || extension == "TXT") return 0;
  ShowInfoMessage("", "出力するファイルの拡張子は、“CSV”または“TXT”にしてください。（%s）", path.c_str());
  return -1;
}

int ImportListCsv(const char* path, int keysInFile) {
  const std::string ext = FileExtension(path);
  if (!ext.empty() && ext != "CSV" && ext != "TXT") {
    ShowInfoMessage("", "拡張子が“CSV”または“TXT”以外のファイルは入力できません。（%s）", path);
    return -1;
  }
  if (!g_list.newRowsAllowed || g_listForm.keyKind == kFreeKeys) keysInFile = 1;
  const char* question = keysInFile ? "ＣＳＶファイル %s を読み込みます。\n(注：コード番号のないデータは入力できません）"
                                    : "ＣＳＶファイル %s を読み込みます。\n　　　(注：コード番号は連番を自動生成します)";
  if (AskYesNo("", question, path) != IDYES) return 0;
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    ShowInfoMessage("", "ﾃｷｽﾄﾌｧｲﾙ“%s”はありません。", path);
    return -1;
  }
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    ShowInfoMessage("", "ﾃｷｽﾄﾌｧｲﾙ“%s”をオープンできません。", path);
    return -1;
  }
  CsvFileText file = ReadCsvFileText(bytes, kCsvLineSize, ProgramShiftJis);
  if (file.fault == CsvFileFault::kUndecided) {
    CsvFileEncoding chosen;
    if (AskFileEncoding(file, path, &chosen) != 0) return -1;
    file = ReadCsvFileText(bytes, kCsvLineSize, ProgramShiftJis, &chosen);
  }
  if (CheckFileText(file, path) != 0) return -1;
  const std::vector<CsvFileRecord>& lines = file.records;
  if (lines.empty()) {
    ShowInfoMessage("", "ﾃｷｽﾄﾌｧｲﾙ“%s”には、入力するデータがありません。", path);
    return 0;
  }
  std::string code;
  if (!g_list.newRowsAllowed) {
    if (AskYesNo("", "このテーブルにはデータの追加登録はできません。\n対応するコード番号のデータのみ入力(修正)します。") != IDYES) return 0;
  } else if (keysInFile) {
    if (AskYesNo("", "対応するコード番号のデータが存在する場合は修正登録、\n存在しない場合は追加登録します。") != IDYES) return 0;
  } else {
    const std::string last = db_efind(Table(), g_listForm.keyNumber) == 0
                                 ? GetColumnText(Table(), g_listForm.keyColumn.c_str()) : "";
    code = NextCode(last.empty() ? "0" : last, 1);
    // The codes the file needs must all exist: a code that wrapped around
    // would land on stored records.
    const std::string lastNeeded = code.empty() ? "" : NextCode(code, static_cast<int>(lines.size()) - 1);
    if (code.empty() || (!lines.empty() && lastNeeded.empty())) {
      ShowInfoMessage("", "コード番号が%d桁を越えるため、%d件のデータは入力できません。(%s)", g_listForm.codeWidth,
                      static_cast<int>(lines.size()), last.c_str());
      return -1;
    }
    const char* ask = last.empty() ? "入力を開始しますか？　先頭コード“%s”"
                                   : "すでにデータが存在します。追加登録しますか？\n　追加する先頭コード“%s”";
    if (AskYesNo("", ask, code.c_str()) != IDYES) return 0;
  }
  // The file's keys are known line by line: the whole table is kept.
  if (KeepListRowsBetween("", "") != 0) return -1;
  const FileColumns columns = ColumnsOfFile(keysInFile != 0);
  int stored = 0;
  int rc = BeginTableTransaction(Table());
  for (size_t k = 0; rc == 0 && k < lines.size(); ++k) {
    LineRecord record;
    if (!keysInFile) {
      record.key = code;
      code = NextCode(code, 1);
    }
    const int taken = ImportLine(lines[k], columns, std::move(record));
    if (taken < 0) rc = -1;
    if (taken > 0) ++stored;
  }
  if (rc == 0) rc = EndTableTransaction(Table(), true);
  else EndTableTransaction(Table(), false);
  if (rc != 0) {
    ReopenListDataSet();
    return -1;
  }
  if (stored > 0) {
    g_listForm.changed = 1;
    SetScreenFlagA();
    ReopenListDataSet();
  }
  ShowInfoMessage("", "\"%s\" から、%d件のデータを入力しました。", path, stored);
  return stored;
}

int ExportListCsv(const char* path, const char* start, const char* end, bool titles, bool keys, bool quotes) {
  const int t = Table();
  start = start ? start : "";
  end = end ? end : "";
  if (start[0] && db_find_key_or_next(t, start, g_listForm.keyNumber) != 0) {
    ShowInfoMessage("", "%s“%s”は登録されていません。", g_listForm.keyTitle.c_str(), start);
    return -1;
  }
  // The database tells where the range ends, as it orders the rows the
  // list shows: Shift-JIS bytes order codes of signs, Greek or kana other
  // than UTF-8 and collations do.
  const int rows = db_find_key_range(t, start, end, g_listForm.keyNumber);
  if (rows < 0) return -1;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) {
    ShowInfoMessage("", "“%s”をオープンできません。", path);
    return -1;
  }
  const int keyColumn = KeyColumnIndex();
  const bool withKey = keys || g_listForm.keyKind == kFreeKeys;
  std::string out;
  auto endLine = [&out] {
    if (!out.empty() && out.back() == ',') out.pop_back();
    out += "\r\n";
  };
  if (titles) {
    for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) {
      if (c == keyColumn && !withKey) continue;
      const ListColumn& column = g_list.columns[c];
      out += CsvCell(column.title.empty() ? column.name : column.title, quotes) + ",";
    }
    endLine();
  }
  int written = 0;
  for (int rc = 0; rc == 0 && written < rows;) {
    const std::string key = GetColumnText(t, g_listForm.keyColumn.c_str());
    for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) {
      if (c == keyColumn && !withKey) continue;
      const ListColumn& column = g_list.columns[c];
      std::string value = column.dbType > 0 ? GetColumnAsText(t, column.name.c_str()) : "";
      if (column.dbType == kColumnDouble) {
        char number[64];
        std::snprintf(number, sizeof number, "%.*f", column.decimals, GetColumnDouble(t, column.name.c_str()));
        value = number;
      }
      const bool text = column.dbType == kColumnText || column.dbType == kColumnChar || column.dbType <= 0;
      out += CsvCell(value, quotes && text) + ",";
    }
    endLine();
    ++written;
    SetScreenFieldText(g_listForm.slot, "CTRMSG", key.c_str());
    rc = db_nread(t);
  }
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (std::fclose(file) != 0 || !ok) {
    ShowInfoMessage("", "“%s”に書き込めません。", path);
    return -1;
  }
  return written;
}
