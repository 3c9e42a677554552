// Text as the bytes of CSV files as users save them, and what the CSV
// reader must give back from them, for its property test and fuzz target:
// Shift-JIS of code page 932 (glibc's tables of it stand in for the
// platform's), UTF-8 and UTF-16 of either byte order, each with its
// byte-order mark or without it. Native builds only (iconv).
#pragma once

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/csv_file_text.h"

namespace csv_kit {

using Characters = std::u32string;

// How a file is saved.
enum class Saved { kShiftJis, kUtf8, kUtf8Mark, kUtf16Le, kUtf16LeMark, kUtf16Be, kUtf16BeMark };
constexpr Saved kEverySaved[] = {Saved::kShiftJis, Saved::kUtf8,     Saved::kUtf8Mark,   Saved::kUtf16Le,
                                 Saved::kUtf16LeMark, Saved::kUtf16Be, Saved::kUtf16BeMark};

inline CsvFileEncoding EncodingOf(Saved saved) {
  switch (saved) {
    case Saved::kShiftJis: return CsvFileEncoding::kShiftJis;
    case Saved::kUtf8:
    case Saved::kUtf8Mark: return CsvFileEncoding::kUtf8;
    case Saved::kUtf16Le:
    case Saved::kUtf16LeMark: return CsvFileEncoding::kUtf16Le;
    default: return CsvFileEncoding::kUtf16Be;
  }
}

// Code page 932 of every character of the basic plane, and the character
// of every double-byte code, built once.
class Cp932 {
 public:
  static const Cp932& Get() {
    static const Cp932 table;
    return table;
  }
  // The Shift-JIS bytes of `c` ("" for none).
  const std::string& Of(char32_t c) const {
    static const std::string kNone;
    return c < bytes_.size() ? bytes_[c] : kNone;
  }
  // The character of a double-byte code (0 for none).
  char32_t CharacterOf(unsigned code) const { return code < characters_.size() ? characters_[code] : 0; }

 private:
  Cp932() : bytes_(0x10000), characters_(0x10000, 0) {
    iconv_t convert = iconv_open("CP932", "UTF-32LE");
    for (char32_t c = 1; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      char in[4] = {static_cast<char>(c), static_cast<char>(c >> 8), 0, 0};
      char out[8];
      char* inAt = in;
      char* outAt = out;
      std::size_t inLeft = sizeof in, outLeft = sizeof out;
      iconv(convert, nullptr, nullptr, nullptr, nullptr);
      if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) continue;
      bytes_[c].assign(out, outAt);
    }
    iconv_close(convert);
    // Each double-byte code's character, and so the codes that several
    // codes of one character share all read as it.
    iconv_t back = iconv_open("UTF-32LE", "CP932");
    for (unsigned code = 0x8140; code <= 0xFCFC; ++code) {
      char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      char out[8];
      char* inAt = in;
      char* outAt = out;
      std::size_t inLeft = sizeof in, outLeft = sizeof out;
      iconv(back, nullptr, nullptr, nullptr, nullptr);
      if (iconv(back, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || outAt - out != 4) continue;
      const auto byte = [&out](int i) { return static_cast<char32_t>(static_cast<unsigned char>(out[i])); };
      characters_[code] = byte(0) | byte(1) << 8 | byte(2) << 16;
    }
    iconv_close(back);
  }
  std::vector<std::string> bytes_;
  std::vector<char32_t> characters_;
};

// The reader's ShiftJisOfCharacter, as the program's is on the platform.
inline bool ShiftJisOf(std::uint32_t c, std::string& out) {
  const std::string& bytes = Cp932::Get().Of(c);
  if (bytes.empty()) return false;
  out += bytes;
  return true;
}

inline bool HasShiftJis(char32_t c) { return c < 0x80 || !Cp932::Get().Of(c).empty(); }

inline std::string Utf8(const Characters& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::string Utf16(const Characters& text, bool bigEndian) {
  std::string out;
  const auto unit = [&](std::uint32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (char32_t c : text) {
    if (c < 0x10000) {
      unit(c);
    } else {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// The Shift-JIS of the characters code page 932 writes; the others left
// out.
inline std::string ShiftJis(const Characters& text) {
  std::string out;
  for (char32_t c : text) ShiftJisOf(c, out);
  return out;
}

// The file's bytes; Shift-JIS holds only the characters it writes.
inline std::string FileOf(const Characters& text, Saved saved) {
  switch (saved) {
    case Saved::kShiftJis: return ShiftJis(text);
    case Saved::kUtf8: return Utf8(text);
    case Saved::kUtf8Mark: return "\xEF\xBB\xBF" + Utf8(text);
    case Saved::kUtf16Le: return Utf16(text, false);
    case Saved::kUtf16LeMark: return "\xFF\xFE" + Utf16(text, false);
    case Saved::kUtf16Be: return Utf16(text, true);
    default: return "\xFE\xFF" + Utf16(text, true);
  }
}

// A CSV file of records of values (no line end inside a value), each record
// a line ended by CR LF; a value holding a comma or a quote in quotes, its
// quotes doubled.
using Values = std::vector<std::vector<Characters>>;

// The last record without its line end when `lastLineEnd` is false.
inline Characters CsvTextOf(const Values& records, bool lastLineEnd = true) {
  Characters text;
  for (const auto& record : records) {
    for (std::size_t k = 0; k < record.size(); ++k) {
      if (k > 0) text += U',';
      const Characters& value = record[k];
      if (value.find_first_of(U",\"") == Characters::npos) {
        text += value;
        continue;
      }
      text += U'"';
      for (char32_t c : value) text += c == U'"' ? Characters(U"\"\"") : Characters(1, c);
      text += U'"';
    }
    text += U"\r\n";
  }
  if (!lastLineEnd && !text.empty()) text.resize(text.size() - 2);
  return text;
}

// What reading the file back must give: its records (line, Shift-JIS
// fields; a line of one empty value holds none), or the line of its first
// character that Shift-JIS lacks, at which the reading is refused.
struct Expected {
  std::vector<std::pair<int, std::vector<std::string>>> records;
  int unwritableLine = 0;
};

inline Expected ExpectedOf(const Values& records) {
  Expected out;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const int line = static_cast<int>(k) + 1;
    std::vector<std::string> fields;
    for (const Characters& value : records[k]) {
      for (char32_t c : value) {
        if (!HasShiftJis(c) && out.unwritableLine == 0) out.unwritableLine = line;
      }
      fields.push_back(ShiftJis(value));
    }
    if (records[k].size() == 1 && records[k][0].empty()) continue;
    out.records.push_back({line, fields});
  }
  return out;
}

// UTF-16 without its mark and without a zero byte (no ASCII character)
// whose bytes are read as Shift-JIS or UTF-8 text without a question: they
// hold a line end of those, or ASCII alone, or make UTF-8 (the reader's
// limit: such bytes are taken for that text).
inline bool IsUtf16TakenForOtherText(const std::string& file, Saved saved) {
  if ((saved != Saved::kUtf16Le && saved != Saved::kUtf16Be) || file.find('\0') != std::string::npos) return false;
  if (file.find_first_of("\r\n") != std::string::npos) return true;
  if (std::none_of(file.begin(), file.end(), [](char b) { return (b & 0x80) != 0; })) return true;
  iconv_t check = iconv_open("UTF-32LE", "UTF-8");
  std::string in = file;
  std::string out(in.size() * 4 + 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const bool utf8 = iconv(check, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(check);
  return utf8;
}

// Why a file saved as `saved` did not read back as written ("" when it
// did): it must read back at once, or after the question answered with
// the encoding it was saved in, or be refused at the line of its first
// character Shift-JIS lacks, or (bytes without a mark or a zero byte that
// are Shift-JIS and UTF-16 of either byte order alike, more readings than
// a question offers) be refused as undecidable; never other text without
// the question.
inline std::string ReadBackFault(const std::string& file, Saved saved, const Expected& expected, bool* asked) {
  constexpr std::size_t kLineLimit = 2048;
  CsvFileText read = ReadCsvFileText(file, kLineLimit, ShiftJisOf);
  *asked = read.fault == CsvFileFault::kUndecided;
  if (IsUtf16TakenForOtherText(file, saved)) return "";
  if (read.fault == CsvFileFault::kUndecidable) {
    const bool unmarked = saved == Saved::kShiftJis || saved == Saved::kUtf8 || saved == Saved::kUtf16Le ||
                          saved == Saved::kUtf16Be;
    return unmarked && file.find('\0') == std::string::npos ? "" : "undecidable with a zero byte or a mark";
  }
  if (*asked) {
    const CsvFileEncoding written = EncodingOf(saved);
    if (read.readings.size() != 2) return "asked without two readings";
    if (read.faultLine < 1 || read.faultLine > static_cast<int>(std::count(file.begin(), file.end(), '\n')) + 1) {
      return "asked about a line the file does not have";
    }
    // The written encoding among the answers, or one that reads the file
    // as the same text (two byte orders of UTF-16 read 貌, U+8C8C, alike).
    const auto sameText = [&](CsvFileEncoding answer) {
      const CsvFileText a = ReadCsvFileText(file, kLineLimit, ShiftJisOf, &answer);
      const CsvFileText w = ReadCsvFileText(file, kLineLimit, ShiftJisOf, &written);
      if (a.fault != w.fault || a.faultLine != w.faultLine || a.records.size() != w.records.size()) return false;
      for (std::size_t k = 0; k < a.records.size(); ++k) {
        if (a.records[k].fields != w.records[k].fields) return false;
      }
      return true;
    };
    const auto answer = std::find_if(read.readings.begin(), read.readings.end(), [&](const CsvFileReading& reading) {
      return reading.encoding == written || sameText(reading.encoding);
    });
    if (answer == read.readings.end()) return "asked without the written encoding among the answers";
    read = ReadCsvFileText(file, kLineLimit, ShiftJisOf, &answer->encoding);
  }
  if (expected.unwritableLine > 0) {
    if (read.fault != CsvFileFault::kUnmappable) return "a character Shift-JIS lacks not refused";
    if (read.faultLine != expected.unwritableLine) return "refused at another line";
    return "";
  }
  if (read.fault != CsvFileFault::kNone) return "refused";
  std::vector<std::pair<int, std::vector<std::string>>> got;
  for (const CsvFileRecord& record : read.records) got.push_back({record.lineNumber, record.fields});
  return got == expected.records ? "" : "other text";
}

}  // namespace csv_kit
