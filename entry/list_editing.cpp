// Storing what the operator types into the list and the record commands:
// a cell, a new record, copying the line above, deleting, inserting and
// moving records with their code numbers renumbered, filling a column over
// a range of codes and deleting a range. A record's cells, a new record and
// a deletion go through the bound record of the list's data set; where its
// SELECT joins other tables, or no database lies behind it, they go as SQL
// text, as do the jobs over many rows (renumbering, range input and range
// delete). Every value in SQL text is a quoted literal, and every
// renumbering runs in one transaction: it is stored whole or not at all.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "entry/list_form.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/msgbox.h"
#include "screen/screen.h"

namespace {

constexpr UINT kMsgCellStore = WM_USER + 142;  // 1166: the owner may take a store over
constexpr int kRedLine = 2;

RenumberStepHook g_renumberStep = nullptr;

int Table() { return g_listForm.tableSlot; }
const char* KeyName() { return g_listForm.keyColumn.c_str(); }
bool UsesCodeNumbers() { return g_listForm.keyKind != kFreeKeys; }

// A list of key kind 3 closes the gap a deletion leaves, unless its screen
// keeps the codes as they are.
bool RenumbersAfterDelete() {
  if (g_listForm.keyKind != kConsecutiveCodes) return false;
  const int position = IsValidSlot(g_listForm.slot) ? Slot(g_listForm.slot).openMode : 0;
  return position != kListLastPageOnLastLine && position != kListCodesKept;
}

HWND Owner() { return IsValidSlot(g_listForm.slot) ? Slot(g_listForm.slot).owner : nullptr; }

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// "table.key='key'": the key as a condition on the table's key column.
std::string KeyEquals(const std::string& key) {
  return g_listForm.table + "." + g_listForm.keyColumn + "=" + SqlLiteral(key.c_str());
}

bool RecordExists(const std::string& key) {
  return !key.empty() && db_find_key_first(Table(), key.c_str(), g_listForm.keyNumber) == 0;
}

// The writes of one operation, kept together: rolled back unless
// committed.
class ListTransaction {
 public:
  ListTransaction() : open_(BeginTableTransaction(Table()) == 0) {}
  ~ListTransaction() {
    if (open_) EndTableTransaction(Table(), false);
  }
  ListTransaction(const ListTransaction&) = delete;
  ListTransaction& operator=(const ListTransaction&) = delete;
  bool open() const { return open_; }
  int Commit() {
    open_ = false;
    return EndTableTransaction(Table(), true);
  }

 private:
  bool open_;
};

int Exec(const std::string& sql) { return db_exec(Table(), sql.c_str()); }

// Gives a stored row a new key; one step of a renumbering.
int ChangeKey(const std::string& from, const std::string& to, int step) {
  const int rc = Exec("update " + g_listForm.table + " set " + g_listForm.keyColumn + "=" + SqlLiteral(to.c_str()) +
                      " " + KeyCondition(from.c_str()));
  if (rc == 0 && g_renumberStep) g_renumberStep(step);
  return rc;
}

// The keys of the rows from `first` on (not below it) in key order, to
// `last` when given; none from "", the code after the last there is.
std::vector<std::string> KeysFrom(const std::string& first, const std::string& last = "") {
  std::vector<std::string> keys;
  if (first.empty()) return keys;
  int rc = db_find_key_or_next(Table(), first.c_str(), g_listForm.keyNumber);
  while (rc == 0) {
    const std::string key = GetColumnText(Table(), KeyName());
    if (!last.empty() && key > last) break;
    keys.push_back(key);
    rc = db_nread(Table());
  }
  return keys;
}

// The key of the last record, "" for an empty table.
std::string LastKey() {
  return db_efind(Table(), g_listForm.keyNumber) == 0 ? GetColumnText(Table(), KeyName()) : "";
}

bool HasFixedValue(const std::string& column) {
  for (const auto& fixed : g_listForm.fixedValues) {
    if (fixed.first == column) return true;
  }
  return false;
}

// The stored columns of a line that a write of the line takes, the key
// left out: `take(column, cell text)` for each.
template <class Take>
void ForEachLineValue(int line, Take take) {
  const int key = KeyColumnIndex();
  for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) {
    // A column scrolled out of view keeps what is stored.
    if (c == key || !IsStoredListColumn(c) || ListCellItem(c, line) < 0) continue;
    const std::string text = ListCellText(c, line);
    // Nothing typed: a new record takes the list's fixed value.
    if (HasFixedValue(g_list.columns[c].name) && IsBlank(text)) continue;
    take(c, text);
  }
}

// The record goes through the data set's bound record unless the list's
// SELECT joins other tables (its rows are then no rows of the table alone)
// or no database lies behind the data set.
bool WritesBoundRecord() {
  if (!HasDatabaseBehind(g_listForm.slot)) return false;
  for (const ListColumn& column : g_list.columns) {
    if (!column.joinText.empty()) return false;
  }
  return true;
}

void SetBoundCell(int column, const std::string& text) {
  SetColumnFromText(Table(), g_list.columns[column].name.c_str(), text.c_str());
}

// A new record under `key` with the cells of `line` (none for line 0) and
// the list's fixed values for the columns nothing was typed into.
int InsertRecord(const std::string& key, int line) {
  std::vector<std::string> typed;
  if (WritesBoundRecord()) {
    db_clear(Table());
    SetColumnFromText(Table(), KeyName(), key.c_str());
    if (line > 0) {
      ForEachLineValue(line, [&typed](int c, const std::string& text) {
        SetBoundCell(c, text);
        typed.push_back(g_list.columns[c].name);
      });
    }
    for (const auto& [column, value] : g_listForm.fixedValues) {
      if (std::find(typed.begin(), typed.end(), column) == typed.end()) {
        SetColumnFromText(Table(), column.c_str(), value.c_str());
      }
    }
    return db_add(Table());
  }
  std::string names = g_listForm.keyColumn;
  std::string values = SqlLiteral(key.c_str());
  if (line > 0) {
    ForEachLineValue(line, [&](int c, const std::string& text) {
      names += "," + g_list.columns[c].name;
      values += "," + ListValueText(c, text);
      typed.push_back(g_list.columns[c].name);
    });
  }
  for (const auto& [column, value] : g_listForm.fixedValues) {
    if (std::find(typed.begin(), typed.end(), column) != typed.end()) continue;
    names += "," + column;
    values += "," + SqlLiteral(value.c_str());
  }
  return Exec("insert into " + g_listForm.table + " (" + names + ") values (" + values + ")");
}

// The stored record of `key` takes the cells of `line`: the one of
// `column`, or all a write of the line takes (column -1). 0, or -1 after
// the message (a record gone since, or the database's refusal).
int UpdateRecord(const std::string& key, int line, int column) {
  const auto forEachValue = [line, column](auto take) {
    if (column >= 0) {
      take(column, ListCellText(column, line));
    } else {
      ForEachLineValue(line, take);
    }
  };
  if (WritesBoundRecord()) {
    if (db_find_key_first(Table(), key.c_str(), g_listForm.keyNumber) != 0) {
      ShowInfoMessage("", "%sの変更はできません。(%s)", g_listForm.keyTitle.c_str(), key.c_str());
      return -1;
    }
    forEachValue(SetBoundCell);
    return db_update(Table());
  }
  // SET names the column alone: SQLite refuses a table in front of it.
  std::string assignments;
  forEachValue([&assignments](int c, const std::string& text) {
    assignments += (assignments.empty() ? "" : ",") + g_list.columns[c].name + "=" + ListValueText(c, text);
  });
  if (assignments.empty()) return 0;
  return Exec("update " + g_listForm.table + " set " + assignments + " " + KeyCondition(key.c_str()));
}

// Deletes the stored record of `key` (inside the caller's transaction).
int DeleteRecord(const std::string& key) {
  if (!WritesBoundRecord()) return Exec("delete from " + g_listForm.table + " " + KeyCondition(key.c_str()));
  if (db_find_key_first(Table(), key.c_str(), g_listForm.keyNumber) != 0) return -1;
  return db_delete(Table());
}

// A stored change is noted for the owner.
int NoteChange(int rc) {
  if (rc == 0) {
    g_listForm.changed = 1;
    SetScreenFlagA();
  }
  return rc;
}

// The page again from line 1's key (or `fallback` when line 1 is empty).
void ShowPageAgain(const std::string& fallback = "") {
  const std::string top = LineKey(1);
  SeekListRecord(top.empty() ? fallback.c_str() : top.c_str());
}

void ClearLine(int line) {
  for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) SetListCellText(c, line, "");
}

// The owner hears of a line about to be stored as a new record: true when
// it stored the line itself (its cells are then emptied).
bool OwnerTookNewLine(int line) {
  const HWND owner = Owner();
  if (!owner || SendMessageA(owner, kMsgListNewLine, line, 0) != 1) return false;
  ClearLine(line);
  return true;
}

void ColourLine(int line, int colour) {
  for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) {
    const int item = ListCellItem(c, line);
    if (item >= 0) Item(item).colorA = colour;
  }
  RepaintCurrentWindow();
}

const char* KeyTitle() { return g_listForm.keyTitle.c_str(); }

// A new record under `key` from the cells of a line.
int AddLineRecord(int line, const std::string& key) { return NoteChange(InsertRecord(key, line)); }

// `key` zero-filled to the code width when the key column fills with zeros.
std::string ZeroFilledKey(const std::string& key) {
  const ListColumn& column = g_list.columns[KeyColumnIndex()];
  return column.edit == 'Z' ? ZeroFilledCode(key, g_listForm.codeWidth) : key;
}

// The key cell stored: a new record, or a refusal.
int CommitKeyCell(int line, std::string key, const std::string& shownKey) {
  const int keyColumn = KeyColumnIndex();
  key = ZeroFilledKey(key);
  if (!shownKey.empty()) {
    // A line that shows a record keeps its key as stored: a reading run
    // stores a marked code as its digits ("7" from a grid of four), which
    // zero-filled would name another record.
    SetListCellText(keyColumn, line, shownKey.c_str());
    if (key == ZeroFilledKey(shownKey)) return 0;
    ShowInfoMessage("", "%s“%s”を検索できません。", KeyTitle(), shownKey.c_str());
    return -1;
  }
  SetListCellText(keyColumn, line, key.c_str());
  if (key.empty()) return 0;
  if (RecordExists(key)) {
    ShowInfoMessage("", "%s“%s”はすでに登録されています。", KeyTitle(), key.c_str());
    ClearLine(line);
    ShowPageAgain();
    return -1;
  }
  if (OwnerTookNewLine(line)) return 0;
  if (LookUpLinkedCode(keyColumn, line, key) != 0 || KeepListRows({key}) != 0) return -1;
  const int rc = AddLineRecord(line, key);
  ShowPageAgain(key);
  return rc;
}

// Gives the rows of `keys` (in code order) the codes after `after` in turn,
// inside the caller's transaction.
int RenumberListCodes(const std::vector<std::string>& keys, std::string after) {
  int rc = 0;
  int step = 0;
  for (size_t k = 0; rc == 0 && k < keys.size(); ++k) {
    after = NextCode(after, 1);
    if (keys[k] != after) rc = ChangeKey(keys[k], after, ++step);
  }
  return rc;
}

// Steps a one- or two-character key, or a code number, for the copy of the
// line above: the key, or "" after the message.
std::string DeriveCopyKey(const std::string& above) {
  if (above.size() == 1) {
    const char c = above[0];
    if (c > 'y') {
      ShowInfoMessage("", "コード“z”以上の文字は複写できません。");
      return "";
    }
    return std::string(1, c == '9' ? 'A' : c == 'Z' ? 'a' : static_cast<char>(c + 1));
  }
  if (above.size() == 2 && above >= "99") {
    ShowInfoMessage("", "コード“99”以上の文字は複写できません。");
    return "";
  }
  std::string next = above;
  char* digits = next.data();
  IncrementDigitString(digits);
  return next;
}

}  // namespace

EntryValueRule ListColumnRule(int column) {
  const ListColumn& c = g_list.columns[column];
  EntryValueRule rule = ValueRuleOf(c, c.title.empty() ? c.name : c.title, c.dbType);
  const auto marks = g_listForm.markRules.find(c.name);
  if (marks != g_listForm.markRules.end()) rule.marks = marks->second;
  return rule;
}

int CheckListValue(int column, const std::string& value) {
  if (CheckEntryValue(ListColumnRule(column), value) != 0) return -1;
  const ListColumn& c = g_list.columns[column];
  return IsStoredListColumn(column) ? CheckColumnValue(Table(), g_listForm.table.c_str(), c.name.c_str(), value) : 0;
}

void SetRenumberStepHook(RenumberStepHook hook) { g_renumberStep = hook; }

bool HasDatabaseBehind(int slot) {
  if (!IsValidSlot(slot)) return false;
  const int kind = Slot(slot).dataSet.dbKind;
  return (kind < 0 ? GetDefaultDbKind() : kind) != kDbKindNone;
}

std::string ListValueText(int column, const std::string& value) {
  return ColumnValueText(g_list.columns[column].dbType, value);
}

std::string ColumnValueText(int columnType, const std::string& value) {
  char number[64];
  switch (columnType) {
    case kColumnChar:
      return value.empty() ? "''" : SqlLiteral(value.substr(0, 1).c_str());
    case kColumnShort:
      std::snprintf(number, sizeof number, "%d", std::atoi(value.c_str()));
      return number;
    case kColumnLong:
      std::snprintf(number, sizeof number, "%ld", std::atol(value.c_str()));
      return number;
    case kColumnDouble:
      std::snprintf(number, sizeof number, "%f", std::atof(value.c_str()));
      return number;
    default:
      return SqlLiteral(value.c_str());
  }
}

std::string KeyCondition(const char* key) {
  const std::string& condition = g_list.conditionText;
  const std::string prefix = condition.empty() ? "where " : "where " + condition + " and ";
  return prefix + KeyEquals(key);
}

std::string NextCode(const std::string& code, int step) {
  // A code may begin with letters of its kind ("T001"): they stay, and the
  // digits after them count.
  const size_t digits = code.find_first_of("0123456789");
  const std::string letters = code.substr(0, std::min(digits, code.size()));
  const int width = g_listForm.codeWidth - static_cast<int>(letters.size());
  const long value = std::atol(code.c_str() + letters.size()) + step;
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", std::max(width, 0), value);
  // A code that would need more digits, or less than zero, does not exist.
  if (value < 0 || static_cast<int>(std::strlen(text)) > width) return "";
  return letters + text;
}

int CommitListCell(int column, int line) {
  if (!g_listForm.dataSetOpen || line < 1 || line > g_listForm.rows) return -1;
  const int keyColumn = KeyColumnIndex();
  std::string key = LineKey(line);
  if (UsesCodeNumbers() && IsBlank(key)) key.clear();
  const std::string value = ListCellText(column, line);
  if (key.empty() && !g_list.newRowsAllowed) {
    MessageBeep(MB_ICONHAND);
    SetListCellText(column, line, "");
    return -1;
  }
  if (column != keyColumn && CheckListValue(column, value) != 0) {
    SetListCellText(column, line, "");
    return -1;
  }
  // A code of a linked column is one its master holds, for every record.
  if (column != keyColumn && LookUpLinkedCode(column, line, value) != 0) return -1;
  const HWND owner = IsValidSlot(g_listForm.slot) ? Slot(g_listForm.slot).owner : nullptr;
  if (owner && SendMessageA(owner, kMsgCellStore, column, line) == 1) return 0;
  const std::string shownKey = g_listForm.lineKeys.size() > static_cast<size_t>(line)
                                   ? g_listForm.lineKeys[line] : std::string();
  if (column == keyColumn) return CommitKeyCell(line, key, shownKey);
  if (key.empty() && UsesCodeNumbers()) {
    // A new record gets the next code number.
    const std::string last = LastKey();
    key = last.empty() ? NextCode("0", 1) : NextCode(last, 1);
    if (key.empty()) {
      ShowInfoMessage("", "%s“%s”の次のコードはありません。", KeyTitle(), last.c_str());
      return -1;
    }
    SetListCellText(keyColumn, line, key.c_str());
    if (OwnerTookNewLine(line)) return 0;
    if (KeepListRows({key}) != 0) return -1;
    const int rc = AddLineRecord(line, key);
    ShowPageAgain(key);
    return rc;
  }
  if (key.empty()) return 0;
  if (!RecordExists(key)) {
    ShowInfoMessage("", "%sの変更はできません。(%s)", KeyTitle(), key.c_str());
    ShowPageAgain();
    return -1;
  }
  if (!IsStoredListColumn(column)) return 0;
  if (KeepListRows({key}) != 0) return -1;
  const int rc = UpdateRecord(key, line, column);
  NoteChange(rc);
  ShowPageAgain();
  return rc;
}

int CopyListRecord(int line) {
  if (g_listForm.editMode != 0 || line <= 1 || line > g_listForm.rows) return -1;
  const std::string above = LineKey(line - 1);
  if (!RecordExists(above)) return -1;
  std::string key = LineKey(line);
  if (UsesCodeNumbers() && IsBlank(key)) key.clear();
  bool update = false;
  if (!key.empty()) {
    // Only a record that exists is copied onto; a typed key without a
    // record would be a new record nobody asked for.
    if (!RecordExists(key)) {
      ShowInfoMessage("", "%s“%s”は登録されていません。", KeyTitle(), key.c_str());
      return -1;
    }
    if (AskYesNo("", "%s“%s”を複写します。", KeyTitle(), above.c_str()) != IDYES) return 0;
    update = true;
  } else {
    key = DeriveCopyKey(above);
    if (key.empty()) return -1;
    if (RecordExists(key)) {
      ShowInfoMessage("", "%s“%s”はすでに登録されています。", KeyTitle(), key.c_str());
      return -1;
    }
  }
  const int keyColumn = KeyColumnIndex();
  for (int c = 0; c < static_cast<int>(g_list.columns.size()); ++c) {
    if (c != keyColumn) SetListCellText(c, line, ListCellText(c, line - 1).c_str());
  }
  SetListCellText(keyColumn, line, key.c_str());
  if (KeepListRows({key}) != 0) return -1;
  const int rc = update ? UpdateRecord(key, line, -1) : InsertRecord(key, line);
  NoteChange(rc);
  // A copy started on the key goes on to the next cell.
  int column = -1, cursorLine = 0;
  const bool onKey = ListCellOfItem(g_screen.currentItem, &column, &cursorLine) && column == keyColumn;
  ShowPageAgain();
  if (rc == 0 && onKey) FocusField("/+1");
  return rc;
}

int DeleteListRecord(int line) {
  if (g_listForm.editMode != 0) return -1;
  const std::string key = LineKey(line);
  if (!RecordExists(key)) return -1;
  ColourLine(line, kRedLine);
  const bool yes = AskYesNo("", "%s“%s”を削除してもよろしいですか？", KeyTitle(), key.c_str()) == IDYES;
  ColourLine(line, 0);
  if (!yes) return 0;
  // The codes behind are read before the delete: the data set is positioned
  // again after every statement.
  const std::vector<std::string> behind =
      RenumbersAfterDelete() ? KeysFrom(NextCode(key, 1)) : std::vector<std::string>();
  if (KeepListRowsBetween(key, behind.empty() ? key : behind.back()) != 0) return -1;
  ListTransaction transaction;
  if (!transaction.open()) return -1;
  int rc = DeleteRecord(key);
  if (rc == 0) rc = RenumberListCodes(behind, NextCode(key, -1));
  if (rc == 0) rc = transaction.Commit();
  NoteChange(rc);
  ShowPageAgain(key);
  return rc;
}

int InsertListLine(int line) {
  if (g_listForm.keyKind == kFreeKeys) {
    for (const ListColumn& c : g_list.columns) ShiftDownClearField(c.name.c_str(), line, g_listForm.rows);
    if (g_listForm.lineKeys.size() > static_cast<size_t>(line)) {
      g_listForm.lineKeys.insert(g_listForm.lineKeys.begin() + line, std::string());
      g_listForm.lineKeys.resize(g_listForm.rows + 1);
    }
    RepaintCurrentWindow();
    return 0;
  }
  if (g_listForm.keyKind != kConsecutiveCodes) return -1;
  const std::string code = LineKey(line);
  if (!RecordExists(code)) return -1;
  std::vector<std::string> behind = KeysFrom(code);
  if (!behind.empty() && NextCode(behind.back(), 1).empty()) {
    ShowInfoMessage("", "%s“%s”の次のコードはありません。", KeyTitle(), behind.back().c_str());
    return -1;
  }
  if (KeepListRowsBetween(code, behind.back()) != 0 || KeepListRows({NextCode(behind.back(), 1)}) != 0) return -1;
  ListTransaction transaction;
  if (!transaction.open()) return -1;
  int rc = 0;
  int step = 0;
  // From the last record back, so that no two rows share a code meanwhile.
  for (size_t k = behind.size(); rc == 0 && k-- > 0;) {
    rc = ChangeKey(behind[k], NextCode(behind[k], 1), ++step);
    if (rc != 0) ShowInfoMessage("", "修正できません。(%d)", rc);
  }
  if (rc == 0) rc = InsertRecord(code, 0);
  if (rc == 0) rc = transaction.Commit();
  NoteChange(rc);
  ShowPageAgain(code);
  return rc;
}

int MoveListRecord(const std::string& from, const std::string& to) {
  if (!UsesCodeNumbers()) return -1;
  if (from.empty() || to.empty() || from == to) return -1;
  const std::string first = NextCode("0", 1);
  if (!g_listForm.owner.firstRecordMovable && (from == first || to == first)) {
    ShowInfoMessage("", "先頭の項目（キー項目）は、移動できません。");
    return -1;
  }
  if (!RecordExists(from) || !RecordExists(to)) return -1;
  const bool up = to < from;  // the record moves to an earlier code
  const std::vector<std::string> between = up ? KeysFrom(to, NextCode(from, -1)) : KeysFrom(NextCode(from, 1), to);
  const std::string parked(g_listForm.codeWidth, '$');
  if (KeepListRowsBetween(up ? to : from, up ? from : to) != 0) return -1;
  ListTransaction transaction;
  if (!transaction.open()) return -1;
  int step = 0;
  int rc = ChangeKey(from, parked, ++step);
  if (up) {
    for (size_t k = between.size(); rc == 0 && k-- > 0;) rc = ChangeKey(between[k], NextCode(between[k], 1), ++step);
  } else {
    for (size_t k = 0; rc == 0 && k < between.size(); ++k) rc = ChangeKey(between[k], NextCode(between[k], -1), ++step);
  }
  if (rc == 0) rc = ChangeKey(parked, to, ++step);
  if (rc == 0) rc = transaction.Commit();
  NoteChange(rc);
  ShowPageAgain();
  return rc;
}

int RangeInputToColumn(int column, const std::string& start, const std::string& end, const std::string& value) {
  if (column < 0 || column >= static_cast<int>(g_list.columns.size())) return -1;
  const ListColumn& c = g_list.columns[column];
  if (column == KeyColumnIndex() || !IsStoredListColumn(column) || c.state != kItemEnabled) {
    ShowInfoMessage("", "%sの範囲指定入力はできません。", c.title.empty() ? c.name.c_str() : c.title.c_str());
    return -1;
  }
  if (CheckListValue(column, value) != 0) return -1;
  if (AskYesNo("", "%s～%sに“%s”を書き込みます。", start.c_str(), end.c_str(), value.c_str()) != IDYES) return 1;
  if (KeepListRowsBetween(start, end) != 0) return -1;
  const std::string& condition = g_list.conditionText;
  const std::string where = (condition.empty() ? "where " : "where " + condition + " and ") + g_listForm.table +
                            "." + g_listForm.keyColumn + ">=" + SqlLiteral(start.c_str()) + " and " +
                            g_listForm.table + "." + g_listForm.keyColumn + "<=" + SqlLiteral(end.c_str());
  const int rc = Exec("update " + g_listForm.table + " set " + c.name + "=" + ListValueText(column, value) + " " + where);
  ShowPageAgain();
  return rc;
}

int RangeDeleteRecords(const std::string& start, const std::string& end) {
  if (g_listForm.owner.ownerDeletesRanges) {
    // The owner deletes the range its own way (the job's range is its).
    const HWND owner = Owner();
    g_screen.lastCommandKey = kListOwnerRangeDelete;
    if (owner) SendMessageA(owner, kMsgFieldMessage, Slot(g_listForm.slot).screenNumber, 0);
    return 0;
  }
  if (AskYesNo("", "コード番号 %s ～ %s を削除します。", start.c_str(), end.c_str()) != IDYES) return 1;
  const std::string& condition = g_list.conditionText;
  const std::string where = (condition.empty() ? "where " : "where " + condition + " and ") +
                            g_listForm.keyColumn + ">=" + SqlLiteral(start.c_str()) + " and " +
                            g_listForm.keyColumn + "<=" + SqlLiteral(end.c_str());
  int rc = 0;
  {
    const bool renumber = RenumbersAfterDelete();
    const std::vector<std::string> behind = renumber ? KeysFrom(NextCode(end, 1)) : std::vector<std::string>();
    if (KeepListRowsBetween(start, behind.empty() ? end : behind.back()) != 0) return -1;
    ListTransaction transaction;
    if (!transaction.open()) return -1;
    rc = Exec("delete from " + g_listForm.table + " " + where);
    if (rc == 0) rc = RenumberListCodes(behind, NextCode(start, -1));
    if (rc == 0) rc = transaction.Commit();
  }
  ShowPageAgain(start);
  return rc;
}
