// The dictionaries the build trains and writes beside the library: each
// loads by its file name from the program folder (where the tests start),
// offers its character type, and reads the pen kit's digits, drawn by
// another hand than any the builder learnt from. Every one is pattern-only:
// the one-character, field and line drivers read digits through the pattern
// classifier alone, alike in every recognition mode. The digit dictionary
// still carries its stroke models, named after the class-check rows, for
// the line driver's digit boxes; with the header's pattern-only byte
// cleared, as the builder writes it with --structural 1, they read single
// digits too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "ocrlib/frame/frame_internal.h"
#include "tests/ocrlib/frame/mupa_test_support.h"
#include "tests/ocrlib/kit/digit_kit.h"

namespace {

// The tests share one handle, and each dictionary file is loaded into it
// once, by the first test that asks for it: loading one of some 30 MB under
// the sanitizers takes most of a test's time, and no test changes what a
// loaded dictionary holds.
class ShippedDictsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ResetMupaLibrary();
    handle_ = MupaBegin();
  }
  static void TearDownTestSuite() {
    ResetMupaLibrary();
    loaded_.clear();
  }
  void SetUp() override { ASSERT_GE(handle_, 0); }
  // The dictionary file's id in the shared handle; -1 when it does not load.
  static int16_t DictId(const std::string& path) {
    const auto found = loaded_.find(path);
    if (found != loaded_.end()) return found->second;
    const int16_t id = MupaLoadPatternDict(handle_, path.c_str()) == 0
                           ? MupaGetDictHandle(handle_, path.c_str())
                           : int16_t{-1};
    loaded_[path] = id;
    return id;
  }
  static const DictBlock* Load(const std::string& path) {
    const int16_t id = DictId(path);
    return id < 0 ? nullptr : GetDictData(id);
  }
  // Top-1 of the pattern classifier alone on the samples.
  static int Classify(const DictBlock* dict, std::vector<penkit::DigitSample>& samples) {
    int right = 0;
    for (penkit::DigitSample& s : samples) {
      const MupaImage d = s.image.Descriptor();
      const RunImage image{d.width, d.height, 1, d.bytesPerLine, 200, d.bits};
      const CharWorkRecord r = ClassifyWith(dict, image, s.image.InkRect(), kTypeDigits);
      right += r.count > 0 && r.candidates[0].code() == 0x824F + s.digit;
    }
    return right;
  }
  static int16_t handle_;
  static std::map<std::string, int16_t> loaded_;
};
int16_t ShippedDictsTest::handle_ = -1;
std::map<std::string, int16_t> ShippedDictsTest::loaded_;

TEST_F(ShippedDictsTest, EachLoadsAndOffersItsType) {
  struct Case {
    const char* name;
    uint32_t types;
  };
  for (const Case& c : {Case{"digits.dic", kTypeDigits}, Case{"capitals.dic", kTypeCapitals},
                        Case{"katakana.dic", kTypeKatakana}}) {
    SCOPED_TRACE(c.name);
    const DictBlock* dict = Load(c.name);
    ASSERT_NE(dict, nullptr) << "the build writes it beside the library";
    EXPECT_EQ(dict->header.offeredTypes, c.types);
    ASSERT_NE(dict->patterns, nullptr);
  }
}

TEST_F(ShippedDictsTest, EachIsPatternOnlyAndTheDigitsCarryNamedModelsOfEveryDigit) {
  const DictBlock* digits = Load("digits.dic");
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->header.patternOnly, 1) << "single digits go to the pattern classifier alone";
  const StrokeModelSet* set = FindStrokeModelSet(digits, kTypeDigits);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->family2Count, 0) << "the thinned family alone";
  ASSERT_LE(set->family1Count, kMaxSelectedModels);
  std::set<char> classes;
  int named = 0;
  for (int m = 0; m < set->family1Count; ++m) {
    classes.insert(set->family1[m].name[0]);
    named += set->family1[m].classIndex >= 0;
  }
  EXPECT_EQ(classes, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_GE(named * 2, set->family1Count) << "most models are bound to a class-check row";
  for (const char* other : {"capitals.dic", "katakana.dic"}) {
    const DictBlock* dict = Load(other);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->strokeModels, nullptr) << other;
    EXPECT_EQ(dict->header.patternOnly, 1) << other;
  }
}

// The pen kit's digits side by side on a line, 10 pixels apart, and the
// ink box of each.
struct DigitLine {
  penkit::BitImage image{1, 1};
  std::vector<MupaRect> boxes;
  std::vector<uint16_t> codes;
};

DigitLine LineOf(std::vector<penkit::DigitSample>& samples) {
  constexpr int kGap = 10, kMargin = 4;
  int width = kMargin, height = 0;
  for (penkit::DigitSample& s : samples) {
    width += s.image.width() + kGap;
    height = std::max(height, s.image.height());
  }
  DigitLine line;
  line.image = penkit::BitImage(width, height + 2 * kMargin);
  int left = kMargin;
  for (penkit::DigitSample& s : samples) {
    const MupaRect ink = s.image.InkRect();
    for (int y = ink.top; y <= ink.bottom; ++y) {
      for (int x = ink.left; x <= ink.right; ++x) {
        if (s.image.Get(x, y)) line.image.Set(left + x - ink.left, kMargin + y);
      }
    }
    line.boxes.push_back({static_cast<int16_t>(left), static_cast<int16_t>(kMargin + ink.top),
                          static_cast<int16_t>(left + ink.right - ink.left),
                          static_cast<int16_t>(kMargin + ink.bottom)});
    line.codes.push_back(static_cast<uint16_t>(0x824F + s.digit));
    left += ink.right - ink.left + 1 + kGap;
  }
  return line;
}

enum class Driver { kOneChar, kField, kLine };

// An environment reading digits with the loaded dictionary `dict`.
int16_t OpenDigitEnvironment(int16_t handle, int16_t dict) {
  EXPECT_GE(dict, 0);
  const int16_t env = MupaOpenExecEnv(handle, 3);
  EXPECT_EQ(MupaRegisterPatternDict(handle, env, dict), 0);
  EXPECT_NE(MupaSetCharType(handle, dict, kTypeDigits), -9);
  return env;
}

// The line read by one driver in environment `env` in `mode`: one result a
// character (the line driver's end record left out).
std::vector<MupaCharResult> ReadLine(int16_t handle, int16_t env, Driver driver, int mode,
                                     DigitLine& line) {
  MupaRecogOptions options = {};
  options.marker[0] = options.marker[1] = 1;
  options.mode = static_cast<uint8_t>(mode);
  MupaImage image = line.image.Descriptor();
  std::vector<MupaCharResult> results(line.boxes.size() + 1);
  const int16_t capacity = static_cast<int16_t>(results.size());
  int16_t count = 0;
  switch (driver) {
    case Driver::kOneChar:
      for (size_t i = 0; i < line.boxes.size(); ++i) {
        EXPECT_EQ(MupaExecuteOneChar(handle, env, &image, &line.boxes[i], &options, &results[i]),
                  0);
      }
      count = capacity;
      break;
    case Driver::kField:
      EXPECT_EQ(MupaExecuteFieldChar(handle, env, &image, line.boxes.data(),
                                     static_cast<uint16_t>(line.boxes.size()), &options,
                                     results.data(), capacity, &count),
                0);
      break;
    case Driver::kLine: {
      const MupaRect whole = line.image.Rect();
      uint16_t status = 0;
      count = MupaExecuteOneLine(handle, env, &image, &whole, &options, results.data(), capacity,
                                 0, &status);
      break;
    }
  }
  results.resize(std::max(0, count - 1));
  return results;
}

// The first answer and the candidates the structural stage completes it
// with: the digit's row of look-alikes, and the reliability of its class as
// the confidence.
struct Completion {
  std::vector<uint16_t> codes;
  uint8_t confidence = 0;
};
Completion CompletionOf(uint16_t code) {
  CharWorkRecord work;
  ClearCharRecord(&work);
  work.candidates[0].lead = static_cast<uint8_t>(code >> 8);
  work.candidates[0].trail = static_cast<uint8_t>(code);
  work.count = 1;
  CompleteCandidates(nullptr, nullptr, kTypeDigits, &work);
  Completion c;
  for (int k = 0; k < std::min<int>(work.count, 10); ++k) {
    c.codes.push_back(work.candidates[k].code());
  }
  c.confidence = work.confidence;
  return c;
}

bool ListedAsCompleted(const MupaCharResult& r) {
  const Completion c = CompletionOf(r.candidates[0].code);
  for (size_t k = 0; k < c.codes.size(); ++k) {
    if (r.candidates[k].code != c.codes[k]) return false;
  }
  return !c.codes.empty() && r.confidence == c.confidence;
}

// Each driver reads the pen kit's digits with the shipped dictionary as the
// pattern classifier reads them: the same records in every mode, none of
// them the structural stage's (the digit followed by its row of
// look-alikes, at its class's reliability), no code listed twice, and nine
// in ten digits right. The same file with the header's pattern-only byte
// cleared reads them through its stroke models: in mode 2 the structural
// answer is the record, and in mode 3 the answers, merged with the pattern
// classifier's, differ from the classifier's alone.
TEST_F(ShippedDictsTest, EachDriverReadsDigitsWithThePatternClassifierInEveryMode) {
  std::ifstream in("digits.dic", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 10u);
  bytes[9] = 0;  // the header's pattern-only byte
  TempFolder folder;
  const std::string structural = folder.Write("structural.dic", bytes);
  std::vector<penkit::DigitSample> samples = penkit::DigitSamples(779, 3);
  std::vector<DigitLine> lines;
  for (size_t first = 0; first < samples.size(); first += 10) {
    std::vector<penkit::DigitSample> part(samples.begin() + first,
                                          samples.begin() + std::min(first + 10, samples.size()));
    lines.push_back(LineOf(part));
  }
  const int16_t shipped = OpenDigitEnvironment(handle_, DictId("digits.dic"));
  const int16_t structuralEnv = OpenDigitEnvironment(handle_, DictId(structural));
  for (const Driver driver : {Driver::kOneChar, Driver::kField, Driver::kLine}) {
    SCOPED_TRACE(static_cast<int>(driver));
    int total = 0, marked = 0, markedShipped = 0, differing = 0, right = 0, byMode = 0;
    for (DigitLine& line : lines) {
      const auto pattern = ReadLine(handle_, shipped, driver, 3, line);
      for (const int mode : {1, 2}) {
        const auto other = ReadLine(handle_, shipped, driver, mode, line);
        ASSERT_EQ(other.size(), pattern.size());
        for (size_t i = 0; i < pattern.size(); ++i) {
          byMode += std::memcmp(&other[i], &pattern[i], sizeof pattern[i]) != 0;
        }
      }
      const auto structuralMode2 = ReadLine(handle_, structuralEnv, driver, 2, line);
      const auto merged = ReadLine(handle_, structuralEnv, driver, 3, line);
      ASSERT_EQ(merged.size(), pattern.size());
      for (size_t i = 0; i < structuralMode2.size(); ++i) {
        marked += ListedAsCompleted(structuralMode2[i]);
      }
      for (size_t i = 0; i < pattern.size(); ++i) {
        ++total;
        markedShipped += ListedAsCompleted(pattern[i]);
        std::set<uint16_t> listed;
        for (const auto& candidate : pattern[i].candidates) {
          if (candidate.code == 0xFFFF || candidate.code == 0) continue;
          EXPECT_TRUE(listed.insert(candidate.code).second) << "a code listed twice";
        }
        differing += std::memcmp(&merged[i], &pattern[i], sizeof merged[i]) != 0;
        if (pattern.size() == line.codes.size()) {
          right += pattern[i].candidates[0].code == line.codes[i];
        }
      }
    }
    EXPECT_EQ(byMode, 0) << "records read otherwise in mode 1 or 2 than in mode 3";
    EXPECT_EQ(markedShipped, 0);
    EXPECT_GE(right * 10, total * 9) << right << " of " << total;
    EXPECT_GE(marked * 2, total) << marked << " of " << total << " read by the structural stage";
    EXPECT_GT(differing, 0) << "the structure section on reads as the pattern classifier alone";
  }
}

TEST_F(ShippedDictsTest, DigitsReadThePenKitsDigits) {
  const DictBlock* dict = Load("digits.dic");
  ASSERT_NE(dict, nullptr);
  std::vector<penkit::DigitSample> samples = penkit::DigitSamples(777, 20);
  const int right = Classify(dict, samples);
  EXPECT_GE(right * 100, 90 * static_cast<int>(samples.size()))
      << right << " of " << samples.size();
}

}  // namespace
