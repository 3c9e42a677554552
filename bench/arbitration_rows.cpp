// Measures the rows of recognition mode 3's arbitration tables for one
// character type on validation characters (the training fonts at other
// seeds: mupa_dictbuilder --test-seed), never on held-out ones. Each
// character is read through MupaExecuteOneChar in mode 3 with the
// dictionary's structure section on; where the driver arbitrates, the
// structural and the pattern answers are kept with the pattern's distance.
// For every pair of differing answers the row's low limit is the one under
// which the most first answers come out right (a pattern answer closer than
// it goes on top, the structural answer stays otherwise; 32767 when the
// pattern answer is best however far); a pair whose best
// limit makes no first answer right that keeping the structural answer
// leaves wrong gets no row. The high limit stays unset: an emptied top
// makes no first answer right. Prints the rows as the tables hold them,
// table by table, and how many first answers they mend. Given the rows a
// table may spend on the type (none, sources 4, 8, 16 and 32: the tables'
// sizes are shared by the types), a table keeps the rows that mend the
// most first answers.
// Usage: arbitration_rows <validation folder> [dictionary name] [pack name] [mask]
//                         [rows none,4,8,16,32]
//        (default digits, digits_test, 1, no limit)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/classifier_eval.h"
#include "ocrlib/frame/arbitration_tables.h"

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

int WatchDigit(const RecogRunBlock* run, uint32_t mask, CharWorkRecord* record) {
  const int rc = g_library.digit(run, mask, record);
  g_seen.digit = record->count > 0 && !record->candidates[0].empty();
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

// The low limit under which the most first answers of the pair are right,
// and how many more than keeping the structural answer.
std::pair<int16_t, int> BestLowLimit(std::vector<Outcome> outcomes) {
  std::sort(outcomes.begin(), outcomes.end(),
            [](const Outcome& a, const Outcome& b) { return a.distance < b.distance; });
  int keepRight = 0;
  for (const Outcome& o : outcomes) keepRight += o.structuralRight;
  // Limit just above outcome i's distance: the pattern wins 0..i.
  int best = keepRight, right = keepRight;
  int16_t bestLow = kNoLowLimit;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    right += outcomes[i].patternRight - outcomes[i].structuralRight;
    const bool sameNext =
        i + 1 < outcomes.size() && outcomes[i + 1].distance == outcomes[i].distance;
    if (sameNext || right <= best) continue;
    best = right;
    // Halfway to the next distance leaves room for writings of other hands;
    // past the farthest one nothing speaks for the structural answer, so
    // the pattern's answer goes on top however far (a pattern-favouring row).
    bestLow =
        i + 1 == outcomes.size()
            ? kNoHighLimit
            : static_cast<int16_t>(std::clamp<int32_t>(
                  (outcomes[i].distance + 1 + outcomes[i + 1].distance) / 2, 1, kNoHighLimit));
  }
  return {bestLow, best - keepRight};
}

// The rows each table may spend, by source ("26,31,70,15,45"); a table not
// given spends any number.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: arbitration_rows <validation folder> [dictionary] [pack] [mask]\n");
    return 0;
  }
  const std::string folder = argv[1];
  const std::string dictName = argc > 2 ? argv[2] : "digits";
  const std::string packName = argc > 3 ? argv[3] : "digits_test";
  const uint32_t mask = argc > 4 ? static_cast<uint32_t>(std::atol(argv[4])) : kTypeDigits;
  const std::map<uint16_t, size_t> budget = argc > 5 ? RowBudget(argv[5]) : RowBudget("");
  std::vector<PackedChar> chars;
  std::string error;
  if (ReadSamplePack(folder + "/" + packName + ".pack", &chars, &error) != 0) {
    std::printf("arbitration_rows: %s\n", error.c_str());
    return 1;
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
  int arbitrated = 0, agreed = 0, right = 0, decided = 0, decidedWrong = 0;
  for (PackedChar& c : chars) {
    g_seen = Seen();
    MupaImage image = {c.width, c.height,     1, static_cast<int16_t>((c.width + 7) / 8), 200,
                       1,       c.bits.data()};
    MupaCharResult result;
    if (MupaExecuteOneChar(lib.handle, lib.env, &image, &c.rect, &lib.options, &result) != 0) {
      result.candidates[0].code = kNoCandidate;
    }
    right += result.candidates[0].code == c.sjis;
    decided += g_seen.digit;
    decidedWrong += g_seen.digit && result.candidates[0].code != c.sjis;
    if (!g_seen.strokes || !g_seen.pattern || !HasAnswer(g_seen.patternRecord)) continue;
    ++arbitrated;
    const RecogCandidate& s = g_seen.structural.candidates[0];
    const RecogCandidate& p = g_seen.patternRecord.candidates[0];
    if (HasAnswer(g_seen.structural) && s.code() == p.code()) {
      ++agreed;
      continue;
    }
    // A first candidate of source 0 is the completion's guess: no answer.
    const bool sAnswer = HasAnswer(g_seen.structural) && s.source != 0;
    const uint16_t condition = (sAnswer ? s.source : kCondNoStructural) | pairBit;
    pairs[{condition, sAnswer ? KeyOf(s) : kNoKey, KeyOf(p)}].push_back(
        {p.distance1, HasAnswer(g_seen.structural) && s.code() == c.sjis, p.code() == c.sjis});
  }
  CloseBenchLibrary(&lib);
  std::printf(
      "%zu characters read in mode 3 with today's tables, %d right; %d decided by the "
      "digit structure rules (%d wrongly), %d arbitrated, %d of them with the same first "
      "answers\n",
      chars.size(), right, decided, decidedWrong, arbitrated, agreed);
  // Table by table (by the structural answer's source), rows in ascending
  // order of the structural key, then of the pattern key.
  std::map<uint16_t, std::vector<std::tuple<PairKey, int16_t, int, size_t>>> tables;
  for (const auto& [key, outcomes] : pairs) {
    const auto [low, gain] = BestLowLimit(outcomes);
    if (gain <= 0) continue;
    tables[std::get<0>(key) & ~kCondDigitsAndCapitals].push_back({key, low, gain, outcomes.size()});
  }
  int mended = 0;
  for (auto& [source, rows] : tables) {
    // Over its budget a table keeps the rows that mend the most, in key order.
    const size_t kept = std::min(rows.size(), budget.at(source));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return std::get<2>(a) > std::get<2>(b); });
    rows.resize(kept);
    std::sort(rows.begin(), rows.end());
    std::printf("// source %s: %zu rows\n",
                source == kCondNoStructural ? "none" : std::to_string(source).c_str(), rows.size());
    for (const auto& [key, low, gain, seen] : rows) {
      const auto [condition, sKey, pKey] = key;
      std::printf("    {0x%04X, 0x%02X, 0x%02X, %d, kNoHighLimit},  // %d mended of %zu\n",
                  condition, sKey, pKey, low, gain, seen);
      mended += gain;
    }
  }
  std::printf("first answers the rows make right: %d of %zu validation characters\n", mended,
              chars.size());
  return 0;
}
