// Measures the rows of recognition mode 3's arbitration tables for one
// character type on training and validation characters (the training
// writings: mupa_dictbuilder --training-pack; the training fonts at other
// seeds: --test-seed), never on held-out ones. Each character is read
// through MupaExecuteOneChar in mode 3 with the dictionary's structure
// section on; where the driver arbitrates, the structural and the pattern
// answers are kept with the pattern's distance. A pair of differing answers
// gets a pattern-favouring row (low limit 32767: the pattern's answer goes
// on top) unless a smaller low limit, under which the structural answer
// stays for farther pattern answers, makes at least five more first answers
// right; a pair where keeping the structural answer is right that much more
// often gets no row. The high limit stays unset: an emptied top makes no
// first answer right. Each table holds at most the rows the type may spend
// in it (the tables' sizes are shared by the types): the pairs that came up
// most often, then those the structural recogniser's confusions and the
// pattern classifier's look-alikes make likely; a pair left out keeps the
// structural answer. Prints the rows as the tables hold them, table by
// table, and how many first answers they mend; where mode 3 still goes
// wrong that the pattern classifier reads right; and, branch by branch,
// what the digit decision by structure (final) decided, against the
// pattern classifier on the same characters: a branch less often right
// than the classifier there should decide nothing.
// Usage: arbitration_rows <folder> [dictionary name] [pack names, comma-separated] [mask]
//                         [rows none,4,8,16,32]
//        (default digits, digits_test, 1, and the type's share of each table:
//        digits 10,30,90,14,90, capitals 26,31,50,15,0; other masks no limit,
//        the pairs seen alone)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bench/classifier_eval.h"
#include "ocrlib/frame/arbitration_tables.h"
#include "ocrlib/strokes/strokes_internal.h"

namespace {

// What the recognisers of the last character left.
struct Seen {
  bool strokes = false, pattern = false, digit = false;
  CharWorkRecord structural, patternRecord;
};
Seen g_seen;
CharRecognisers g_library;

int WatchStrokes(const RecogRunBlock* run, uint32_t mask, CharWorkRecord* record) {
  const int rc = g_library.strokes(run, mask, record);
  g_seen.strokes = true;
  g_seen.structural = *record;
  return rc;
}

// How one branch of the digit decision by structure did, and how the
// pattern classifier did on the same characters.
struct BranchTally {
  int decided = 0, right = 0, patternRight = 0;
};
std::map<std::string, BranchTally> g_branches;
uint16_t g_truth = 0;

std::string DecidingBranch() {
  if (g_structureDecidingSet >= 0) return kTemplateSets[g_structureDecidingSet].name;
  char name[64];
  std::snprintf(name, sizeof name, "pattern %02d, measures alone -> %c", g_structureDecidingRow,
                static_cast<char>(g_structureDecision));
  return name;
}

int WatchDigit(const RecogRunBlock* run, uint32_t mask, CharWorkRecord* record) {
  const int rc = g_library.digit(run, mask, record);
  g_seen.digit = record->count > 0 && !record->candidates[0].empty();
  if (g_seen.digit) {
    CharWorkRecord pattern;
    ClearCharRecord(&pattern);
    g_library.pattern(run, mask, &pattern);
    BranchTally& t = g_branches[DecidingBranch()];
    ++t.decided;
    t.right += record->candidates[0].code() == g_truth;
    t.patternRight += pattern.count > 0 && pattern.candidates[0].code() == g_truth;
  }
  return rc;
}

void WatchPattern(const RecogRunBlock* run, uint32_t mask, CharWorkRecord* record) {
  g_library.pattern(run, mask, record);
  g_seen.pattern = true;
  g_seen.patternRecord = *record;
}

bool HasAnswer(const CharWorkRecord& r) { return r.count > 0 && !r.candidates[0].empty(); }

// The table key of a code (digits, capitals and katakana: the trail byte).
uint8_t KeyOf(const RecogCandidate& c) { return c.empty() ? kNoKey : c.trail; }

// One arbitrated character: the pattern's distance and which answer was right.
struct Outcome {
  int32_t distance;
  bool structuralRight, patternRight;
};
using PairKey = std::tuple<uint16_t, uint8_t, uint8_t>;  // condition, structural, pattern key

// A limit that keeps the structural answer for some or all of a pair's
// characters must make this many more first answers right than the
// pattern's answer alone: distances of other hands differ from those of the
// training fonts, and a limit a few characters better is noise there (one
// that mended 3 validation digits of 5 took the 6s of two hands it never
// saw for 5s).
constexpr int kStructuralMargin = 5;

// The low limit under which the most first answers of the pair are right,
// and how many more than keeping the structural answer. Ties go to the
// pattern's answer, the more accurate one on characters of other hands.
std::pair<int16_t, int> BestLowLimit(std::vector<Outcome> outcomes) {
  std::sort(outcomes.begin(), outcomes.end(),
            [](const Outcome& a, const Outcome& b) { return a.distance < b.distance; });
  int keepRight = 0, patternRight = 0;
  for (const Outcome& o : outcomes) {
    keepRight += o.structuralRight;
    patternRight += o.patternRight;
  }
  int best = patternRight + kStructuralMargin - 1;
  int16_t bestLow = kPatternOnTop;
  // Limit just above outcome i's distance: the pattern wins 0..i.
  int right = keepRight;
  for (size_t i = 0; i + 1 < outcomes.size(); ++i) {
    right += outcomes[i].patternRight - outcomes[i].structuralRight;
    if (outcomes[i + 1].distance == outcomes[i].distance || right <= best) continue;
    best = right;
    // Halfway to the next distance leaves room for writings of other hands.
    bestLow = static_cast<int16_t>(std::clamp<int32_t>(
        (outcomes[i].distance + 1 + outcomes[i + 1].distance) / 2, 1, kNoHighLimit));
  }
  if (keepRight > best) return {kNoLowLimit, 0};
  if (bestLow == kPatternOnTop) best = patternRight;
  return {bestLow, best - keepRight};
}

// The rows each table may spend, by source ("26,31,50,15,0" for none, 4,
// 8, 16 and 32); a table not given spends any number.
std::map<uint16_t, size_t> RowBudget(const std::string& text) {
  const uint16_t sources[] = {kCondNoStructural, 4, 8, 16, 32};
  std::map<uint16_t, size_t> budget;
  size_t at = 0;
  for (uint16_t source : sources) {
    budget[source] = SIZE_MAX;
    if (at >= text.size()) continue;
    budget[source] = std::strtoul(text.c_str() + at, nullptr, 10);
    const size_t comma = text.find(',', at);
    at = comma == std::string::npos ? text.size() : comma + 1;
  }
  return budget;
}

// Each type's share of the tables' rows.
const char* DefaultRowBudget(uint32_t mask) {
  switch (mask) {
    case kTypeDigits: return "10,30,90,14,90";
    case kTypeCapitals: return "26,31,50,15,0";
    default: return "";
  }
}

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= names.size()) {
    const size_t comma = std::min(names.find(',', start), names.size());
    if (comma > start) out.push_back(names.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf(
        "usage: arbitration_rows <folder> [dictionary] [packs] [mask] [rows none,4,8,16,32]\n");
    return 0;
  }
  const std::string folder = argv[1];
  const std::string dictName = argc > 2 ? argv[2] : "digits";
  const std::vector<std::string> packNames = SplitNames(argc > 3 ? argv[3] : "digits_test");
  const uint32_t mask = argc > 4 ? static_cast<uint32_t>(std::atol(argv[4])) : kTypeDigits;
  const std::map<uint16_t, size_t> budgets =
      RowBudget(argc > 5 ? argv[5] : DefaultRowBudget(mask));
  std::vector<PackedChar> chars;
  for (const std::string& name : packNames) {
    std::vector<PackedChar> pack;
    std::string error;
    if (ReadSamplePack(folder + "/" + name + ".pack", &pack, &error) != 0) {
      std::printf("arbitration_rows: %s\n", error.c_str());
      return 1;
    }
    chars.insert(chars.end(), pack.begin(), pack.end());
  }
  BenchLibrary lib;
  if (OpenBenchLibrary(folder + "/" + dictName + ".dic", mask, 3, &lib) != 0) {
    std::printf("arbitration_rows: cannot load %s.dic\n", dictName.c_str());
    return 1;
  }
  GetDictData(lib.dict)->header.patternOnly = 0;
  g_library = g_charRecognisers;
  g_charRecognisers.strokes = WatchStrokes;
  g_charRecognisers.pattern = WatchPattern;
  g_charRecognisers.digit = WatchDigit;
  const uint16_t pairBit = (mask & 3) == 3 ? kCondDigitsAndCapitals : 0;
  std::map<PairKey, std::vector<Outcome>> pairs;
  // Wrong structural answers of any source: (its key, the right key) -> times;
  // then the pattern's second answers under a right first one, look-alikes
  // the structural recogniser may take on other writings.
  std::map<std::pair<uint8_t, uint8_t>, int> confusions, lookAlikes;
  int arbitrated = 0, agreed = 0, right = 0, decided = 0, decidedWrong = 0;
  int structuralKeptWrong = 0, otherWrong = 0;  // arbitrated wrongly, the pattern right
  int finalStructural = 0, finalStructuralWrong = 0;  // refinement decisions, not arbitrated
  for (PackedChar& c : chars) {
    g_seen = Seen();
    g_truth = c.sjis;
    MupaImage image = {c.width, c.height,     1, static_cast<int16_t>((c.width + 7) / 8), 200,
                       1,       c.bits.data()};
    MupaCharResult result;
    if (MupaExecuteOneChar(lib.handle, lib.env, &image, &c.rect, &lib.options, &result) != 0) {
      result.candidates[0].code = kNoCandidate;
    }
    right += result.candidates[0].code == c.sjis;
    decided += g_seen.digit;
    decidedWrong += g_seen.digit && result.candidates[0].code != c.sjis;
    if (g_seen.strokes && !g_seen.pattern) {
      ++finalStructural;
      finalStructuralWrong += result.candidates[0].code != c.sjis;
    }
    if (!g_seen.strokes || !g_seen.pattern || !HasAnswer(g_seen.patternRecord)) continue;
    ++arbitrated;
    const RecogCandidate& s = g_seen.structural.candidates[0];
    const RecogCandidate& p = g_seen.patternRecord.candidates[0];
    const RecogCandidate& second = g_seen.patternRecord.candidates[1];
    if (g_seen.patternRecord.count > 1 && p.code() == c.sjis && !second.empty()) {
      ++lookAlikes[{KeyOf(second), KeyOf(p)}];
    }
    if (result.candidates[0].code != c.sjis && p.code() == c.sjis) {
      ++(result.candidates[0].code == s.code() ? structuralKeptWrong : otherWrong);
    }
    if (HasAnswer(g_seen.structural) && s.code() == p.code()) {
      ++agreed;
      continue;
    }
    // A first candidate of source 0 is the completion's guess: no answer.
    const bool sAnswer = HasAnswer(g_seen.structural) && s.source != 0;
    if (sAnswer && s.code() != c.sjis) ++confusions[{KeyOf(s), static_cast<uint8_t>(c.sjis)}];
    const uint16_t condition = (sAnswer ? s.source : kCondNoStructural) | pairBit;
    pairs[{condition, sAnswer ? KeyOf(s) : kNoKey, KeyOf(p)}].push_back(
        {p.distance1, HasAnswer(g_seen.structural) && s.code() == c.sjis, p.code() == c.sjis});
  }
  CloseBenchLibrary(&lib);
  // Last, every other pair of the characters read: a table with room for
  // them all leaves no wrong structural answer standing.
  std::set<uint8_t> keys;
  for (const PackedChar& c : chars) keys.insert(static_cast<uint8_t>(c.sjis));
  std::map<std::pair<uint8_t, uint8_t>, int> everyPair;
  for (uint8_t a : keys) {
    for (uint8_t b : keys) {
      if (a != b) everyPair[{a, b}] = 0;
    }
  }
  std::printf(
      "%zu characters read in mode 3 with today's tables, %d right; %d decided by the "
      "digit structure rules (%d wrongly), %d arbitrated, %d of them with the same first "
      "answers\n",
      chars.size(), right, decided, decidedWrong, arbitrated, agreed);
  std::printf(
      "arbitrated wrongly where the pattern's answer was right: %d kept the structural "
      "answer, %d other; %d final structural answers (%d wrong)\n",
      structuralKeptWrong, otherWrong, finalStructural, finalStructuralWrong);
  if (!g_branches.empty()) {
    std::printf("digit decision by branch: decided, right, right by the pattern classifier\n");
  }
  for (const auto& [name, t] : g_branches) {
    std::printf("  %-56s %6d %6d %6d%s\n", name.c_str(), t.decided, t.right, t.patternRight,
                t.right < t.patternRight ? "  less right than the classifier" : "");
  }
  // Table by table (by the structural answer's source): the pairs that came
  // up most often, within the budget, then in ascending order of the
  // structural key and of the pattern key.
  using Row = std::tuple<PairKey, int16_t, int, size_t>;  // key, low limit, mended, seen
  std::map<uint16_t, std::vector<Row>> tables;
  for (const auto& [key, outcomes] : pairs) {
    const auto [low, gain] = BestLowLimit(outcomes);
    if (low == kNoLowLimit) continue;
    tables[std::get<0>(key) & ~kCondDigitsAndCapitals].push_back({key, low, gain, outcomes.size()});
  }
  int mended = 0, seenLeftOut = 0;
  for (auto& [source, rows] : tables) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return std::get<3>(a) > std::get<3>(b);
    });
    const size_t budget = budgets.at(source);
    for (size_t i = budget; i < rows.size(); ++i) seenLeftOut += std::get<3>(rows[i]);
    if (rows.size() > budget) rows.resize(budget);
    // Room left in a table of limited size: the pairs this source never
    // showed that are likeliest on other writings, pattern-favouring: first
    // the structural recogniser's confusions (its wrong answer against a
    // right pattern answer) under any source, then the pattern classifier's
    // look-alikes.
    if (source != kCondNoStructural && budget != SIZE_MAX) {
      const uint16_t condition = rows.empty() ? source : std::get<0>(std::get<0>(rows[0]));
      for (const auto* ranking : {&confusions, &lookAlikes, &everyPair}) {
        std::vector<std::pair<int, std::pair<uint8_t, uint8_t>>> likely;
        for (const auto& [pair, n] : *ranking) likely.push_back({n, pair});
        std::stable_sort(likely.begin(), likely.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [n, pair] : likely) {
          if (rows.size() >= budget) break;
          const PairKey key{condition, pair.first, pair.second};
          const bool held = std::any_of(rows.begin(), rows.end(),
                                        [&](const Row& r) { return std::get<0>(r) == key; });
          if (!held && pairs.count(key) == 0 && pair.first != pair.second) {
            rows.push_back({key, kPatternOnTop, 0, 0});
          }
        }
      }
    }
    std::sort(rows.begin(), rows.end());
    std::printf("// source %s: %zu rows\n",
                source == kCondNoStructural ? "none" : std::to_string(source).c_str(), rows.size());
    for (const auto& [key, low, gain, seen] : rows) {
      const uint8_t sKey = std::get<1>(key), pKey = std::get<2>(key);
      char sText[8], lowText[8];
      std::snprintf(sText, sizeof sText, "0x%02X", sKey);
      std::snprintf(lowText, sizeof lowText, "%d", low);
      std::printf("    {%s, %s, 0x%02X, %s, kNoHighLimit},  // %d mended of %zu\n",
                  source == kCondNoStructural ? "kCondNoStructural"
                                              : std::to_string(source).c_str(),
                  sKey == kNoKey ? "kNoKey" : sText, pKey,
                  low == kPatternOnTop ? "kPatternOnTop" : lowText, gain, seen);
      mended += gain;
    }
  }
  std::printf(
      "first answers the rows make right: %d of %zu characters; pairs over the budget came "
      "up %d times\n",
      mended, chars.size(), seenLeftOut);
  return 0;
}
