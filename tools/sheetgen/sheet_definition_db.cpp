// The sheet generator's side of the sheet-definition tables.
#include "tools/sheetgen/sheet_definition_db.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/db.h"
#include "tools/sheetgen/definition_columns.h"

namespace {

// Passed to every db_open in this file, next to the table's name, which is given a second time.
constexpr char kSpecSet[] = "MUPADATA";

// A slot on a whole sheet-definition table, made when missing; -1 after the
// layer's message.
int OpenTable(const char* folder, const char* database, const char* table) {
  return db_open(folder, database, table, kDbKindFile, kSpecSet, table, "");
}

// Each column descriptor carries either a text member pointer or a number member pointer: a
// non-null `text` selects the text setter, otherwise `number` is used, so a descriptor with no
// text must have its number set.
template <class Row, std::size_t n>
void PutColumns(int slot, const Row& row, const DefinitionColumn<Row> (&columns)[n]) {
  for (const DefinitionColumn<Row>& c : columns) {
    if (c.text) {
      SetColumnText(slot, c.name, (row.*c.text).c_str());
    } else {
      SetColumnInt(slot, c.name, row.*c.number);
    }
  }
}

// Reads the same descriptor table as PutColumns, so any column PutColumns writes comes back into
// the same member here.
template <class Row, std::size_t n>
void GetColumns(int slot, Row* row, const DefinitionColumn<Row> (&columns)[n]) {
  for (const DefinitionColumn<Row>& c : columns) {
    if (c.text) {
      row->*c.text = GetColumnText(slot, c.name);
    } else {
      row->*c.number = GetColumnInt(slot, c.name);
    }
  }
}

void PutPaper(int slot, const SheetPaperRow& p) {
  PutColumns(slot, p, kPaperColumns);
  // Both ratio arrays share one indexed column: indices 1 to 3 hold X per resolution code, and 11
  // to 13 hold Y. For example, code 2 puts ratioX[1] at index 2 and ratioY[1] at index 12.
  for (int code = 1; code <= 3; ++code) {
    SetColumnDoubleIdx(slot, "イメージ割合", code, p.ratioX[code - 1]);
    SetColumnDoubleIdx(slot, "イメージ割合", code + 10, p.ratioY[code - 1]);
  }
  // These two fixed values are written for every paper, and GetPaper does not read them back.
  SetColumnInt(slot, "明るさ", 5);
  SetColumnInt(slot, "スキャナ設定画面", 2);
}

void GetPaper(int slot, SheetPaperRow* p) {
  GetColumns(slot, p, kPaperColumns);
  for (int code = 1; code <= 3; ++code) {
    p->ratioX[code - 1] = GetColumnDoubleIdx(slot, "イメージ割合", code);
    p->ratioY[code - 1] = GetColumnDoubleIdx(slot, "イメージ割合", code + 10);
  }
}

void PutField(int slot, const SheetFieldRow& f) {
  PutColumns(slot, f, kFieldColumns);
  // These constant columns go onto every field row, and GetField reads none of them.
  SetColumnText(slot, "全半角", "半角");
  SetColumnText(slot, "種別", "MUPA");
  SetColumnText(slot, "入力許可", "×");
  SetColumnText(slot, "タイトル位置", "×");
  SetColumnInt(slot, "サイズ", 7);
}

void GetField(int slot, SheetFieldRow* f) { GetColumns(slot, f, kFieldColumns); }

void PutMarks(int slot, const SheetMarkRow& m) {
  char code[8];
  // "%02d" gives at least two digits (3 becomes "03"); the buffer of 8 truncates anything longer.
  std::snprintf(code, sizeof code, "%02d", m.resolutionCode);
  PutColumns(slot, m, kMarkColumns);
  SetColumnText(slot, "コード", code);
}

void GetMarks(int slot, SheetMarkRow* m) {
  GetColumns(slot, m, kMarkColumns);
  // Text that does not start with a number gives 0 here.
  m->resolutionCode = std::atoi(GetColumnText(slot, "コード"));
}

void PutKey(int slot, const SheetKeyRow& k) { PutColumns(slot, k, kKeyColumns); }
void GetKey(int slot, SheetKeyRow* k) { GetColumns(slot, k, kKeyColumns); }

void PutLine(int slot, const SheetLineRow& l) {
  PutColumns(slot, l, kLineColumns);
  SetColumnChar(slot, "LINSTYLE", l.style);
}

void GetLine(int slot, SheetLineRow* l) {
  GetColumns(slot, l, kLineColumns);
  l->style = GetColumnChar(slot, "LINSTYLE");
}

// Adds one row a record to `table`: 0, or -1 (reported).
template <class Row>
int AddRows(const char* folder, const char* database, const char* table,
            const std::vector<Row>& rows, void (*put)(int, const Row&)) {
  // One slot serves all rows of the table, and it is closed on every return after a successful
  // open.
  const int slot = OpenTable(folder, database, table);
  if (slot < 0) return -1;
  for (const Row& row : rows) {
    // Clearing before each put keeps columns that `put` leaves unset from carrying over from the
    // previous row.
    db_clear(slot);
    put(slot, row);
    // Rows added before a failure stay in the table.
    if (db_add(slot) != 0) {
      db_close(slot);
      return -1;
    }
  }
  db_close(slot);
  return 0;
}

template <class Row>
int ReadRows(const char* folder, const char* database, const char* table, const char* order,
             std::vector<Row>* rows, void (*get)(int, Row*)) {
  const int slot = OpenTable(folder, database, table);
  if (slot < 0) return -1;
  // Rows come in `order`, and the loop runs while each read returns 0. An empty table yields no
  // rows but still returns 0, and rows are appended to whatever `rows` already holds.
  for (int rc = db_toppos(slot, order); rc == 0; rc = db_nread(slot)) {
    Row row;
    get(slot, &row);
    rows->push_back(row);
  }
  db_close(slot);
  return 0;
}

}  // namespace

int WriteSheetDefinition(const char* folder, const char* database,
                         const SheetDefinition& definition) {
  // The tables are written in this order, and the first failure skips the rest while the earlier
  // tables keep their rows.
  if (AddRows(folder, database, "MUPA_PAP", definition.papers, PutPaper) != 0 ||
      AddRows(folder, database, "MUPA_FLD", definition.fields, PutField) != 0 ||
      AddRows(folder, database, "MUPA_HMK", definition.marks, PutMarks) != 0 ||
      AddRows(folder, database, "MUPA_IDX", definition.keys, PutKey) != 0 ||
      AddRows(folder, database, "MUPA_LIN", definition.lines, PutLine) != 0) {
    return -1;
  }
  return 0;
}

int ReadSheetDefinition(const char* folder, const char* database, SheetDefinition* definition) {
  *definition = SheetDefinition();
  if (ReadRows(folder, database, "MUPA_PAP", "ＯＣＲコード", &definition->papers, GetPaper) != 0 ||
      ReadRows(folder, database, "MUPA_FLD", "ＯＣＲコード,領域コード", &definition->fields,
               GetField) != 0 ||
      ReadRows(folder, database, "MUPA_HMK", "ＯＣＲコード,コード", &definition->marks,
               GetMarks) != 0 ||
      ReadRows(folder, database, "MUPA_IDX", "ＯＣＲコード,ＩＤＸコード", &definition->keys,
               GetKey) != 0 ||
      ReadRows(folder, database, "MUPA_LIN", "ＯＣＲコード,LINCODE", &definition->lines,
               GetLine) != 0) {
    return -1;
  }
  return 0;
}

int WriteDefinitionRows(const char* folder, const char* database, const std::vector<DefinitionTextRow>& rows,
                        std::string* error) {
  for (const DefinitionTextRow& row : rows) {
    // Each row opens its own table, since consecutive rows may name different tables.
    const int slot = OpenTable(folder, database, row.table.c_str());
    if (slot < 0) {
      *error = row.table + ": cannot be opened";
      return -1;
    }
    db_clear(slot);
    for (const auto& [column, text] : row.columns) {
      // Any nonzero result is reported as a missing column.
      if (SetColumnFromText(slot, column.c_str(), text.c_str()) != 0) {
        db_close(slot);
        *error = "line " + std::to_string(row.line) + ": " + row.table + " has no column " + column;
        return -1;
      }
    }
    // The slot is closed before the result is checked, so both paths close it. Rows added earlier
    // are kept when a later row fails.
    const int added = db_add(slot);
    db_close(slot);
    if (added != 0) {
      *error = "line " + std::to_string(row.line) + ": the " + row.table + " row could not be added";
      return -1;
    }
  }
  return 0;
}
