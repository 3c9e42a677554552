// A CSV file as the list reads it, from its bytes on disk: the encoding it
// was saved in found (a byte-order mark, UTF-16 by its zero bytes, else
// Shift-JIS or UTF-8 as TakeCsvFileText of csv_file_encoding.h proves it,
// or as the operator answers where two readings stand), its text taken into the program's Shift-JIS, its records split
// into fields, and the fields of a record taken into the columns they are
// read into.
// Portable: the one thing of the platform it needs, the Shift-JIS bytes of a
// character, is handed in. Nothing is read past the first fault, which says
// what is wrong and on which line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class CsvFileEncoding { kShiftJis, kUtf8, kUtf16Le, kUtf16Be };

// Why a file, or a record of it, cannot be read.
enum class CsvFileFault {
  kNone,
  kUnreadable,   // bytes that are no character of the file's encoding
  kUnmappable,   // a character Shift-JIS cannot write
  kOpenQuote,    // a quote that opens a field and never closes
  kLineTooLong,  // a record longer than the line limit
  // Bytes that read as different text in two encodings (Shift-JIS and
  // UTF-8, or the two byte orders of UTF-16 without its mark): the
  // operator says which, with CsvFileText::readings before him.
  kUndecided,
  // Bytes that read as different text in more than two encodings (UTF-16
  // without its mark and without an ASCII character, which Shift-JIS reads
  // too): no question tells them apart.
  kUndecidable,
  // Zero bytes in text of Shift-JIS or UTF-8 (at the fault's line): no
  // character of the file.
  kZeroBytes,
};

// Marks a character Shift-JIS cannot write in a reading shown to the
// operator: "〓".
constexpr char kCsvUnwritableMark[] = "\x81\xAC";

// One reading of a line of a file of two readings.
struct CsvFileReading {
  CsvFileEncoding encoding;
  std::string line;  // Shift-JIS, without its line end
};

struct CsvFileRecord {
  int lineNumber = 0;               // the line the record starts on, from 1
  std::string text;                 // Shift-JIS, without its line end
  std::vector<std::string> fields;  // every field of it, none cut
};

struct CsvFileText {
  CsvFileEncoding encoding = CsvFileEncoding::kShiftJis;
  CsvFileFault fault = CsvFileFault::kNone;
  int faultLine = 0;  // the line of the fault, from 1
  // The records before the fault (all of them without one); empty lines
  // hold none.
  std::vector<CsvFileRecord> records;
  // kUndecided: the two readings of the fault's line, the first in
  // `encoding`; marked when a character of one of them is
  // kCsvUnwritableMark.
  std::vector<CsvFileReading> readings;
  bool readingsMarked = false;
};

// The Shift-JIS bytes of a Unicode character appended to `out`: false when
// Shift-JIS has none for it.
using ShiftJisOfCharacter = bool (*)(std::uint32_t character, std::string& out);

// Reads a whole file's bytes, in the encoding `chosen` when given (the
// operator's answer to kUndecided). Records longer than `lineLimit` bytes
// (in Shift-JIS, line end left out) are refused; line ends are LF, CR LF or
// a CR alone; quotes as NextCsvRecord and NextCsvToken read them.
CsvFileText ReadCsvFileText(std::string_view bytes, std::size_t lineLimit, ShiftJisOfCharacter toShiftJis,
                            const CsvFileEncoding* chosen = nullptr);

// The encoding's name as messages give it.
const char* CsvFileEncodingName(CsvFileEncoding encoding);
// Its name with the byte order of UTF-16, as the operator chooses it.
const char* CsvFileEncodingChoiceName(CsvFileEncoding encoding);

// A column a record's fields are read into, in the file's order: the bytes
// it holds and whether it holds a number (a number typed in full-width
// digits is the same number: each digit takes two bytes in the file).
struct CsvColumnRoom {
  int width = 0;
  bool number = false;
};

// The values of a record for its columns, or why it has none.
struct CsvRecordValues {
  enum class Fault { kNone, kTooLong, kExtraValue };
  Fault fault = Fault::kNone;
  // The field of the fault, from 0 (for kTooLong its column, for
  // kExtraValue one past the columns), and its value.
  int column = -1;
  std::string value;
  std::vector<std::string> values;  // one a column ("" past the record's end)
};
// A value longer than its column is no value of it; a value beyond the
// columns would land nowhere (the file's columns are most often shifted:
// written with the codes, read without them), while empty fields there are
// only the commas of a ragged range.
CsvRecordValues TakeCsvColumns(const CsvFileRecord& record, const std::vector<CsvColumnRoom>& columns);
