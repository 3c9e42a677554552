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
// The encoding is proved, never guessed: the file is well-formed in it,
// every byte sequence a character of its table (of code page 932 its own
// pairs, not the ranges of lead and trail bytes).
// - a byte-order mark names it (UTF-8, UTF-16 of either byte order);
// - `chosen`, when given, is the operator's answer to kUndecided;
// - zero bytes, which neither Shift-JIS nor UTF-8 text holds, are UTF-16
//   without its mark: the byte order in which it is well-formed; of two,
//   the one that reads line ends where the other reads U+0A00 or U+0D00.
//   Shift-JIS or UTF-8 text with zero bytes in it is kZeroBytes;
// - other bytes are Shift-JIS or UTF-8, or UTF-16 of no ASCII character
//   (one field without a line end, no UTF-8): the one in which the file is
//   well-formed; several reading it alike (ASCII), that text.
// Two readings of different text, neither disproved, are kUndecided at the
// first line on which they differ, with both readings of that line in
// out.readings; more than two are kUndecidable. Where no encoding is
// well-formed, the one read furthest names the line.
bool TakeCsvFileText(std::string_view bytes, ShiftJisOfCharacter toShiftJis, const CsvFileEncoding* chosen,
                     std::string& text, CsvFileText& out);
