// Which encoding a CSV file was saved in, as its bytes prove it or the
// operator says, and its characters taken into the program's Shift-JIS.
// Each reading tried runs over the whole file once or twice.
#include "foundation/csv_file_encoding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "foundation/cp932_codes.h"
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
// 0xA0, 0xFD to 0xFF, a lead byte that makes no character of code page 932
// with the byte after it).
int ShiftJisLengthAt(Bytes bytes, std::size_t at) {
  const unsigned char b = At(bytes, at);
  if (b == 0 || b == 0x80 || b == 0xA0 || b >= 0xFD) return 0;
  if (!IsSjisLeadByte(b)) return 1;
  return at + 1 < bytes.size() && IsCp932Character(b, At(bytes, at + 1)) ? 2 : 0;
}

// How many bytes from the start are well-formed in `encoding`: the whole
// file, or up to the first byte that begins no character (a NUL included).
std::size_t WellFormedLength(CsvFileEncoding encoding, Bytes bytes) {
  std::uint32_t c = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t next = at;
    bool read;
    switch (encoding) {
      case CsvFileEncoding::kShiftJis: {
        const int length = ShiftJisLengthAt(bytes, at);
        read = length > 0;
        next += length;
        break;
      }
      case CsvFileEncoding::kUtf8: read = NextUtf8(bytes, next, c) && c != 0; break;
      default: read = NextUtf16(bytes, encoding == CsvFileEncoding::kUtf16Be, next, c) && c != 0; break;
    }
    if (!read) break;
    at = next;
  }
  return at;
}

bool IsWellFormed(CsvFileEncoding encoding, Bytes bytes) { return WellFormedLength(encoding, bytes) == bytes.size(); }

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

// The text of the bytes read in one encoding, in Shift-JIS up to the first
// fault, which says what and on which line. A reading shown to the operator
// goes on past a character Shift-JIS cannot write, marked.
struct Reading {
  std::string text;
  CsvFileFault fault = CsvFileFault::kNone;
  int faultLine = 0;
  bool marked = false;  // a character was marked
  bool whole() const { return fault == CsvFileFault::kNone; }
};

enum class Unwritable { kFault, kMark };

Reading ReadAs(CsvFileEncoding encoding, Bytes bytes, ShiftJisOfCharacter toShiftJis,
               Unwritable unwritable = Unwritable::kFault) {
  Reading out;
  const auto fail = [&out](CsvFileFault fault, int line) {
    out.fault = fault;
    out.faultLine = line;
    return out;
  };
  if (encoding == CsvFileEncoding::kShiftJis) {
    const std::size_t length = WellFormedLength(encoding, bytes);
    out.text.assign(bytes.substr(0, length));
    if (length < bytes.size()) return fail(CsvFileFault::kUnreadable, LineAt(bytes, length));
    return out;
  }
  const bool utf16 = encoding != CsvFileEncoding::kUtf8;
  const bool bigEndian = encoding == CsvFileEncoding::kUtf16Be;
  std::string& text = out.text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint32_t c = 0;
    const bool read = utf16 ? NextUtf16(bytes, bigEndian, at, c) : NextUtf8(bytes, at, c);
    // A NUL would end the text wherever the program hands it on.
    if (!read || c == 0) return fail(CsvFileFault::kUnreadable, LineAt(text, text.size()));
    if (AppendShiftJis(c, text, toShiftJis)) continue;
    if (unwritable == Unwritable::kFault) return fail(CsvFileFault::kUnmappable, LineAt(text, text.size()));
    text += kCsvUnwritableMark;
    out.marked = true;
  }
  return out;
}

// The lines of a text: ended by LF, CR LF or a CR alone.
std::vector<Bytes> LinesOf(Bytes text) {
  std::vector<Bytes> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Two readings of one file that differ, for the operator to choose: each
// one's text of the first line on which they differ. The line ends, ASCII
// in every encoding tried together, stand where they stand in both.
Reading AskWhich(CsvFileEncoding first, const Reading& a, CsvFileEncoding second, const Reading& b,
                 CsvFileText& out) {
  const std::vector<Bytes> linesA = LinesOf(a.text), linesB = LinesOf(b.text);
  std::size_t k = 0;
  while (k + 1 < linesA.size() && k + 1 < linesB.size() && linesA[k] == linesB[k]) ++k;
  out.encoding = first;
  out.readings = {{first, std::string(linesA[k])}, {second, std::string(linesB[k])}};
  out.readingsMarked = a.marked || b.marked;
  Reading undecided;
  undecided.fault = CsvFileFault::kUndecided;
  undecided.faultLine = static_cast<int>(k) + 1;
  return undecided;
}

// The encodings a file without its mark may be in, and of those the ones
// in which it is well-formed.
using Encodings = std::vector<CsvFileEncoding>;

Encodings WellFormedOnes(const Encodings& encodings, Bytes bytes) {
  Encodings standing;
  for (CsvFileEncoding encoding : encodings) {
    if (IsWellFormed(encoding, bytes)) standing.push_back(encoding);
  }
  return standing;
}

// Of the encodings the file may be in, the one in which it is well-formed,
// or where several are, the text they all read; readings of two different
// texts are the operator's to choose between, of more, no question tells
// them apart. Where none is well-formed, the one read furthest names the
// line.
Reading ReadOneOf(const Encodings& encodings, const Encodings& standing, Bytes bytes,
                  ShiftJisOfCharacter toShiftJis, CsvFileText& out) {
  if (standing.empty()) {
    out.encoding = *std::max_element(encodings.begin(), encodings.end(), [bytes](auto a, auto b) {
      return WellFormedLength(a, bytes) < WellFormedLength(b, bytes);
    });
    return ReadAs(out.encoding, bytes, toShiftJis);
  }
  Encodings differing;
  std::vector<Reading> readings;
  for (CsvFileEncoding encoding : standing) {
    Reading reading = ReadAs(encoding, bytes, toShiftJis, Unwritable::kMark);
    const bool alike = std::any_of(readings.begin(), readings.end(), [&reading](const Reading& other) {
      return !other.marked && !reading.marked && other.text == reading.text;
    });
    if (alike) continue;
    differing.push_back(encoding);
    readings.push_back(std::move(reading));
  }
  if (differing.size() == 1) {
    out.encoding = differing[0];
    return readings[0].marked ? ReadAs(out.encoding, bytes, toShiftJis) : readings[0];
  }
  if (differing.size() == 2) return AskWhich(differing[0], readings[0], differing[1], readings[1], out);
  out.encoding = differing[0];
  Reading undecidable;
  undecidable.fault = CsvFileFault::kUndecidable;
  undecidable.faultLine = 1;
  return undecidable;
}

// Whether the UTF-16 reading holds U+0A00 or U+0D00: a line end of the
// other byte order.
bool HoldsLineEndOfOtherOrder(CsvFileEncoding encoding, Bytes bytes) {
  const bool bigEndian = encoding == CsvFileEncoding::kUtf16Be;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const unsigned char high = At(bytes, bigEndian ? at : at + 1), low = At(bytes, bigEndian ? at + 1 : at);
    if (low == 0 && (high == '\n' || high == '\r')) return true;
  }
  return false;
}

// UTF-16 without its mark, in either byte order. Where both are
// well-formed, the wrong one reads every line end as U+0A00 or U+0D00,
// which the right one never holds; a file without a line end (a full-width
// blank U+3000 reads "0" the other way, "0乡" reads "　慎") is the
// operator's to tell.
Reading ReadUnmarkedUtf16(Bytes bytes, ShiftJisOfCharacter toShiftJis, CsvFileText& out) {
  const Encodings orders = {CsvFileEncoding::kUtf16Le, CsvFileEncoding::kUtf16Be};
  Encodings standing = WellFormedOnes(orders, bytes);
  if (standing.size() == 2) {
    const bool little = HoldsLineEndOfOtherOrder(orders[0], bytes);
    const bool big = HoldsLineEndOfOtherOrder(orders[1], bytes);
    if (little != big) standing = {little ? orders[1] : orders[0]};
  }
  if (standing.empty()) {
    // Text of Shift-JIS or UTF-8 once its zero bytes are left out is such
    // text with zero bytes in it (most often at its end), not UTF-16.
    std::string withoutZeros(bytes);
    withoutZeros.erase(std::remove(withoutZeros.begin(), withoutZeros.end(), '\0'), withoutZeros.end());
    if (IsWellFormed(CsvFileEncoding::kShiftJis, withoutZeros) || IsWellFormed(CsvFileEncoding::kUtf8, withoutZeros)) {
      Reading zeros;
      zeros.fault = CsvFileFault::kZeroBytes;
      zeros.faultLine = LineAt(bytes, bytes.find('\0'));
      return zeros;
    }
  }
  return ReadOneOf(orders, standing, bytes, toShiftJis, out);
}

// A file without a zero byte: Shift-JIS or UTF-8, or UTF-16 of characters
// none of which is ASCII (each would hold a zero byte). Such UTF-16 is one
// field without a line end, of an even number of bytes; it is taken for
// one of the file's readings only where the bytes hold no line end of
// Shift-JIS or UTF-8 either, hold a byte beyond ASCII, and are no
// well-formed UTF-8, whose sequences of lead and continuation bytes
// UTF-16 text does not make.
Reading ReadWithoutZeroBytes(Bytes bytes, ShiftJisOfCharacter toShiftJis, CsvFileText& out) {
  Encodings encodings = {CsvFileEncoding::kShiftJis, CsvFileEncoding::kUtf8};
  const bool utf16 = bytes.size() % 2 == 0 && bytes.find_first_of("\r\n") == Bytes::npos &&
                     std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; }) &&
                     !IsWellFormed(CsvFileEncoding::kUtf8, bytes);
  if (utf16) encodings.insert(encodings.end(), {CsvFileEncoding::kUtf16Le, CsvFileEncoding::kUtf16Be});
  return ReadOneOf(encodings, WellFormedOnes(encodings, bytes), bytes, toShiftJis, out);
}

}  // namespace

bool TakeCsvFileText(std::string_view bytes, ShiftJisOfCharacter toShiftJis, const CsvFileEncoding* chosen,
                     std::string& text, CsvFileText& out) {
  struct Mark {
    const char* bytes;
    CsvFileEncoding encoding;
  };
  static const Mark kMarks[] = {
      {"\xEF\xBB\xBF", CsvFileEncoding::kUtf8},
      {"\xFF\xFE", CsvFileEncoding::kUtf16Le},
      {"\xFE\xFF", CsvFileEncoding::kUtf16Be},
  };
  const auto marked = std::find_if(std::begin(kMarks), std::end(kMarks),
                                   [bytes](const Mark& mark) { return StartsWith(bytes, mark.bytes); });
  Reading reading;
  if (marked != std::end(kMarks)) {
    out.encoding = marked->encoding;
    reading = ReadAs(marked->encoding, bytes.substr(std::char_traits<char>::length(marked->bytes)), toShiftJis);
  } else if (chosen) {
    out.encoding = *chosen;
    reading = ReadAs(*chosen, bytes, toShiftJis);
  } else if (bytes.find('\0') != Bytes::npos) {
    // Neither Shift-JIS nor UTF-8 text holds a zero byte; UTF-16 holds one
    // beside every ASCII character.
    reading = ReadUnmarkedUtf16(bytes, toShiftJis, out);
  } else {
    reading = ReadWithoutZeroBytes(bytes, toShiftJis, out);
  }
  out.fault = reading.fault;
  out.faultLine = reading.faultLine;
  text = std::move(reading.text);
  return reading.whole();
}
