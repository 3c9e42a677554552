// Files saved in UTF-8 (a spreadsheet's CSV, a screen table's text) into
// the program's Shift-JIS.
#pragma once

#include <string>

// The Shift-JIS form of a UTF-8 text; false when the text is no UTF-8 or
// holds a character Shift-JIS does not have.
bool Utf8ToProgramText(const std::string& utf8, std::string& out);
