// Sheet definitions written as text: the rows of the sheet-definition
// tables, a line "@<table>" starting each row, a line "<column><TAB><value>"
// for each of its columns (the value as the column's type reads text), and
// "@END" ending the file; Shift-JIS, lines ended by CRLF or LF. Read into
// the rows as written (for a database to store) or into the sheet
// definition record. Portable.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/sheetgen/sheet_generator.h"

struct DefinitionTextRow {
  std::string table;  // MUPA_PAP, MUPA_FLD, MUPA_HMK, MUPA_IDX or MUPA_LIN
  std::vector<std::pair<std::string, std::string>> columns;  // in file order
  int line = 0;       // of the "@<table>" line
};

// Splits `text` into its rows. False with `error` naming the line for a
// column before any row, a line without its tab, a table not of the sheet
// definition, a column given twice in a row, a missing "@END" or text
// after it.
bool ReadDefinitionText(const std::string& text, std::vector<DefinitionTextRow>* rows,
                        std::string* error);

// The sheet definition the rows store: every column the record holds, set
// from its text, and 0 or "" where a row does not give it (as a stored row
// reads a column left empty). False with `error` for a number column whose
// text is not a number.
bool DefinitionFromRows(const std::vector<DefinitionTextRow>& rows, SheetDefinition* definition,
                        std::string* error);
