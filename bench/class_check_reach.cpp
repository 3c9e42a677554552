// The structural stage and the class checks on the builder's characters.
// Held-out characters (other fonts and seeds than training, MNIST's
// held-out digits: mupa_dictbuilder --test-samples) are read one by one
// through MupaExecuteOneChar in recognition modes 1, 2 and 3 with the
// dictionary's structure section on, and with the dictionary served
// pattern-only, top-1 against the targets, with the characters mode 3
// reads otherwise than the pattern classifier alone. Validation characters (the
// training fonts at other seeds: mupa_dictbuilder --test-seed) are read in
// mode 2 with every class check watched: per type, how many of the table's
// routines the writings reached (the rest named, with why none reached
// them), and per row what its checks confirmed and rejected, right answers
// and confusions apart.
// Usage: class_check_reach <held-out folder> [validation folder]
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/classifier_eval.h"
#include "ocrlib/checks/checks_internal.h"

namespace {

struct TypeSet {
  const char* dict;
  const char* pack;
  uint32_t mask;
  const char* type;  // of the class-check rows
  double target;     // top-1 percent on held-out characters
};
constexpr TypeSet kSets[] = {
    {"digits", "digits_test", kTypeDigits, "digits", 99.9},
    {"digits", "digits_mnist_test", kTypeDigits, "digits", 99.0},
    {"capitals", "capitals_test", kTypeCapitals, "capitals", 99.9},
    {"katakana", "katakana_test", kTypeKatakana, "katakana", 99.5},
};
constexpr const char* kTypes[] = {"digits", "capitals", "katakana", "signs"};

// The character type a row checks: "4a", "@4" digits; "Ba", "@Ba" capitals;
// "KA", "@_A" katakana; "-", "@-a" signs.
const char* RowType(const char* name) {
  const char* n = name[0] == '@' && name[1] != 0 ? name + 1 : name;
  if (n[0] >= '0' && n[0] <= '9') return "digits";
  if (n[0] == '-') return "signs";
  if (n[0] == '_' || (n[1] >= 'A' && n[1] <= 'Z')) return "katakana";
  return "capitals";
}

// What one row's checks did with the candidates they took.
struct RowTally {
  int reached = 0, keptRight = 0, keptWrong = 0, rejectedRight = 0, rejectedWrong = 0;
  int byDistance = 0;
  std::map<std::pair<uint16_t, uint16_t>, int> confirmed, rejected;  // (truth, answer)
};

std::vector<RowTally> g_rows(kClassCheckRows);
uint16_t g_truth = 0;  // code of the character being read

void WatchCheck(int row, uint16_t before, uint16_t after, bool byDistance) {
  RowTally& t = g_rows[row];
  const uint16_t answer = ClassCodeToSjis(before);
  const bool right = answer == g_truth;
  ++t.reached;
  t.byDistance += byDistance;
  if (after != 0) {
    ++(right ? t.keptRight : t.keptWrong);
    if (!right) ++t.confirmed[{g_truth, answer}];
  } else {
    ++(right ? t.rejectedRight : t.rejectedWrong);
    if (!right) ++t.rejected[{g_truth, answer}];
  }
}

std::string Pairs(const std::map<std::pair<uint16_t, uint16_t>, int>& pairs) {
  std::string text;
  for (const auto& [pair, n] : pairs) {
    text += (text.empty() ? "" : ", ") + Utf8Of(pair.first) + " as " + Utf8Of(pair.second) + " " +
            std::to_string(n);
  }
  return text.empty() ? "-" : text;
}

uint16_t ReadFirst(const BenchLibrary& lib, PackedChar& c) {
  MupaImage image = {c.width, c.height,     1, static_cast<int16_t>((c.width + 7) / 8), 200,
                     1,       c.bits.data()};
  MupaCharResult result;
  if (MupaExecuteOneChar(lib.handle, lib.env, &image, &c.rect, &lib.options, &result) != 0) {
    return 0xFFFF;
  }
  return result.candidates[0].code;
}

// Top-1 of the characters, each one's first answer kept in *answers when
// given.
double Top1(const BenchLibrary& lib, std::vector<PackedChar>& chars,
            std::vector<uint16_t>* answers = nullptr) {
  int right = 0;
  if (answers != nullptr) answers->clear();
  for (PackedChar& c : chars) {
    g_truth = c.sjis;
    const uint16_t first = ReadFirst(lib, c);
    right += first == c.sjis;
    if (answers != nullptr) answers->push_back(first);
  }
  return chars.empty() ? 0 : 100.0 * right / chars.size();
}

// Characters the pattern classifier alone reads right and mode 3 wrong
// (harm) and the other way round (gain), with the misreads behind them.
void PrintHarmAndGain(const std::vector<PackedChar>& chars, const std::vector<uint16_t>& pattern,
                      const std::vector<uint16_t>& mode3) {
  std::map<std::pair<uint16_t, uint16_t>, int> harm, gain;
  int harmed = 0, gained = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const uint16_t truth = chars[i].sjis;
    if (pattern[i] == truth && mode3[i] != truth) ++harm[{truth, mode3[i]}], ++harmed;
    if (pattern[i] != truth && mode3[i] == truth) ++gain[{truth, pattern[i]}], ++gained;
  }
  std::printf(
      "  mode 3 against pattern-only: %d harmed (mode 3 reads %s), %d mended (pattern-only "
      "reads %s)\n",
      harmed, Pairs(harm).c_str(), gained, Pairs(gain).c_str());
}

int ReadPack(const std::string& path, std::vector<PackedChar>* chars) {
  std::string error;
  if (ReadSamplePack(path, chars, &error) != 0) {
    std::printf("  %s\n", error.c_str());
    return -1;
  }
  return 0;
}

void PrintTop1(const char* what, double top1, double target) {
  std::printf("  %-34s top-1 %6.2f %% (target %.1f %%, ratio %.4f)%s\n", what, top1, target,
              top1 / target, top1 >= target ? "" : "  below target");
}

// Top-1 of the held-out pack with the structure section on, in modes 1-3,
// and served pattern-only, and what mode 3 harms and mends against the
// pattern classifier alone.
void MeasureHeldOut(const std::string& folder, const TypeSet& set) {
  std::vector<PackedChar> chars;
  std::printf("%s (character types %u):\n", set.pack, set.mask);
  if (ReadPack(folder + "/" + set.pack + ".pack", &chars) != 0) return;
  BenchLibrary lib;
  const std::string path = folder + "/" + set.dict + ".dic";
  if (OpenBenchLibrary(path, set.mask, 2, &lib) != 0) {
    std::printf("  cannot load %s\n", path.c_str());
    return;
  }
  DictBlock* dict = GetDictData(lib.dict);
  const uint8_t shipped = dict->header.patternOnly;
  dict->header.patternOnly = 1;
  std::vector<uint16_t> pattern, answers;
  PrintTop1("pattern-only (every mode)", Top1(lib, chars, &pattern), set.target);
  if (FindStrokeModelSet(dict, set.mask) == nullptr) {
    std::printf("  no stroke models of this type: the structural stage has nothing to read\n");
  } else {
    dict->header.patternOnly = 0;
    for (int mode = 1; mode <= 3; ++mode) {
      lib.options.mode = static_cast<uint8_t>(mode);
      char what[64];
      std::snprintf(what, sizeof what, "structural stage on, mode %d", mode);
      PrintTop1(what, Top1(lib, chars, &answers), set.target);
    }
    PrintHarmAndGain(chars, pattern, answers);
  }
  std::printf("  the dictionary file is %s\n", shipped ? "pattern-only" : "structural");
  CloseBenchLibrary(&lib);
}

// The models of a type's stroke model set bound to each row.
std::map<int, int> ModelsByRow(const DictBlock* dict, uint32_t mask) {
  std::map<int, int> byRow;
  const StrokeModelSet* set = FindStrokeModelSet(dict, mask);
  for (int m = 0; set != nullptr && m < set->modelCount; ++m) ++byRow[set->models[m].classIndex];
  return byRow;
}

// Mode 2 over the validation packs with the checks watched, then per type
// the rows reached and the routines none reached.
void MeasureReach(const std::string& folder) {
  std::map<std::string, std::map<int, int>> modelsByType;
  g_classCheckObserver = WatchCheck;
  for (const TypeSet& set : kSets) {
    std::vector<PackedChar> chars;
    const std::string pack = folder + "/" + set.pack + ".pack";
    if (ReadPack(pack, &chars) != 0) continue;
    BenchLibrary lib;
    if (OpenBenchLibrary(folder + "/" + set.dict + ".dic", set.mask, 2, &lib) != 0) continue;
    DictBlock* dict = GetDictData(lib.dict);
    dict->header.patternOnly = 0;
    for (const auto& [row, n] : ModelsByRow(dict, set.mask)) modelsByType[set.type][row] += n;
    std::printf("validation %s: %zu characters, mode 2\n", set.pack, chars.size());
    Top1(lib, chars);
    CloseBenchLibrary(&lib);
  }
  g_classCheckObserver = nullptr;
  for (const char* type : kTypes) {
    int routines = 0, reached = 0;
    std::string unreached;
    for (int r = 0; r < kClassCheckRows; ++r) {
      const CharCheckRule& rule = g_classCheckTable[r];
      if (std::string(RowType(rule.name)) != type || rule.routine == nullptr) continue;
      ++routines;
      if (g_rows[r].reached > 0) {
        ++reached;
        continue;
      }
      const int models = modelsByType[type].count(r) ? modelsByType[type][r] : 0;
      unreached +=
          std::string(" ") + rule.name + (models > 0 ? "(" + std::to_string(models) + ")" : "");
    }
    std::printf("%s: class-check routines reached %d of %d\n", type, reached, routines);
    if (!unreached.empty()) {
      std::printf(
          "  not reached (in brackets: models named so that no validation writing "
          "matched; the others: no model of the validation dictionaries is named "
          "so):%s\n",
          unreached.c_str());
    }
    for (int r = 0; r < kClassCheckRows; ++r) {
      const RowTally& t = g_rows[r];
      if (t.reached == 0 || std::string(RowType(g_classCheckTable[r].name)) != type) continue;
      std::printf(
          "  %-4s reached %5d  kept %d right, %d wrong  rejected %d wrong, %d right (%d by "
          "distance)\n       confusions rejected: %s\n       confusions confirmed: %s\n",
          g_classCheckTable[r].name, t.reached, t.keptRight, t.keptWrong, t.rejectedWrong,
          t.rejectedRight, t.byDistance, Pairs(t.rejected).c_str(), Pairs(t.confirmed).c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: class_check_reach <held-out folder> [validation folder]\n");
    return 0;
  }
  // A folder of one type's samples (a hand left out of training) measures that type alone.
  for (const TypeSet& set : kSets) {
    if (std::filesystem::exists(std::string(argv[1]) + "/" + set.pack + ".pack")) {
      MeasureHeldOut(argv[1], set);
    }
  }
  if (argc > 2) MeasureReach(argv[2]);
  return 0;
}
