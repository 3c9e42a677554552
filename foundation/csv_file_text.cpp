// A CSV file's bytes into the records and fields the list reads: the
// encoding, the Shift-JIS text, the records with their lines, the columns.
#include "foundation/csv_file_text.h"

#include <climits>

#include "foundation/csv_token.h"
#include "foundation/sjis_text.h"

namespace {

using Bytes = std::string_view;

unsigned char At(Bytes bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool StartsWith(Bytes bytes, const char* mark) { return bytes.substr(0, std::char_traits<char>::length(mark)) == mark; }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The next character of well-formed UTF-8 at `at` (which moves past it):
// false for bytes that are no character (overlong forms, surrogates and
// values beyond U+10FFFF included).
bool NextUtf8(Bytes bytes, std::size_t& at, std::uint32_t& c) {
  const unsigned char lead = At(bytes, at);
  const std::size_t left = bytes.size() - at;
  if (lead < 0x80) {
    c = lead;
    at += 1;
    return true;
  }
  int length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (left < static_cast<std::size_t>(length)) return false;
  const unsigned char second = At(bytes, at + 1);
  if (second < low || second > high) return false;
  for (int k = 1; k < length; ++k) {
    const unsigned char b = At(bytes, at + k);
    if (!IsContinuation(b)) return false;
    c = c << 6 | (b & 0x3Fu);
  }
  at += length;
  return true;
}

bool IsWholeUtf8(Bytes bytes) {
  std::uint32_t c;
  for (std::size_t at = 0; at < bytes.size();) {
    if (!NextUtf8(bytes, at, c)) return false;
  }
  return true;
}

// The next character of UTF-16 at `at`: false for an odd last byte or a
// surrogate without its other half.
bool NextUtf16(Bytes bytes, bool bigEndian, std::size_t& at, std::uint32_t& c) {
  const auto unit = [&](std::size_t i) -> std::uint32_t {
    return bigEndian ? At(bytes, i) << 8 | At(bytes, i + 1) : At(bytes, i + 1) << 8 | At(bytes, i);
  };
  if (bytes.size() - at < 2) return false;
  const std::uint32_t first = unit(at);
  if (first >= 0xDC00 && first <= 0xDFFF) return false;
  if (first < 0xD800 || first > 0xDBFF) {
    c = first;
    at += 2;
    return true;
  }
  if (bytes.size() - at < 4) return false;
  const std::uint32_t second = unit(at + 2);
  if (second < 0xDC00 || second > 0xDFFF) return false;
  c = 0x10000 + ((first - 0xD800) << 10 | (second - 0xDC00));
  at += 4;
  return true;
}

// Bytes of well-formed Shift-JIS (code page 932) from `at`: the length of
// the character there, or 0 for a byte that begins none (a NUL, 0x80,
// 0xA0, 0xFD to 0xFF, a lead byte without its trail byte).
int ShiftJisLengthAt(Bytes bytes, std::size_t at) {
  const unsigned char b = At(bytes, at);
  if (b == 0 || b == 0x80 || b == 0xA0 || b >= 0xFD) return 0;
  if (!IsSjisLeadByte(b)) return 1;
  return at + 1 < bytes.size() && IsSjisTrailByte(At(bytes, at + 1)) ? 2 : 0;
}

CsvFileEncoding EncodingOf(Bytes bytes, std::size_t* markLength) {
  *markLength = 0;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    *markLength = 3;
    return CsvFileEncoding::kUtf8;
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    *markLength = 2;
    return CsvFileEncoding::kUtf16Le;
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    *markLength = 2;
    return CsvFileEncoding::kUtf16Be;
  }
  // Neither Shift-JIS nor UTF-8 text holds a zero byte; UTF-16 without its
  // mark holds one beside every ASCII character (every comma and line end):
  // after it in little-endian order, before it in big-endian order.
  std::size_t evenZeros = 0, oddZeros = 0;
  bool beyondAscii = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (At(bytes, i) == 0) ++(i % 2 == 0 ? evenZeros : oddZeros);
    beyondAscii = beyondAscii || At(bytes, i) >= 0x80;
  }
  if (evenZeros + oddZeros > 0) return oddZeros >= evenZeros ? CsvFileEncoding::kUtf16Le : CsvFileEncoding::kUtf16Be;
  // Japanese in Shift-JIS is almost never well-formed UTF-8 as a whole.
  return beyondAscii && IsWholeUtf8(bytes) ? CsvFileEncoding::kUtf8 : CsvFileEncoding::kShiftJis;
}

// Characters of JIS that code page 932 writes as their full-width forms
// (a file saved by a program that maps Shift-JIS as JIS does), and the yen
// sign and overline, which code page 932 keeps in its ASCII places.
struct JisTwin {
  std::uint32_t character;
  const char* bytes;
};
constexpr JisTwin kJisTwins[] = {
    {0x00A5, "\x5C"},     {0x203E, "\x7E"},     {0x301C, "\x81\x60"}, {0x2016, "\x81\x61"},
    {0x2212, "\x81\x7C"}, {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"},
};

bool AppendShiftJis(std::uint32_t c, std::string& out, ShiftJisOfCharacter toShiftJis) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  for (const JisTwin& twin : kJisTwins) {
    if (twin.character == c) {
      out += twin.bytes;
      return true;
    }
  }
  return toShiftJis(c, out);
}

// The line a text that ends at `end` reaches: 1 and one more for each line
// end (LF, or CR not followed by LF) before it.
int LineAt(Bytes text, std::size_t end) {
  int line = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= end || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

// The file's text in Shift-JIS into `text`: false with the fault's kind
// and line in `out`.
bool TakeText(Bytes bytes, std::size_t from, ShiftJisOfCharacter toShiftJis, std::string& text, CsvFileText& out) {
  const auto fail = [&](CsvFileFault fault, int line) {
    out.fault = fault;
    out.faultLine = line;
    return false;
  };
  if (out.encoding == CsvFileEncoding::kShiftJis) {
    for (std::size_t at = from; at < bytes.size();) {
      const int length = ShiftJisLengthAt(bytes, at);
      if (length == 0) return fail(CsvFileFault::kUnreadable, LineAt(bytes, at));
      at += length;
    }
    text.assign(bytes.substr(from));
    return true;
  }
  const bool utf16 = out.encoding != CsvFileEncoding::kUtf8;
  const bool bigEndian = out.encoding == CsvFileEncoding::kUtf16Be;
  text.reserve(bytes.size() - from);
  for (std::size_t at = from; at < bytes.size();) {
    std::uint32_t c = 0;
    const bool read = utf16 ? NextUtf16(bytes, bigEndian, at, c) : NextUtf8(bytes, at, c);
    // A NUL would end the text wherever the program hands it on.
    if (!read || c == 0) return fail(CsvFileFault::kUnreadable, LineAt(text, text.size()));
    if (!AppendShiftJis(c, text, toShiftJis)) return fail(CsvFileFault::kUnmappable, LineAt(text, text.size()));
  }
  return true;
}

// A CR that no LF follows ends a line as LF does (files saved with the line
// ends of old Macintosh programs); left alone, the tokenizer would drop it
// and run two lines into one record.
void EndLinesWithLineFeeds(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
  }
}

}  // namespace

const char* CsvFileEncodingName(CsvFileEncoding encoding) {
  switch (encoding) {
    case CsvFileEncoding::kUtf8: return "UTF-8";
    case CsvFileEncoding::kUtf16Le:
    case CsvFileEncoding::kUtf16Be: return "UTF-16";
    default: return "\x83\x56\x83\x74\x83\x67JIS";  // "シフトJIS"
  }
}

CsvFileText ReadCsvFileText(std::string_view bytes, std::size_t lineLimit, ShiftJisOfCharacter toShiftJis) {
  CsvFileText out;
  std::size_t mark = 0;
  out.encoding = EncodingOf(bytes, &mark);
  std::string text;
  if (!TakeText(bytes, mark, toShiftJis, text, out)) return out;
  EndLinesWithLineFeeds(text);

  std::size_t position = 0;
  int line = 1;
  std::string record;
  while (NextCsvRecord(text, position, record)) {
    const int first = line;
    for (char c : record) line += c == '\n' ? 1 : 0;
    ++line;
    // An empty line holds no record.
    if (record.empty()) continue;
    // Checked first: a quote that never closes takes the rest of the file
    // into its record, which is then too long as well.
    const CsvFileFault fault = !IsWholeCsvRecord(record)  ? CsvFileFault::kOpenQuote
                               : record.size() > lineLimit ? CsvFileFault::kLineTooLong
                                                           : CsvFileFault::kNone;
    if (fault != CsvFileFault::kNone) {
      out.fault = fault;
      out.faultLine = first;
      return out;
    }
    CsvFileRecord taken;
    taken.lineNumber = first;
    taken.fields = SplitCsvFields(record.c_str(), static_cast<int>(record.size()), INT_MAX);
    taken.text = std::move(record);
    out.records.push_back(std::move(taken));
  }
  return out;
}

CsvRecordValues TakeCsvColumns(const CsvFileRecord& record, const std::vector<CsvColumnRoom>& columns) {
  CsvRecordValues out;
  const std::vector<std::string>& fields = record.fields;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    std::string value = k < fields.size() ? fields[k] : std::string();
    // Spreadsheets keep numbers typed in full-width digits ("１２３") as
    // text: they are the same numbers.
    if (columns[k].number) value = WideTextToNarrow(value.c_str());
    if (static_cast<int>(value.size()) > columns[k].width) {
      out.fault = CsvRecordValues::Fault::kTooLong;
      out.column = static_cast<int>(k);
      out.value = std::move(value);
      out.values.clear();
      return out;
    }
    out.values.push_back(std::move(value));
  }
  for (std::size_t k = columns.size(); k < fields.size(); ++k) {
    if (fields[k].empty()) continue;
    out.fault = CsvRecordValues::Fault::kExtraValue;
    out.value = fields[k];
    out.values.clear();
    return out;
  }
  return out;
}
