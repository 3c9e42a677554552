// Merging the candidate lists of the structural recogniser and the pattern
// classifier: the plain merge, confusable digits and kana, and arbitration
// by distance limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ocrlib/frame/arbitration_tables.h"
#include "ocrlib/frame/frame_internal.h"
#include "tests/ocrlib/frame/mupa_test_support.h"

namespace {

// One candidate for Record: source defaults to kSourcePattern, distance to 0, and types 0 leaves
// Record to pick the type from the code.
struct Place {
  uint16_t code;
  uint16_t source = kSourcePattern;
  int32_t distance = 0;
  int classId = 0;  // candidates of one class record share it
  uint32_t types = 0;
};

// Stand-ins for class records: compared by address only.
PatternClassRecord g_classes[4];

// Builds a work record from places in order, splitting each code into lead and trail bytes and
// pointing each at g_classes[classId]; untyped codes at or above 0x8340 become katakana and lower
// ones digits, so kSeven 0x8256 is kTypeDigits and kA 0x8341 kTypeKatakana. Confidence defaults to
// 50.
CharWorkRecord Record(const std::vector<Place>& places, uint8_t confidence = 50) {
  CharWorkRecord r;
  ClearCharRecord(&r);
  for (size_t i = 0; i < places.size(); ++i) {
    RecogCandidate& c = r.candidates[i];
    c.lead = static_cast<uint8_t>(places[i].code >> 8);
    c.trail = static_cast<uint8_t>(places[i].code);
    c.source = places[i].source;
    c.distance1 = places[i].distance;
    c.classRef = &g_classes[places[i].classId];
    c.typeBits = places[i].types != 0 ? places[i].types
                 : places[i].code >= 0x8340              ? kTypeKatakana
                                                         : kTypeDigits;
  }
  r.count = static_cast<int16_t>(places.size());
  r.confidence = confidence;
  return r;
}

// The candidate codes in list order, count of them.
std::vector<uint16_t> Codes(const CharWorkRecord& r) {
  std::vector<uint16_t> out;
  for (int i = 0; i < r.count; ++i) out.push_back(r.candidates[i].code());
  return out;
}

// Shift_JIS codes of the characters the cases use; the digits run upward by one from kZero 0x824F,
// so 0x824F + d is digit d.
constexpr uint16_t kA = 0x8341, kSmallA = 0x8340, kI = 0x8343, kKu = 0x834E, kTa = 0x835E;
constexpr uint16_t kN = 0x8393, kWa = 0x838F;
constexpr uint16_t kZero = 0x824F, kOne = 0x8250, kTwo = 0x8251, kFive = 0x8254;
constexpr uint16_t kSix = 0x8255, kSeven = 0x8256;
constexpr uint16_t kCapitalA = 0x8260, kCapitalD = 0x8263, kCapitalE = 0x8264,
                   kCapitalN = 0x826D, kCapitalO = 0x826E, kCapitalU = 0x8274,
                   kCapitalV = 0x8275, kCapitalZ = 0x8279;

// With no structural record the pattern list passes unchanged; with a structural large a it leads,
// its small form follows at once, the pattern candidates come after, and the structural confidence
// 80 replaces the pattern's 30.
TEST(CandidateMerge, AStructuralLargeKanaBringsItsSmallForm) {
  CharWorkRecord d;
  MergeCandidateLists(nullptr, nullptr, Record({{kI}, {kSmallA}, {kKu}}), &d);
  EXPECT_EQ(Codes(d), (std::vector<uint16_t>{kI, kSmallA, kKu}));
  const CharWorkRecord s = Record({{kA, 4}}, 80);
  MergeCandidateLists(nullptr, &s, Record({{kI}, {kSmallA}, {kKu}}, 30), &d);
  EXPECT_EQ(Codes(d), (std::vector<uint16_t>{kA, kSmallA, kI, kKu}));
  EXPECT_EQ(d.confidence, 80);
}

TEST(CandidateMerge, TheSmallFormTakesTheDictionarysReferences) {
  ResetMupaLibrary();
  TempFolder folder;
  DictFileSpec spec = MakeDigitPatternDict();
  // The member's second item gives the small form an item of its own: the large a must point at
  // items and the small form at items + 1, with an item count of 1.
  spec.patterns.members[0].itemCount = 2;  // class 0's member has two items
  spec.patterns.items.push_back(PatternItem{});
  spec.patterns.smallKana[0] = 0;  // ア / ァ
  // Every other small-kana entry is set to kNoRival, leaving the a pair the only one with a small
  // form.
  for (int i = 1; i < kSmallKanaEntries; ++i) spec.patterns.smallKana[i] = kNoRival;
  const DictBlock* dict = LoadTestDict(folder, "k.dic", spec);
  ASSERT_NE(dict, nullptr);
  const CharWorkRecord s = Record({{kA, 4}});
  CharWorkRecord d;
  MergeCandidateLists(dict, &s, Record({}), &d);
  ASSERT_EQ(Codes(d), (std::vector<uint16_t>{kA, kSmallA}));
  const PatternImage& p = *dict->patterns;
  EXPECT_EQ(d.candidates[0].classRef, &p.classes[0]);
  EXPECT_EQ(d.candidates[1].classRef, &p.classes[0]);
  EXPECT_EQ(d.candidates[0].patternRef, p.members[0].items);
  EXPECT_EQ(d.candidates[1].patternRef, p.members[0].items + 1);
  EXPECT_EQ(d.candidates[1].itemCount, 1);
  // Reset again so the loaded test dictionary does not carry into later tests.
  ResetMupaLibrary();
}

// Ten structural codes 0x8260 to 0x8269 and twelve pattern codes 0x8264 to 0x826F share six,
// leaving 16 distinct codes; the merge must stop at kMaxCandidates and repeat none.
TEST(CandidateMerge, PlainMergeHoldsEachCodeOnceAndAtMostFifteen) {
  std::vector<Place> structural, pattern;
  for (int i = 0; i < 10; ++i) structural.push_back({static_cast<uint16_t>(0x8260 + i), 8});
  for (int i = 0; i < 12; ++i) pattern.push_back({static_cast<uint16_t>(0x8264 + i)});
  const CharWorkRecord s = Record(structural);
  CharWorkRecord d;
  MergeCandidateLists(nullptr, &s, Record(pattern), &d);
  ASSERT_EQ(d.count, kMaxCandidates);
  std::vector<uint16_t> codes = Codes(d);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
  // After the structural first candidate 0x8260 comes the pattern list's first code 0x8264, not
  // the structural second 0x8261.
  EXPECT_EQ(d.candidates[1].code(), 0x8264);  // the pattern list follows the first
}

TEST(CandidateMerge, ConfusableDigitsAndKanaDecideWhereTheStructuralDigitGoes) {
  struct Case {
    const char* what;
    std::vector<Place> structural, pattern;
    std::vector<uint16_t> expected;
  };
  // Each place is code, source, distance, class; places of one class number share a class record,
  // so a class's run ends where the number changes, as kA and kSmallA of class 0 form one run
  // ahead of kI of class 1.
  const Case cases[] = {
      {"7 of source 1 against a pattern led by ku, which lacks 7: 7 first",
       {{kSeven, 1}}, {{kKu, 2, 10, 0}, {kA, 2, 20, 1}}, {kSeven, kKu, kA}},
      {"7 against a katakana that is no confusion: after its class's run",
       {{kSeven, 1}}, {{kA, 2, 10, 0}, {kSmallA, 2, 10, 0}, {kI, 2, 20, 1}},
       {kA, kSmallA, kSeven, kI}},
      {"7 found lower, ku first and no confusion of that kind: 7 first",
       {{kSeven, 1}}, {{kKu, 2, 10, 0}, {kSeven, 2, 20, 1}}, {kSeven, kKu}},
      {"7 of source 4 found lower under fu (a confusion): after fu's run",
       {{kSeven, 4}}, {{0x8374, 2, 10, 0}, {kSeven, 2, 20, 1}}, {0x8374, kSeven}},
      {"no structural answer: the pattern list", {}, {{kA}}, {kA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharWorkRecord d;
    MergeStructuralWithPattern(nullptr, Record(c.structural), Record(c.pattern), &d);
    EXPECT_EQ(Codes(d), c.expected);
  }
}

TEST(CandidateMerge, ArbitrationByDistanceLimits) {
  struct Case {
    const char* what;
    uint32_t mask;
    std::vector<Place> structural, pattern;
    std::vector<uint16_t> expected;
  };
  // The structural source picks the rows and the pattern distance meets the row's limit: for a
  // over ku, 3000 exceeds 2876, so the top becomes 0xFFFF with ku and a after it, while 2000 keeps
  // a with its small form and ku.
  const Case cases[] = {
      {"a over ku farther than 2876 empties the top", kTypeKatakana,
       {{kA, 4}}, {{kKu, 2, 3000}}, {0xFFFF, kKu, kA}},
      {"a over ku within 2876 keeps a", kTypeKatakana, {{kA, 4}}, {{kKu, 2, 2000}}, {kA, kSmallA, kKu}},
      {"ta closer than 3450 goes on top", kTypeKatakana,
       {{kA, 4}}, {{kTa, 2, 3000}}, {kTa, kA}},
      {"no structural answer: a pattern a closer than 2595 on top", kTypeKatakana,
       {}, {{kA, 2, 2000}}, {kA, kSmallA}},
      {"no row of the other masks pairs a with ku: the structural answer stays",
       kTypeKatakana | kTypeDigits,
       {{kA, 4}}, {{kKu, 2, 3000}}, {kA, kSmallA, kKu}},
      {"the same answer takes the pattern's candidate", kTypeKatakana,
       {{kKu, 4}}, {{kKu, 2, 3000}}, {kKu}},
      // Katakana pairs the validation writings showed the pattern right in.
      {"a structural wa yields to a pattern ku at any distance", kTypeKatakana,
       {{kWa, 4}}, {{kKu, 2, 30000}}, {kKu, kWa}},
      {"no structural answer: a pattern ku far away goes on top", kTypeKatakana,
       {}, {{kKu, 2, 30000}}, {kKu}},
      {"a katakana pair without a row keeps the structural answer", kTypeKatakana,
       {{kN, 4}}, {{kKu, 2, 100}}, {kN, kKu}},
      // Digits: the completion's guess from the closest model (source 0)
      // is no structural answer; a pattern digit goes over it however far.
      {"a digit guess yields to a close pattern digit", kTypeDigits,
       {{kSeven, 0}}, {{kOne, 2, 20000}}, {kOne}},
      {"a digit guess yields to a far pattern digit", kTypeDigits,
       {{kSeven, 0}}, {{kOne, 2, 32000}}, {kOne}},
      {"a structural 7 of source 8 yields to a pattern 1 however far", kTypeDigits,
       {{kSeven, 8}}, {{kOne, 2, 32000}}, {kOne, kSeven}},
      {"a structural 5 of source 32 yields to a pattern 6 however far", kTypeDigits,
       {{kFive, 32}}, {{kSix, 2, 30000}}, {kSix, kFive}},
      {"every pair of digits of source 8 has a row", kTypeDigits,
       {{kFive, 8}}, {{kTwo, 2, 100}}, {kTwo, kFive}},
      {"a digit pair of the polygon family without a row keeps the structural answer",
       kTypeDigits, {{kFive, 4}}, {{kZero, 2, 100}}, {kFive, kZero}},
      {"digits and capitals read by the digits' rows", kTypeDigits | kTypeCapitals,
       {{kZero, 8}}, {{kOne, 2, 100}}, {kOne, kZero}},
      // Capitals: every row puts the pattern's answer on top however far.
      {"a structural U of source 4 yields to a pattern V however far", kTypeCapitals,
       {{kCapitalU, 4}}, {{kCapitalV, 2, 32000}}, {kCapitalV, kCapitalU}},
      {"so it does where digits and capitals are read together", kTypeDigits | kTypeCapitals,
       {{kCapitalU, 4}}, {{kCapitalV, 2, 32000}}, {kCapitalV, kCapitalU}},
      {"a structural D of source 8 yields to a pattern O", kTypeCapitals,
       {{kCapitalD, 8}}, {{kCapitalO, 2, 25000}}, {kCapitalO, kCapitalD}},
      {"a capital guess yields to any pattern A", kTypeCapitals,
       {{kCapitalN, 0}}, {{kCapitalA, 2, 30000}}, {kCapitalA}},
      {"a capital guess yields to a far pattern E", kTypeCapitals,
       {{kCapitalO, 0}}, {{kCapitalE, 2, 32000}}, {kCapitalE}},
      {"a capital pair without a row keeps the structural answer", kTypeCapitals,
       {{kCapitalA, 4}}, {{kCapitalZ, 2, 100}}, {kCapitalA, kCapitalZ}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharWorkRecord d;
    // The mask chooses whose rows apply, as the mixed katakana and digits mask shows: no row there
    // pairs a with ku, so the structural a stays on top.
    ArbitrateStructuralResult(nullptr, c.mask, Record(c.structural), Record(c.pattern), &d);
    EXPECT_EQ(Codes(d), c.expected);
  }
}

// The look-up stops at the first row past the structural key: a table out
// of order would hide its later rows. Each table keeps within its size.
TEST(CandidateMerge, KatakanaTablesAreOrderedAndWithinTheirSizes) {
  // Per source, the condition every row must carry (source 0 uses kCondNoStructural, the others
  // their own source) and the most rows the table may hold before its kCondEnd row.
  const struct {
    uint16_t source;
    uint16_t condition;
    int maxRows;
  } tables[] = {{0, kCondNoStructural, 71}, {4, 4, 141}, {8, 8, 183}, {16, 16, 118}, {32, 32, 171}};
  for (const auto& [source, condition, maxRows] : tables) {
    SCOPED_TRACE(source);
    const ArbitrationRow* table = KanaArbitrationTable(source);
    ASSERT_NE(table, nullptr);
    int n = 0;
    // Rows are counted up to the kCondEnd terminator, failing at once if a table runs past
    // maxRows.
    for (; table[n].condition != kCondEnd; ++n) {
      ASSERT_LT(n, maxRows);
      EXPECT_EQ(table[n].condition, condition);
      EXPECT_NE(table[n].patternKey, kNoKey);
      // Only the source 0 table, read when there is no structural answer, has rows without a
      // structural key; every row of the other tables carries one.
      EXPECT_EQ(table[n].structuralKey == kNoKey, source == 0);
      if (n > 0) {
        // Structural keys must not decrease, and adjacent rows may not repeat both the structural
        // and the pattern key.
        EXPECT_LE(table[n - 1].structuralKey, table[n].structuralKey);
        EXPECT_FALSE(table[n - 1].structuralKey == table[n].structuralKey &&
                     table[n - 1].patternKey == table[n].patternKey);
      }
    }
    // Each table must hold at least one row before its terminator.
    EXPECT_GT(n, 0);
  }
}

}  // namespace
