// Every character of the classes of text whose bytes read in two encodings,
// saved in every way a file is saved: each file reads back as written, at
// once or after the question answered with its encoding, or is refused at
// the line of a character Shift-JIS lacks. Never other text unasked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sjis_text.h"
#include "tests/support/csv_text_kit.h"

namespace {

using csv_kit::Characters;
using csv_kit::Saved;

struct Tally {
  int files = 0;
  int asked = 0;
};

// Saves `records` in each way of `ways` (Shift-JIS only when it writes
// them all), the last line ended or not, and reads each back.
template <class Ways>
void CheckSaved(const csv_kit::Values& records, const Ways& ways, bool lastLineEnd, Tally* tally) {
  const csv_kit::Expected expected = csv_kit::ExpectedOf(records);
  const Characters text = csv_kit::CsvTextOf(records, lastLineEnd);
  for (Saved saved : ways) {
    if (saved == Saved::kShiftJis && expected.unwritableLine > 0) continue;
    bool asked = false;
    const std::string fault = csv_kit::ReadBackFault(csv_kit::FileOf(text, saved), saved, expected, &asked);
    ++tally->files;
    tally->asked += asked ? 1 : 0;
    if (!fault.empty()) {
      ADD_FAILURE() << fault << ": saved as " << static_cast<int>(saved) << ", first value "
                    << csv_kit::Utf8(records[0].back());
      return;
    }
  }
}

void CheckEverySaved(const csv_kit::Values& records, Tally* tally) {
  CheckSaved(records, csv_kit::kEverySaved, true, tally);
}

Characters One(char32_t c) { return Characters(1, c); }

TEST(CsvFileClasses, LatinLettersWithMarksInsideWords) {
  Tally tally;
  for (char32_t c = 0xC0; c <= 0x17F; ++c) {
    CheckEverySaved({{U"1", U"M" + One(c) + U"ller"}}, &tally);
    CheckEverySaved({{U"1", U"Jos" + One(c)}, {U"2", U"Stra" + One(c) + U"e"}}, &tally);
  }
  EXPECT_GT(tally.asked, 0);
}

// The double-byte codes whose lead byte is 0xE0-0xEF, alone and before 子,
// as names in a short file: every one of them begins a sequence of UTF-8.
TEST(CsvFileClasses, KanjiOfTheLeadBytesThatBeginUtf8) {
  Tally tally;
  int characters = 0;
  for (unsigned code = 0xE040; code <= 0xEFFC; ++code) {
    const char32_t c = csv_kit::Cp932::Get().CharacterOf(code);
    if (c == 0) continue;
    ++characters;
    CheckEverySaved({{U"1", One(c)}}, &tally);
    CheckEverySaved({{U"0001", One(c) + U"子"}, {U"0002", U"ab"}}, &tally);
  }
  EXPECT_GT(characters, 800);
  EXPECT_GT(tally.asked, 0);
}

// Half-width katakana beside digits, alone and in every pair: the bytes
// of a sign of Latin-1, a Greek or Cyrillic letter in UTF-8.
TEST(CsvFileClasses, HalfWidthKatakanaBesideDigits) {
  Tally tally;
  for (char32_t a = 0xFF61; a <= 0xFF9F; ++a) {
    CheckEverySaved({{U"1", U"0" + One(a) + U"5"}}, &tally);
    for (char32_t b = 0xFF61; b <= 0xFF9F; ++b) {
      CheckEverySaved({{U"0" + One(a) + One(b) + U"5", U"x"}, {U"2", One(a) + One(b) + U"1"}}, &tally);
    }
  }
  EXPECT_GT(tally.asked, 0);
}

// Every character of two bytes of UTF-8 (signs, Latin, Greek, Cyrillic and
// the scripts after them), alone and beside digits. The signs the reader
// writes as JIS does (¢ £ ¥ ¬) are its own rule, tested beside it.
TEST(CsvFileClasses, EveryTwoByteUtf8Character) {
  Tally tally;
  for (char32_t c = 0x80; c < 0x800; ++c) {
    if (c == 0xA2 || c == 0xA3 || c == 0xA5 || c == 0xAC) continue;
    CheckEverySaved({{U"1", One(c)}, {U"2", U"30" + One(c)}, {U"3", One(c) + U"5"}}, &tally);
  }
  EXPECT_GT(tally.asked, 0);
}

// Runs of the scripts of Japanese text and of characters Shift-JIS lacks,
// with the full-width blank: UTF-16 of either order without its mark
// tells its order only by what the other order reads.
TEST(CsvFileClasses, RunsOfEveryScript) {
  struct Range {
    char32_t first, last;
  };
  const Range ranges[] = {
      {0x3041, 0x3093}, {0x30A1, 0x30F6}, {0x4E00, 0x4FFF}, {0x7E00, 0x7FFF}, {0x391, 0x3C9},  {0x410, 0x44F},
      {0xFF10, 0xFF5A}, {0x3000, 0x3000}, {0xAC00, 0xAD00}, {0x3400, 0x3480}, {0x1F600, 0x1F640},
  };
  Tally tally;
  for (const Range& range : ranges) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      CheckEverySaved({{U"1", One(c) + One(c) + One(c)}}, &tally);
      CheckEverySaved({{One(c)}}, &tally);
      CheckEverySaved({{U"1", U"\u3000" + One(c) + U"\u3000"}}, &tally);
    }
  }
}

// Half-width katakana alone in UTF-8 without its mark, every one and every
// pair, with and without a line end: their bytes EF BD or EF BE and a
// third are no Shift-JIS (0xEF leads no character of code page 932), so
// the file is UTF-8 without a question.
TEST(CsvFileClasses, HalfWidthKatakanaAloneInUtf8AreReadUnasked) {
  const Saved utf8[] = {Saved::kUtf8};
  Tally tally;
  for (char32_t a = 0xFF61; a <= 0xFF9F; ++a) {
    for (bool lineEnd : {false, true}) {
      CheckSaved({{One(a)}}, utf8, lineEnd, &tally);
      CheckSaved({{U"1", One(a)}}, utf8, lineEnd, &tally);
      for (char32_t b = 0xFF61; b <= 0xFF9F; ++b) CheckSaved({{One(a) + One(b)}}, utf8, lineEnd, &tally);
    }
  }
  EXPECT_EQ(tally.asked, 0);
  EXPECT_GT(tally.files, 8000);
}

// Every lead byte beside every trail byte, in a file of Shift-JIS: read as
// Shift-JIS exactly where the pair is a character of code page 932 (after
// the question where UTF-8 reads it too; the pair alone is UTF-16 of no
// ASCII character as well, of either byte order, and may be refused as
// undecidable); never otherwise.
TEST(CsvFileClasses, EveryLeadByteBesideEveryTrailByte) {
  int characters = 0, others = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
      const bool character = csv_kit::Cp932::Get().CharacterOf(lead << 8 | trail) != 0;
      for (const std::string& file : {"1," + pair + "\r\n", pair}) {
        const CsvFileText read = ReadCsvFileText(file, 2048, csv_kit::ShiftJisOf);
        const bool asShiftJis =
            read.fault == CsvFileFault::kNone && read.encoding == CsvFileEncoding::kShiftJis;
        const bool offered = read.fault == CsvFileFault::kUndecided &&
                             (read.readings[0].encoding == CsvFileEncoding::kShiftJis ||
                              read.readings[1].encoding == CsvFileEncoding::kShiftJis);
        const bool undecidable = read.fault == CsvFileFault::kUndecidable && file == pair;
        EXPECT_EQ(asShiftJis || offered || undecidable, character)
            << std::hex << lead << " " << trail << " " << file.size();
        if (asShiftJis) {
          EXPECT_EQ(read.records.back().fields.back(), pair);
        }
      }
      ++(character ? characters : others);
    }
  }
  EXPECT_GT(characters, 7000);
  EXPECT_GT(others, 1000);
}

// Every character of code page 932's double-byte codes in UTF-16 of either
// byte order without its mark: alone and doubled as one field without a
// line end (no ASCII character, no zero byte), and beside ASCII in a
// record. Characters Shift-JIS lacks beside a digit without a line end
// ("0乡" is "　慎" the other way). Read as written, or after the question,
// or refused; never other text unasked.
TEST(CsvFileClasses, Utf16OfEveryCharacterWithAndWithoutAscii) {
  const Saved orders[] = {Saved::kUtf16Le, Saved::kUtf16Be};
  Tally tally;
  for (unsigned code = 0x8140; code <= 0xFCFC; ++code) {
    const char32_t c = csv_kit::Cp932::Get().CharacterOf(code);
    if (c == 0) continue;
    CheckSaved({{One(c)}}, orders, false, &tally);
    CheckSaved({{One(c) + One(c) + U"\u3000"}}, orders, false, &tally);
    CheckSaved({{U"1", One(c)}}, orders, true, &tally);
    CheckSaved({{U"0" + One(c)}}, orders, false, &tally);
  }
  for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) {
    if (!csv_kit::HasShiftJis(c)) CheckSaved({{U"0" + One(c)}}, orders, false, &tally);
  }
  EXPECT_GT(tally.asked, 0);
}

}  // namespace
