// Feeds files to the list's CSV import as it reads them: the bytes on disk
// into records, the records' fields into a list's columns. The first byte
// of the input says how a file is saved (Shift-JIS, UTF-8 with and without
// its mark, UTF-16 of either byte order with and without its mark); the
// second lays the list's columns out.
//
// Two things are checked. The rest as it is, a file of any bytes, is read
// whole or refused at a line that the records before it end before (after
// the question, if asked, answered either way); a file read as Shift-JIS
// unasked is every pair of it a character of code page 932, one refused for
// zero bytes holds one; every record read is whole, within the line limit,
// Shift-JIS, and its fields read back from it as written. And the rest
// drives a text drawn from every class of
// character a Japanese CSV file holds (kanji of both levels, hiragana,
// katakana full and half width as runs, in pairs and beside digits, Latin
// letters with marks, the signs ± ° × ÷ § ¶, Greek, Cyrillic, characters
// code page 932 lacks, the full-width blank), saved as the first byte says
// and read back: as written, or after the question answered with the
// encoding it was saved in, or refused at the line of a character
// Shift-JIS lacks, or (UTF-16 without its mark or an ASCII character)
// refused as undecidable. Never other text without the question. The first
// byte also says whether the last line has its line end: a file of one
// field without one, of no ASCII character in UTF-16, of half-width
// katakana alone in UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/csv_file_text.h"
#include "foundation/csv_token.h"
#include "foundation/sjis_text.h"
#include "tests/support/csv_text_kit.h"

namespace {

constexpr std::size_t kLineLimit = 2048;
// Characters drawn at most: their records stay within the line limit.
constexpr std::size_t kMostDrawn = 300;

using csv_kit::Characters;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsShiftJis(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == 0) return false;
    if (IsSjisLeadByte(b)) {
      if (i + 1 >= text.size() || !IsSjisTrailByte(static_cast<unsigned char>(text[i + 1]))) return false;
      ++i;
    }
  }
  return true;
}

// Every pair of lead and trail byte a character of code page 932 (the
// platform's table, not the reader's).
bool IsWellFormedShiftJis(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (!IsSjisLeadByte(b)) continue;
    if (i + 1 >= text.size()) return false;
    if (csv_kit::Cp932::Get().CharacterOf(b << 8 | static_cast<unsigned char>(text[i + 1])) == 0) return false;
    ++i;
  }
  return true;
}

// Any bytes through the reader: what it gives is sound whatever it read.
void CheckAnyFile(const std::string& file, const std::vector<CsvColumnRoom>& columns, unsigned data1) {
  CsvFileText read = ReadCsvFileText(file, kLineLimit, csv_kit::ShiftJisOf);
  if (read.fault == CsvFileFault::kNone && read.encoding == CsvFileEncoding::kShiftJis) {
    Check(IsWellFormedShiftJis(file));
  }
  if (read.fault == CsvFileFault::kZeroBytes) Check(file.find('\0') != std::string::npos);
  if (read.fault == CsvFileFault::kUndecidable) Check(read.records.empty() && read.faultLine == 1);
  // Two readings stand: the operator may answer either.
  if (read.fault == CsvFileFault::kUndecided) {
    Check(read.readings.size() == 2 && read.records.empty() && read.faultLine >= 1);
    for (const CsvFileReading& reading : read.readings) Check(IsShiftJis(reading.line));
    read = ReadCsvFileText(file, kLineLimit, csv_kit::ShiftJisOf, &read.readings[data1 % 2].encoding);
    Check(read.fault != CsvFileFault::kUndecided);
  }
  Check((read.fault == CsvFileFault::kNone) == (read.faultLine == 0));
  Check(read.fault == CsvFileFault::kNone || read.faultLine >= 1);
  int lastLine = 0;
  for (const CsvFileRecord& record : read.records) {
    Check(record.lineNumber > lastLine);
    lastLine = record.lineNumber;
    Check(!record.text.empty() && record.text.size() <= kLineLimit);
    Check(IsShiftJis(record.text));
    Check(IsWholeCsvRecord(record.text));
    Check(static_cast<int>(record.fields.size()) == CountCsvFields(record.text));
    // The fields written back as a record read as they were.
    std::string written;
    for (std::size_t k = 0; k < record.fields.size(); ++k) written += (k > 0 ? "," : "") + CsvCell(record.fields[k], false);
    Check(SplitCsvFields(written.c_str(), static_cast<int>(written.size()), 1 << 30) == record.fields);

    const CsvRecordValues values = TakeCsvColumns(record, columns);
    switch (values.fault) {
      case CsvRecordValues::Fault::kNone:
        Check(values.values.size() == columns.size());
        for (std::size_t k = 0; k < columns.size(); ++k) {
          Check(static_cast<int>(values.values[k].size()) <= columns[k].width);
        }
        break;
      case CsvRecordValues::Fault::kTooLong:
        Check(values.column >= 0 && values.column < static_cast<int>(columns.size()));
        Check(static_cast<int>(values.value.size()) > columns[values.column].width);
        break;
      case CsvRecordValues::Fault::kExtraValue:
        Check(values.column >= 0 && record.fields.size() > columns.size() && !values.value.empty());
        break;
    }
  }
  Check(read.fault == CsvFileFault::kNone || read.faultLine > lastLine);
}

// The next value of the input, 0 past its end.
class Draws {
 public:
  explicit Draws(const std::string& bytes) : bytes_(bytes) {}
  bool more() const { return at_ < bytes_.size(); }
  unsigned Next() { return more() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
  unsigned Wide() { return Next() | Next() << 8; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

char32_t InRange(char32_t first, char32_t last, unsigned pick) { return first + pick % (last - first + 1); }

// A kanji of a JIS level by its code: lead bytes 0x88-0x98 (the first
// level), 0x98-0x9F and 0xE0-0xEA (the second).
char32_t Kanji(bool second, unsigned pick) {
  const csv_kit::Cp932& table = csv_kit::Cp932::Get();
  for (unsigned k = 0; k < 200; ++k, pick += 97) {
    const unsigned leads = second ? 8 + 11 : 17;
    unsigned lead = pick % leads;
    lead = second ? (lead < 8 ? 0x98 + lead : 0xE0 + lead - 8) : 0x88 + lead;
    const unsigned code = lead << 8 | (0x40 + pick / leads % 0xBD);
    if (const char32_t c = table.CharacterOf(code); c >= 0x4E00 && c <= 0x9FFF) return c;
  }
  return U'\u4E9C';  // 亜
}

// Characters code page 932 has none of: Latin letters beyond Latin-1,
// Hangul, kanji beyond JIS, emoji.
char32_t Unwritable(unsigned pick) {
  const char32_t kSome[][2] = {{0x100, 0x17F}, {0xAC00, 0xD7A3}, {0x3400, 0x4DB5}, {0x1F600, 0x1F64F}};
  const auto& range = kSome[pick % 4];
  for (unsigned k = 0; k < 50; ++k, pick += 31) {
    const char32_t c = InRange(range[0], range[1], pick / 4);
    if (!csv_kit::HasShiftJis(c)) return c;
  }
  return 0x1F600;
}

// Appends what one draw writes into the value being drawn; a comma or a
// line end draws the next value or record.
void Draw(Draws& draws, csv_kit::Values& records) {
  Characters& value = records.back().back();
  const unsigned kind = draws.Next() % 18;
  const unsigned pick = draws.Wide();
  const auto halfWidth = [](unsigned p) { return InRange(0xFF61, 0xFF9F, p); };
  const auto digit = [](unsigned p) { return static_cast<char32_t>('0' + p % 10); };
  switch (kind) {
    case 0: value += Kanji(false, pick); break;
    case 1: value += Kanji(true, pick); break;
    case 2: value += InRange(0x3041, 0x3093, pick); break;  // hiragana
    case 3: value += InRange(0x30A1, 0x30F6, pick); break;  // katakana
    case 4:  // a run of half-width katakana
      for (unsigned k = 0; k <= pick % 5; ++k) value += halfWidth(pick / 5 + k * 7);
      break;
    case 5:  // a pair of half-width katakana beside digits
      value += digit(pick);
      value += halfWidth(pick >> 3);
      value += halfWidth(pick >> 9);
      value += digit(pick >> 4);
      break;
    case 6:  // a Latin letter with a mark inside a word
      value += U"M";
      value += InRange(0xC0, 0x17F, pick);
      value += U"ller";
      break;
    case 7: value += U"±°×÷§¶"[pick % 6]; break;
    case 8: value += pick % 2 ? U'5' : U'0'; value += U"±°×÷§¶"[pick / 2 % 6]; break;
    case 9: value += InRange(0x391, 0x3C9, pick); break;  // Greek
    case 10: value += InRange(0x410, 0x44F, pick); break;  // Cyrillic
    case 11: value += Unwritable(pick); break;
    case 12: value += U'\u3000'; break;
    case 13: value += static_cast<char32_t>(0x20 + pick % 0x5F); break;  // ASCII, a quote and a comma among it
    case 14: value += digit(pick); break;
    case 15: records.back().emplace_back(); break;
    case 16: records.emplace_back(1); break;
    default: value += InRange(0xFF10, 0xFF5A, pick); break;  // full-width letters
  }
}

void CheckDrawnText(unsigned savedByte, const std::string& rest) {
  const csv_kit::Saved saved = csv_kit::kEverySaved[savedByte % 7];
  Draws draws(rest);
  csv_kit::Values records(1, std::vector<Characters>(1));
  for (std::size_t n = 0; n < kMostDrawn && draws.more(); ++n) Draw(draws, records);
  // Shift-JIS writes only the characters it has.
  if (saved == csv_kit::Saved::kShiftJis) {
    for (auto& record : records) {
      for (Characters& value : record) {
        Characters kept;
        for (char32_t c : value) {
          if (csv_kit::HasShiftJis(c)) kept += c;
        }
        value = kept;
      }
    }
  }
  const csv_kit::Expected expected = csv_kit::ExpectedOf(records);
  bool asked = false;
  const bool lastLineEnd = savedByte / 7 % 2 == 0;
  const std::string file = csv_kit::FileOf(csv_kit::CsvTextOf(records, lastLineEnd), saved);
  Check(csv_kit::ReadBackFault(file, saved, expected, &asked).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  // One to eight columns, numbers among them, one to a hundred bytes wide.
  std::vector<CsvColumnRoom> columns(data[1] % 8 + 1);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    columns[k].width = 1 + (data[1] * 37 + static_cast<int>(k) * 11) % 100;
    columns[k].number = (data[1] >> k & 1) != 0;
  }
  CheckAnyFile(rest, columns, data[1]);
  CheckDrawnText(data[0], rest);
  return 0;
}
