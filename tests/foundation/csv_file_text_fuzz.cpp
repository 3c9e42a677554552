// Feeds files to the list's CSV import as it reads them: the bytes on disk
// into records, the records' fields into a list's columns. The first byte
// of the input says how the rest is saved: "8" UTF-8 behind its mark, "L"
// and "B" UTF-16 behind its mark (little- and big-endian), "l" UTF-16
// without it (each of them made from the rest read as UTF-8, a byte that is
// none taken as the character of its value), anything else the rest as it
// is. The second byte lays the list's columns out. A file is read whole or
// refused at a line that the records before it end before; every record
// read is whole, within the line limit, Shift-JIS, and its fields read back
// from it as written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/csv_file_text.h"
#include "foundation/csv_token.h"
#include "foundation/sjis_text.h"

namespace {

constexpr std::size_t kLineLimit = 2048;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Shift-JIS of a character as a stand-in for code page 932: a double-byte
// character of its own for each of the basic plane, none for the private
// use area and beyond the basic plane.
bool StandInShiftJis(std::uint32_t c, std::string& out) {
  if (c >= 0x10000 || (c >= 0xE000 && c <= 0xF8FF)) return false;
  out += static_cast<char>(0x88 + c % 0x17);
  out += static_cast<char>(0x40 + c / 0x17 % 0x3F);
  return true;
}

// The characters of `text` read as UTF-8; a byte that begins none stands
// for the character of its value.
std::vector<std::uint32_t> Characters(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
    std::uint32_t c = length == 1 ? b : b & (0x7F >> length);
    bool whole = i + length <= text.size();
    for (int k = 1; whole && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    out.push_back(whole && c <= 0x10FFFF ? c : b);
    i += whole ? length : 1;
  }
  return out;
}

std::string Utf16(const std::string& text, bool bigEndian, bool mark) {
  std::string out = !mark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](std::uint32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (std::uint32_t c : Characters(text)) {
    if (c < 0x10000) {
      unit(c);
    } else {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string FileOf(char saved, const std::string& text) {
  switch (saved) {
    case '8': return "\xEF\xBB\xBF" + text;
    case 'L': return Utf16(text, false, true);
    case 'B': return Utf16(text, true, true);
    case 'l': return Utf16(text, false, false);
    default: return text;
  }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string file = FileOf(static_cast<char>(data[0]), std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  // One to eight columns, numbers among them, one to a hundred bytes wide.
  std::vector<CsvColumnRoom> columns(data[1] % 8 + 1);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    columns[k].width = 1 + (data[1] * 37 + static_cast<int>(k) * 11) % 100;
    columns[k].number = (data[1] >> k & 1) != 0;
  }

  const CsvFileText read = ReadCsvFileText(file, kLineLimit, StandInShiftJis);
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
        Check(record.fields.size() > columns.size() && !values.value.empty());
        break;
    }
  }
  Check(read.fault == CsvFileFault::kNone || read.faultLine > lastLine);
  return 0;
}
