#include "foundation/csv_file_text.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/utf16_bytes.h"

namespace {

// Shift-JIS of the few characters the files below hold, as code page 932
// writes them, and of the half-width katakana.
bool TestShiftJis(std::uint32_t character, std::string& out) {
  static const std::pair<std::uint32_t, const char*> kKnown[] = {
      {0x00B1, "\x81\x7D"}, {0x00B0, "\x81\x8B"}, {0x00D7, "\x81\x7E"}, {0x03B1, "\x83\xBF"},
      {0x03B2, "\x83\xC0"}, {0x03BC, "\x83\xCA"}, {0x0436, "\x84\x77"}, {0x0437, "\x84\x78"},
      {0x3000, "\x81\x40"}, {0x54C1, "\x95\x69"}, {0x540D, "\x96\xBC"}, {0x8868, "\x95\x5C"},
      {0x614E, "\x90\x54"},
  };
  if (character >= 0xFF61 && character <= 0xFF9F) {
    out += static_cast<char>(character - 0xFF61 + 0xA1);
    return true;
  }
  for (const auto& [known, bytes] : kKnown) {
    if (known == character) {
      out += bytes;
      return true;
    }
  }
  return false;
}

using Fields = std::vector<std::string>;
struct Record {
  int line;
  Fields fields;
};
bool operator==(const Record& a, const Record& b) { return a.line == b.line && a.fields == b.fields; }
void PrintTo(const Record& r, std::ostream* os) { *os << r.line << ":" << testing::PrintToString(r.fields); }

TEST(CsvFileText, FindsTheEncodingAndTakesTheRecords) {
  struct Case {
    const char* what;
    std::string bytes;
    CsvFileEncoding encoding;
    std::vector<Record> records;
  };
  const std::string longField(3000, 'x');
  const Case cases[] = {
      {"Shift-JIS", "0001,\x95\x69\x96\xBC\r\n0002,\x95\x5C\r\n", CsvFileEncoding::kShiftJis,
       {{1, {"0001", "\x95\x69\x96\xBC"}}, {2, {"0002", "\x95\x5C"}}}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" "0001,\xE5\x93\x81\r\n", CsvFileEncoding::kUtf8, {{1, {"0001", "\x95\x69"}}}},
      {"UTF-8 of two-byte characters only", "0001,\xC2\xB1" "5,\xC2\xB0,\xC3\x97,\xCE\xB1\n", CsvFileEncoding::kUtf8,
       {{1, {"0001", "\x81\x7D" "5", "\x81\x8B", "\x81\x7E", "\x83\xBF"}}}},
      {"half-width kana of Shift-JIS that is no UTF-8", "0001,\xB1\xB1\r\n", CsvFileEncoding::kShiftJis,
       {{1, {"0001", "\xB1\xB1"}}}},
      {"UTF-16 little-endian with its mark", Utf16Bytes(u"0001,a\r\n0002,b\r\n", false, true),
       CsvFileEncoding::kUtf16Le, {{1, {"0001", "a"}}, {2, {"0002", "b"}}}},
      {"UTF-16 big-endian with its mark", Utf16Bytes(u"0001,a\n", true, true), CsvFileEncoding::kUtf16Be,
       {{1, {"0001", "a"}}}},
      {"UTF-16 without its mark", Utf16Bytes(u"0001,a\r\n", false, false), CsvFileEncoding::kUtf16Le,
       {{1, {"0001", "a"}}}},
      {"a quote inside a plain field", "0201,1,2,3,4\"5,18\r\n", CsvFileEncoding::kShiftJis,
       {{1, {"0201", "1", "2", "3", "4\"5", "18"}}}},
      {"quotes and line ends inside quotes", "1,\"a,\"\"b\"\"\r\nc\",d\r\n2,e\r\n", CsvFileEncoding::kShiftJis,
       {{1, {"1", "a,\"b\"\r\nc", "d"}}, {3, {"2", "e"}}}},
      {"empty lines hold no record", "\r\n1,a\r\n\n\n2,b", CsvFileEncoding::kShiftJis,
       {{2, {"1", "a"}}, {5, {"2", "b"}}}},
      {"a CR alone ends a line", "1,a\r2,b\r", CsvFileEncoding::kShiftJis, {{1, {"1", "a"}}, {2, {"2", "b"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvFileText got = ReadCsvFileText(c.bytes, 2048, TestShiftJis);
    EXPECT_EQ(got.encoding, c.encoding);
    EXPECT_EQ(got.fault, CsvFileFault::kNone);
    std::vector<Record> records;
    for (const CsvFileRecord& r : got.records) records.push_back({r.lineNumber, r.fields});
    EXPECT_EQ(records, c.records);
  }
}

// Files that are well-formed in two encodings (Shift-JIS and UTF-8 without
// its mark, or UTF-16 without its mark in either byte order) are read
// without a question only where the other reading is disproved; where both
// stand, the operator is shown the first line on which they differ, as each
// reads it, and the file is read as he answers. Never other text unasked.
TEST(CsvFileText, AsksWhichEncodingWhereTwoReadingsStand) {
  struct Case {
    const char* what;
    std::string bytes;
    CsvFileEncoding written;
    int askedLine;                     // 0: read without a question
    std::vector<std::string> shown;    // the line as the two readings give it
    std::vector<Record> records;       // read as written
    CsvFileFault fault = CsvFileFault::kNone;  // read as written
  };
  constexpr auto kShiftJis = CsvFileEncoding::kShiftJis, kUtf8 = CsvFileEncoding::kUtf8;
  // "ﾐｶ" and "ﾄｳ ﾐｷ" with full-width blanks, more of them than ASCII.
  const std::u16string wide = u"0201,ﾐｶ　　　　　　　　\r\n0202,ﾄｳ　ﾐｷ　　　　　　\r\n";
  const auto blanks = [](int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += "\x81\x40";
    return out;
  };
  const std::vector<Record> wideExpected = {{1, {"0201", "\xD0\xB6" + blanks(8)}},
                                            {2, {"0202", "\xC4\xB3" + blanks(1) + "\xD0\xB7" + blanks(6)}}};
  const Case cases[] = {
      // Shift-JIS half-width katakana that UTF-8 reads as Cyrillic (ж), or
      // as characters Shift-JIS has none of (ﾏｷ U+03F7), marked "〓".
      {"ﾐｶ", "0201,\xD0\xB6\r\n", kShiftJis, 1, {"0201,\xD0\xB6", "0201,\x84\x77"}, {{1, {"0201", "\xD0\xB6"}}}},
      {"ﾏｷ on the second line", "0201,x\r\n0202,\xCF\xB7\r\n", kShiftJis, 2, {"0202,\xCF\xB7", "0202,\x81\xAC"},
       {{1, {"0201", "x"}}, {2, {"0202", "\xCF\xB7"}}}},
      // Half-width katakana beside a digit: ﾂｱ5 and ±5 are the same bytes.
      {"0ﾂｱ5 in Shift-JIS", "0\xC2\xB1" "5,a\r\n", kShiftJis, 1, {"0\xC2\xB1" "5,a", "0\x81\x7D" "5,a"},
       {{1, {"0\xC2\xB1" "5", "a"}}}},
      {"±5 in UTF-8", "0001,\xC2\xB1" "5\r\n", kUtf8, 1, {"0001,\xC2\xB1" "5", "0001,\x81\x7D" "5"},
       {{1, {"0001", "\x81\x7D" "5"}}}},
      {"30° in UTF-8 under a line of ASCII", "1,a\r\n2,30\xC2\xB0\r\n", kUtf8, 2, {"2,30\xC2\xB0", "2,30\x81\x8B"},
       {{1, {"1", "a"}}, {2, {"2", "30\x81\x8B"}}}},
      // A kanji of Shift-JIS whose lead byte is 0xE0-0xEF, well-formed
      // UTF-8 as a whole: 莉子 reads 从q.
      {"莉子 in Shift-JIS", "1,\xE4\xBB\x8Eq\r\n", kShiftJis, 1, {"1,\xE4\xBB\x8Eq", "1,\x81\xAC" "q"},
       {{1, {"1", "\xE4\xBB\x8Eq"}}}},
      // A Latin letter with a mark in UTF-8: ü reads ﾃｼ in Shift-JIS, and
      // Shift-JIS has no ü; answered UTF-8, the file is refused at it.
      {"Mueller with its u-umlaut in UTF-8", "1,M\xC3\xBCller\r\n", kUtf8, 1, {"1,M\xC3\xBCller", "1,M\x81\xAC" "ller"}, {},
       CsvFileFault::kUnmappable},
      // Proved: the other reading is no well-formed text. Half-width
      // katakana in UTF-8 are EF BD or EF BE and a third byte, and 0xEF
      // leads no character of code page 932.
      {"half-width katakana in UTF-8 without its mark", "0201,\xEF\xBE\x90\xEF\xBD\xB6\r\n", kUtf8, 0, {},
       {{1, {"0201", "\xD0\xB6"}}}},
      {"ｱｲ in UTF-8 alone, without a line end", "\xEF\xBD\xB1\xEF\xBD\xB2", kUtf8, 0, {}, {{1, {"\xB1\xB2"}}}},
      {"half-width kana that are no UTF-8", "0201,\xB1\xB1\r\n", kShiftJis, 0, {}, {{1, {"0201", "\xB1\xB1"}}}},
      {"表 in Shift-JIS", "1,\x95\x5C\r\n", kShiftJis, 0, {}, {{1, {"1", "\x95\x5C"}}}},
      {"品 in UTF-8", "1,\xE5\x93\x81\r\n", kUtf8, 0, {}, {{1, {"1", "\x95\x69"}}}},
      {"half-width katakana in UTF-8 with its mark", "\xEF\xBB\xBF" "0201,\xEF\xBE\x90\xEF\xBD\xB6\r\n", kUtf8, 0,
       {}, {{1, {"0201", "\xD0\xB6"}}}},
      {"ASCII alone", "1,a\r\n", kShiftJis, 0, {}, {{1, {"1", "a"}}}},
      // UTF-16 of more full-width blanks than ASCII characters: the other
      // byte order reads the line ends as characters Shift-JIS lacks.
      {"UTF-16 little-endian with its mark", Utf16Bytes(wide, false, true), CsvFileEncoding::kUtf16Le, 0, {},
       wideExpected},
      {"UTF-16 big-endian with its mark", Utf16Bytes(wide, true, true), CsvFileEncoding::kUtf16Be, 0, {},
       wideExpected},
      {"UTF-16 little-endian without its mark", Utf16Bytes(wide, false, false), CsvFileEncoding::kUtf16Le, 0, {},
       wideExpected},
      {"UTF-16 big-endian without its mark", Utf16Bytes(wide, true, false), CsvFileEncoding::kUtf16Be, 0, {},
       wideExpected},
      // Without a line end both byte orders read: "　　" or "00".
      {"UTF-16 without its mark, a line end or a comma", Utf16Bytes(u"　　", false, false), CsvFileEncoding::kUtf16Le,
       1, {blanks(2), "00"}, {{1, {blanks(2)}}}},
      // 0乡 and 　慎 are the same bytes; the one Shift-JIS lacks a
      // character of may be the right one: answered so, it is refused.
      {"0 and U+4E61 in UTF-16LE without its mark or a line end", std::string("\x30\x00\x61\x4E", 4),
       CsvFileEncoding::kUtf16Le, 1, {"0\x81\xAC", "\x81\x40\x90\x54"}, {}, CsvFileFault::kUnmappable},
      {"0 and U+4E61 in UTF-16BE without its mark or a line end", std::string("\x00\x30\x4E\x61", 4),
       CsvFileEncoding::kUtf16Be, 1, {"\x81\x40\x90\x54", "0\x81\xAC"}, {}, CsvFileFault::kUnmappable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvFileText got = ReadCsvFileText(c.bytes, 2048, TestShiftJis);
    const CsvFileText* read = &got;
    CsvFileText answered;
    if (c.askedLine > 0) {
      ASSERT_EQ(got.fault, CsvFileFault::kUndecided);
      EXPECT_EQ(got.faultLine, c.askedLine);
      EXPECT_TRUE(got.records.empty());
      std::vector<std::string> shown;
      for (const CsvFileReading& reading : got.readings) shown.push_back(reading.line);
      EXPECT_EQ(shown, c.shown);
      ASSERT_EQ(got.readings.size(), 2u);
      EXPECT_TRUE(got.readings[0].encoding == c.written || got.readings[1].encoding == c.written);
      EXPECT_EQ(got.readingsMarked, shown[0].find("\x81\xAC") != std::string::npos ||
                                        shown[1].find("\x81\xAC") != std::string::npos);
      answered = ReadCsvFileText(c.bytes, 2048, TestShiftJis, &c.written);
      read = &answered;
    }
    EXPECT_EQ(read->fault, c.fault);
    EXPECT_EQ(read->encoding, c.written);
    std::vector<Record> records;
    for (const CsvFileRecord& r : read->records) records.push_back({r.lineNumber, r.fields});
    EXPECT_EQ(records, c.records);
  }
}

// A record of more fields than the tokenizer's limit keeps them all: a
// value past the limit is still seen.
TEST(CsvFileText, KeepsEveryFieldOfARecord) {
  const CsvFileText got = ReadCsvFileText("1" + std::string(1200, ',') + "x\n", 2048, TestShiftJis);
  ASSERT_EQ(got.fault, CsvFileFault::kNone);
  ASSERT_EQ(got.records.size(), 1u);
  EXPECT_EQ(got.records[0].fields.size(), 1201u);
  EXPECT_EQ(got.records[0].fields.back(), "x");
}

// Nothing of a file is taken past its first fault, which names its line.
TEST(CsvFileText, RefusesWhatItCannotReadNamingTheLine) {
  struct Case {
    const char* what;
    std::string bytes;
    CsvFileFault fault;
    int line;
    size_t recordsBefore;
  };
  std::string openQuote;
  for (int k = 1; k <= 520; ++k) openQuote += k == 517 ? "0517,\"open\r\n" : std::to_string(k) + ",ok\r\n";
  const Case cases[] = {
      {"a quote that never closes, in a long file", openQuote, CsvFileFault::kOpenQuote, 517, 516},
      {"a quote that never closes on the last line", "1,a\r\n2,\"b", CsvFileFault::kOpenQuote, 2, 1},
      {"a record over the limit", "1,a\r\n2," + std::string(2100, 'z') + "\r\n", CsvFileFault::kLineTooLong, 2, 1},
      {"a character Shift-JIS lacks", "\xEF\xBB\xBF" "1,a\r\n2,\xF0\x9F\x98\x80\r\n", CsvFileFault::kUnmappable, 2, 0},
      {"a surrogate pair of UTF-16", Utf16Bytes(u"1,a\r\n2,", false, true) + std::string("\x3D\xD8\x00\xDE", 4),
       CsvFileFault::kUnmappable, 2, 0},
      {"UTF-8 broken after its mark", "\xEF\xBB\xBF" "1,a\n2,\xE5\x93\n", CsvFileFault::kUnreadable, 2, 0},
      {"UTF-16 with a lone surrogate", Utf16Bytes(u"1,a\r\n", false, true) + std::string("\x00\xD8" "b\0", 4),
       CsvFileFault::kUnreadable, 2, 0},
      {"UTF-16 with an odd last byte", Utf16Bytes(u"1,a\n2", false, true) + "x", CsvFileFault::kUnreadable, 2, 0},
      {"a NUL in UTF-16", Utf16Bytes(u"1,a\n2,", false, true) + std::string("\0\0", 2), CsvFileFault::kUnreadable,
       2, 0},
      // The other byte order reads a quote and Ø (U+00D8) as ∀ and half
      // a surrogate: it is no UTF-16, and this one holds a letter
      // Shift-JIS lacks.
      {"UTF-16 without its mark, a quote before O-slash", Utf16Bytes(u"1,a\r\n2,\"\u00D8\"\r\n", false, false),
       CsvFileFault::kUnmappable, 2, 0},
      {"a lead byte without its trail", "1,a\r\n2,\x95\r\n", CsvFileFault::kUnreadable, 2, 0},
      {"a pair of lead and trail bytes that is no character", "1,a\r\n2,\x86\x40\r\n", CsvFileFault::kUnreadable, 2, 0},
      // Without a zero byte UTF-16 holds no ASCII character: 貌辛慕 of
      // UTF-16LE reads 血寶Ua in Shift-JIS and other text the other way.
      {"UTF-16 without its mark or an ASCII character", Utf16Bytes(u"貌辛慕", false, false),
       CsvFileFault::kUndecidable, 1, 0},
      // Zero bytes in text of Shift-JIS are no UTF-16 and no character.
      {"Shift-JIS ending in zero bytes", "1,a\r\n2,\x95\x5C\r\n" + std::string(4, '\0'), CsvFileFault::kZeroBytes,
       3, 0},
      {"a zero byte inside a line of UTF-8", "1,a\n2,\xE5\x93\x81" + std::string(1, '\0') + "b\r\n",
       CsvFileFault::kZeroBytes, 2, 0},
      {"a byte Shift-JIS never uses", "1,a\n2,b\n3,\xFF\n", CsvFileFault::kUnreadable, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvFileText got = ReadCsvFileText(c.bytes, 2048, TestShiftJis);
    EXPECT_EQ(got.fault, c.fault);
    EXPECT_EQ(got.faultLine, c.line);
    EXPECT_EQ(got.records.size(), c.recordsBefore);
  }
}

TEST(CsvFileText, TakesTheFieldsIntoTheirColumns) {
  CsvFileRecord record;
  record.lineNumber = 3;
  const std::vector<CsvColumnRoom> columns = {{4, false}, {6, false}, {3, true}};
  struct Case {
    const char* what;
    Fields fields;
    CsvRecordValues::Fault fault;
    int column;
    std::string value;
    Fields values;
  };
  const Case cases[] = {
      {"every column", {"0001", "abc", "12"}, CsvRecordValues::Fault::kNone, -1, "", {"0001", "abc", "12"}},
      {"fewer fields than columns", {"0001"}, CsvRecordValues::Fault::kNone, -1, "", {"0001", "", ""}},
      {"full-width digits of a number", {"0001", "x", "\x82\x50\x82\x51\x82\x52"}, CsvRecordValues::Fault::kNone, -1,
       "", {"0001", "x", "123"}},
      {"empty fields after the columns", {"0001", "x", "1", "", ""}, CsvRecordValues::Fault::kNone, -1, "",
       {"0001", "x", "1"}},
      {"a value after the columns", {"0001", "x", "1", "", "extra"}, CsvRecordValues::Fault::kExtraValue, 4, "extra",
       {}},
      {"a value too long", {"0001", "abcdefg", "1"}, CsvRecordValues::Fault::kTooLong, 1, "abcdefg", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.fields = c.fields;
    const CsvRecordValues got = TakeCsvColumns(record, columns);
    EXPECT_EQ(got.fault, c.fault);
    EXPECT_EQ(got.column, c.column);
    EXPECT_EQ(got.value, c.value);
    EXPECT_EQ(got.values, c.values);
  }
}

}  // namespace
