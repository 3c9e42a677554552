/*
 * Reads sheet definitions written as text in two steps, to be called in order: ReadDefinitionText
 * checks only the file's shape (known table names, tabs, one use of each column per row, the
 * closing @END) and keeps every value as its text, and DefinitionFromRows then sets each row's
 * record through the column tables of definition_columns.h, reading numbers only at that point.
 * The few columns those tables leave out (the image ratios, the resolution code and the line
 * style) are read by the Take functions here. Both steps stop at the first error, with a message
 * that starts with its line number.
 */
#include "tools/sheetgen/definition_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "tools/sheetgen/definition_columns.h"

namespace {

// These are the only names accepted after "@": any other table name fails the whole read, and
// DefinitionFromRows relies on every row being one of these five.
constexpr const char* kTables[] = {"MUPA_PAP", "MUPA_FLD", "MUPA_HMK", "MUPA_IDX", "MUPA_LIN"};

std::string AtLine(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

bool IsDefinitionTable(const std::string& name) {
  for (const char* table : kTables) {
    if (name == table) return true;
  }
  return false;
}

// A whole-number text as the number columns take it: blanks around it
// allowed, nothing else.
bool ParseWhole(const std::string& text, long* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(begin, &end, 10);
  // The bounds keep the value within int, but leave out the lowest int: "-2147483648" is refused.
  // An empty text leaves end at begin and fails, so an empty value in a number column is an error
  // and never reads as 0.
  if (end == begin || errno == ERANGE || *value < -2147483647L || *value > 2147483647L) return false;
  while (*end == ' ') ++end;
  return *end == 0;
}

bool ParseDouble(const std::string& text, double* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  *value = std::strtod(begin, &end);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  return *end == 0;
}

// Sets the members of `row` from the columns of `text` that `columns`
// names, every one of them cleared first. False with `error` for a number
// that does not read.
template <class Row, std::size_t n>
bool TakeColumns(const DefinitionTextRow& text, const DefinitionColumn<Row> (&columns)[n], Row* row,
                 std::string* error) {
  // Clearing first means a column the row does not give reads as 0 or "", just as an empty stored
  // column does, whatever default the row type sets.
  for (const DefinitionColumn<Row>& c : columns) {
    if (c.text) row->*c.text = "";
    if (c.number) row->*c.number = 0;
  }
  // The text's columns are matched against the table, so a column the table does not name is
  // skipped here. That is how イメージ割合, コード and LINSTYLE pass through and are read by the callers
  // instead.
  for (const auto& [name, value] : text.columns) {
    for (const DefinitionColumn<Row>& c : columns) {
      if (name != c.name) continue;
      if (c.text) {
        row->*c.text = value;
        continue;
      }
      long number = 0;
      if (!ParseWhole(value, &number)) {
        *error = AtLine(text.line, text.table + " " + name + ": \"" + value + "\" is no whole number");
        return false;
      }
      row->*c.number = static_cast<int>(number);
    }
  }
  return true;
}

// The column `name` of a row, or null.
const std::string* ColumnOf(const DefinitionTextRow& row, const char* name) {
  for (const auto& [column, value] : row.columns) {
    if (column == name) return &value;
  }
  return nullptr;
}

bool TakePaper(const DefinitionTextRow& text, SheetPaperRow* paper, std::string* error) {
  if (!TakeColumns(text, kPaperColumns, paper, error)) return false;
  // There are six ratio columns: 01 to 03 go across and 11 to 13 go down. For example, code 2
  // reads "イメージ割合02" into ratioX[1] and "イメージ割合12" into ratioY[1]. A column that is missing or
  // empty leaves the ratio at 0.
  for (int code = 1; code <= 3; ++code) {
    for (const bool across : {true, false}) {
      char name[32];
      std::snprintf(name, sizeof name, "イメージ割合%02d", across ? code : code + 10);
      double* ratio = across ? &paper->ratioX[code - 1] : &paper->ratioY[code - 1];
      *ratio = 0;
      const std::string* value = ColumnOf(text, name);
      if (value && !value->empty() && !ParseDouble(*value, ratio)) {
        *error = AtLine(text.line, std::string("MUPA_PAP ") + name + ": \"" + *value + "\" is no number");
        return false;
      }
    }
  }
  return true;
}

bool TakeMarks(const DefinitionTextRow& text, SheetMarkRow* marks, std::string* error) {
  if (!TakeColumns(text, kMarkColumns, marks, error)) return false;
  const std::string* code = ColumnOf(text, "コード");
  long number = 0;
  // The resolution code is required. "01" reads as 1 and is kept, while "04", text that is not a
  // number, or a missing column fails the row.
  if (!code || !ParseWhole(*code, &number) || number < 1 || number > 3) {
    *error = AtLine(text.line, "MUPA_HMK コード: a resolution code 01 to 03 is needed");
    return false;
  }
  marks->resolutionCode = static_cast<int>(number);
  return true;
}

bool TakeLine(const DefinitionTextRow& text, SheetLineRow* line, std::string* error) {
  if (!TakeColumns(text, kLineColumns, line, error)) return false;
  const std::string* style = ColumnOf(text, "LINSTYLE");
  // Only the first byte is kept; when the column is missing or empty, the style is a space.
  line->style = style && !style->empty() ? (*style)[0] : ' ';
  return true;
}

}  // namespace

bool ReadDefinitionText(const std::string& text, std::vector<DefinitionTextRow>* rows,
                        std::string* error) {
  rows->clear();
  std::set<std::string> named;  // the columns of the current row
  bool ended = false;
  int line = 0;
  // A last line with no newline is still read, because `end` falls back to the size of the text
  // and `at` then moves past it.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(at, end - at);
    at = end + 1;
    ++line;
    // Removing the CR lets CRLF and LF files compare the same against "@END" and the table names.
    if (!content.empty() && content.back() == '\r') content.pop_back();
    // Once @END has been seen, only empty lines may follow.
    if (ended) {
      if (content.empty()) continue;
      *error = AtLine(line, "text after @END");
      return false;
    }
    if (content == "@END") {
      ended = true;
      continue;
    }
    if (!content.empty() && content[0] == '@') {
      const std::string table = content.substr(1);
      if (!IsDefinitionTable(table)) {
        *error = AtLine(line, "\"" + table + "\" is no table of a sheet definition");
        return false;
      }
      // The row records the line of its "@" line, which TakeColumns and the Take functions use in
      // their messages.
      rows->push_back({table, {}, line});
      named.clear();
      continue;
    }
    const std::size_t tab = content.find('\t');
    // A tab in the first place would give an empty column name and is refused. A tab at the end is
    // allowed and gives an empty value.
    if (rows->empty() || tab == std::string::npos || tab == 0) {
      *error = AtLine(line, rows->empty() ? "a column before the first @<table> line"
                                          : "expected <column><TAB><value>");
      return false;
    }
    std::string column = content.substr(0, tab);
    // `named` is cleared at each "@" line, so a column name may repeat across rows but not within
    // one row.
    if (!named.insert(column).second) {
      *error = AtLine(line, "column " + column + " given twice in one row");
      return false;
    }
    rows->back().columns.emplace_back(std::move(column), content.substr(tab + 1));
  }
  if (!ended) {
    *error = "no @END line: the file is cut short";
    return false;
  }
  return true;
}

bool DefinitionFromRows(const std::vector<DefinitionTextRow>& rows, SheetDefinition* definition,
                        std::string* error) {
  *definition = SheetDefinition();
  // A row of any other table adds nothing, since `taken` stays true. ReadDefinitionText never
  // hands over such a row.
  for (const DefinitionTextRow& row : rows) {
    bool taken = true;
    if (row.table == "MUPA_PAP") {
      // The record is added before it is filled, so on failure a partly read record stays in
      // `definition`, and the caller has only the false result to tell it apart.
      taken = TakePaper(row, &definition->papers.emplace_back(), error);
    } else if (row.table == "MUPA_FLD") {
      taken = TakeColumns(row, kFieldColumns, &definition->fields.emplace_back(), error);
    } else if (row.table == "MUPA_HMK") {
      taken = TakeMarks(row, &definition->marks.emplace_back(), error);
    } else if (row.table == "MUPA_IDX") {
      taken = TakeColumns(row, kKeyColumns, &definition->keys.emplace_back(), error);
    } else if (row.table == "MUPA_LIN") {
      taken = TakeLine(row, &definition->lines.emplace_back(), error);
    }
    if (!taken) return false;
  }
  return true;
}
