// The text of a CSV file in the program's Shift-JIS, from its bytes on disk:
// the encoding it was saved in and its characters taken over. Used by the
// CSV file reader alone; portable.
#pragma once

#include <string>
#include <string_view>

#include "foundation/csv_file_text.h"

// Sets out.encoding and takes the whole file into `text`: true, or false
// with out.fault and out.faultLine (what stands in `text` then is not the
// file's).
//
// The encoding is proved, never guessed:
// - a byte-order mark names it (UTF-8, UTF-16 of either byte order);
// - `chosen`, when given, is the operator's answer to kUndecided;
// - zero bytes, which neither Shift-JIS nor UTF-8 text holds, are UTF-16
//   without its mark: the byte order in which it is well-formed; of two,
//   the one in which Shift-JIS writes every character (a line end read in
//   the wrong order never is);
// - other bytes are Shift-JIS or UTF-8: the one in which the file is
//   well-formed; both reading it alike (ASCII), that text.
// Two readings of different text, neither disproved, are kUndecided at the
// first line on which they differ, with both readings of that line in
// out.readings. Where neither encoding is well-formed, the one read
// further names the line.
bool TakeCsvFileText(std::string_view bytes, ShiftJisOfCharacter toShiftJis, const CsvFileEncoding* chosen,
                     std::string& text, CsvFileText& out);
