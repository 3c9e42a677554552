// The pattern classifier on small hand-set dictionaries whose answers are
// known: quantisation, selection by type and signature, the coarse and fine
// pruning, re-ranking against rivals, the candidate list, its order by the
// nearest exemplars and its confidence.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "ocrlib/frame/frame_internal.h"
#include "tests/ocrlib/frame/mupa_test_support.h"
#include "tests/ocrlib/kit/pen_kit.h"

namespace {

RunImage PageOf(penkit::BitImage& image) {
  const MupaImage d = image.Descriptor();
  return RunImage{d.width, d.height, 1, d.bytesPerLine, 200, d.bits};
}

// A class whose coarse distance to an all-zero feature vector is `coarse`
// (lower bounds summing to it over the table |row - column|) and whose fine
// distance adds `fine` the same way.
PatternClassRecord ClassAt(int coarse, int fine, uint32_t types = kTypeDigits) {
  PatternClassRecord c = MakeDigitPatternDict().patterns.classes[0];
  c.typeBits = types;
  for (int k = 0; k < kSixBitFeatures && coarse > 0; ++k) {
    c.lower6[k] = static_cast<uint8_t>(std::min(coarse, 63));
    coarse -= c.lower6[k];
  }
  for (int j = 0; j < kEightBitFeatures && fine > 0; ++j) {
    c.lower8[j] = static_cast<uint8_t>(std::min(fine, 255));
    fine -= c.lower8[j];
  }
  return c;
}

// The digit sample's tables with the given classes, one member each (the
// digit 0 + its index), all examined for every character.
DictFileSpec DictOf(const std::vector<PatternClassRecord>& classes) {
  DictFileSpec spec = MakeDigitPatternDict();
  PatternSectionFile& p = spec.patterns;
  p.classes = classes;
  p.members.clear();
  p.items.assign(classes.size(), PatternItem{});
  for (size_t i = 0; i < classes.size(); ++i) {
    p.members.push_back({classes[i].typeBits, 0x82, static_cast<uint8_t>(0x4F + i), 1, nullptr});
  }
  p.tailClassCount = static_cast<int16_t>(classes.size());
  // Penalties only outside a bound: T[r][c] = r - c above the diagonal.
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) p.boundDistanceTable[r * 64 + c] = static_cast<uint8_t>(r > c ? r - c : 0);
  }
  for (int r = 0; r < 256; ++r) {
    for (int c = 0; c < 256; ++c) p.fineBoundDistanceTable[r * 256 + c] = static_cast<uint8_t>(r > c ? r - c : 0);
  }
  return spec;
}

class PatternClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMupaLibrary(); }
  void TearDown() override { ResetMupaLibrary(); }

  const PatternImage& Load(const DictFileSpec& spec) {
    dict_ = LoadTestDict(folder_, "p" + std::to_string(++files_) + ".dic", spec);
    EXPECT_NE(dict_, nullptr);
    return *dict_->patterns;
  }
  // The scratch list after coarse distances of classes 0..n-1.
  std::vector<std::pair<uint32_t, uint16_t>> Coarse(const PatternImage& s, int n) {
    for (int i = 0; i < n; ++i) s.scratch[i] = {0, static_cast<uint16_t>(i)};
    const int kept = CoarsePatternDistance(s, PatternFeatureVector{}, n);
    std::vector<std::pair<uint32_t, uint16_t>> out;
    for (int i = 0; i < kept; ++i) out.push_back({s.scratch[i].distance, s.scratch[i].classNumber});
    return out;
  }

  TempFolder folder_;
  const DictBlock* dict_ = nullptr;
  int files_ = 0;
};

TEST(PatternFeatures, AValueEqualToAThresholdQuantisesBelowIt) {
  const uint16_t thresholds[3] = {10, 20, 30};
  const std::pair<uint16_t, int> cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {30, 2}, {31, 3},
                                            {65535, 3}};
  for (const auto& [value, level] : cases) {
    EXPECT_EQ(QuantizeValue(value, thresholds, 4), level) << value;
  }
}

TEST_F(PatternClassifierTest, SelectsByTypeAndSignature) {
  std::vector<PatternClassRecord> classes = {ClassAt(0, 0), ClassAt(0, 0, kTypeCapitals),
                                             ClassAt(0, 0), ClassAt(0, 0)};
  for (int j = 0; j < 4; ++j) classes[2].signatureMasks[j] = 0x0001;  // 4 words conflict
  for (int j = 0; j < 3; ++j) classes[3].signatureMasks[j] = 0x0001;  // 3 conflict
  DictFileSpec spec = DictOf(classes);
  spec.patterns.tailClassCount = 0;
  spec.patterns.groupWords[5] = 4u << 16;  // group 5: classes 0..3
  const PatternImage& s = Load(spec);
  const uint16_t signature[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(SelectPatternClasses(s, kTypeDigits, 5, signature), 2);
  EXPECT_EQ(s.scratch[0].classNumber, 0);
  EXPECT_EQ(s.scratch[1].classNumber, 3);
  EXPECT_EQ(SelectPatternClasses(s, kTypeDigits, 6, signature), 0);  // empty range, no tail
}

TEST_F(PatternClassifierTest, CoarseDistancesKeepThoseWithinTwoAndAHalfTimesTheBest) {
  // 100, 90, 240: the limit falls to 225 with 90, so 240 goes.
  EXPECT_EQ(Coarse(Load(DictOf({ClassAt(100, 0), ClassAt(90, 0), ClassAt(240, 0)})), 3),
            (std::vector<std::pair<uint32_t, uint16_t>>{{90, 1}, {100, 0}}));
  // 100, 260, 240: 260 is over the first limit of 250, 240 stays.
  EXPECT_EQ(Coarse(Load(DictOf({ClassAt(100, 0), ClassAt(260, 0), ClassAt(240, 0)})), 3),
            (std::vector<std::pair<uint32_t, uint16_t>>{{100, 0}, {240, 2}}));
  EXPECT_EQ(Coarse(Load(DictOf({ClassAt(7, 0)})), 1),
            (std::vector<std::pair<uint32_t, uint16_t>>{{7, 0}}));
}

struct TableCase {
  int below, above;  // charge a step below the diagonal and above it
  int step;          // what loading makes of it
};

// Bound tables of `side` x `side` charging as each case says, and the step
// loading makes of each.
void ExpectStepsOfTables(int side, std::initializer_list<TableCase> cases) {
  std::vector<uint8_t> table(size_t(side) * side);
  for (const TableCase& t : cases) {
    for (int r = 0; r < side; ++r) {
      for (int c = 0; c < side; ++c) {
        table[r * side + c] =
            static_cast<uint8_t>(std::min(255, c < r ? t.below * (r - c) : t.above * (c - r)));
      }
    }
    EXPECT_EQ(UniformBoundStep(table.data(), side), t.step)
        << side << ": " << t.below << " " << t.above;
  }
}

// 200 classes with bounds drawn from 0 .. `top`, every fourth class's
// upper bounds drawn apart from its lower ones (so that they may cross).
template <size_t N>
std::vector<PatternClassRecord> ClassesWithRandomBounds(std::mt19937& rng, int top,
                                                        uint8_t (PatternClassRecord::*lower)[N],
                                                        uint8_t (PatternClassRecord::*upper)[N]) {
  std::uniform_int_distribution<int> draw(0, top);
  std::vector<PatternClassRecord> classes;
  for (int i = 0; i < 200; ++i) {
    PatternClassRecord c = ClassAt(0, 0);
    for (size_t k = 0; k < N; ++k) {
      (c.*lower)[k] = static_cast<uint8_t>(draw(rng));
      (c.*upper)[k] =
          static_cast<uint8_t>(i % 4 == 0 ? draw(rng) : std::max<int>((c.*lower)[k], draw(rng)));
    }
    classes.push_back(c);
  }
  return classes;
}

// The distances and classes of the first `kept` entries of the scratch list.
using KeptList = std::vector<std::pair<uint32_t, uint16_t>>;
KeptList KeptOf(const PatternImage& s, int kept) {
  KeptList out;
  for (int i = 0; i < kept; ++i) out.push_back({s.scratch[i].distance, s.scratch[i].classNumber});
  return out;
}

// A table charging each step outside a bound alike is recognised on
// loading, and its distances, summed from the bounds, are the table's own,
// even for bounds that cross (a lower bound above the upper one counts
// alone below it) and features on either side.
TEST_F(PatternClassifierTest, AUniformCoarseTableGivesTheTablesDistances) {
  ExpectStepsOfTables(64, {{1, 0, 1}, {4, 0, 4}, {5, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> six(0, 63);
  const auto classes = ClassesWithRandomBounds(rng, 63, &PatternClassRecord::lower6,
                                               &PatternClassRecord::upper6);
  PatternImage& s = const_cast<PatternImage&>(Load(DictOf(classes)));
  ASSERT_EQ(s.coarseStep, 1);
  for (int trial = 0; trial < 20; ++trial) {
    PatternFeatureVector f = {};
    for (int k = 0; k < kSixBitFeatures; ++k) f.values[k] = static_cast<uint8_t>(six(rng));
    KeptList lists[2];
    for (int looked : {0, 1}) {
      s.coarseStep = looked ? 0 : 1;
      for (int i = 0; i < 200; ++i) s.scratch[i] = {0, static_cast<uint16_t>(i)};
      lists[looked] = KeptOf(s, CoarsePatternDistance(s, f, 200));
    }
    EXPECT_EQ(lists[0], lists[1]) << "trial " << trial;
  }
}

// The same for the fine table, whose crossed bounds charge both sides: the
// ten classes kept and their distances are the table's own.
TEST_F(PatternClassifierTest, AUniformFineTableGivesTheTablesDistances) {
  ExpectStepsOfTables(256, {{1, 0, 1}, {2, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> eight(0, 255);
  const auto classes = ClassesWithRandomBounds(rng, 255, &PatternClassRecord::lower8,
                                               &PatternClassRecord::upper8);
  PatternImage& s = const_cast<PatternImage&>(Load(DictOf(classes)));
  ASSERT_EQ(s.fineStep, 1);
  const uint8_t flags[16] = {};
  for (int trial = 0; trial < 20; ++trial) {
    PatternFeatureVector f = {};
    for (uint8_t& v : f.values) v = static_cast<uint8_t>(eight(rng));
    KeptList lists[2];
    for (int looked : {0, 1}) {
      s.fineStep = looked ? 0 : 1;
      for (int i = 0; i < 200; ++i) {
        s.scratch[i] = {static_cast<uint32_t>(i), static_cast<uint16_t>(i)};
      }
      lists[looked] = KeptOf(s, FinePatternDistance(s, flags, f, 200));
    }
    EXPECT_EQ(lists[0], lists[1]) << "trial " << trial;
  }
  s.fineStep = 1;
}

TEST_F(PatternClassifierTest, FineDistancesRankAndKeepTen) {
  std::vector<PatternClassRecord> classes;
  for (int i = 0; i < 12; ++i) classes.push_back(ClassAt(0, 100 + 10 * (11 - i)));
  classes[3].bias = -5;  // the bias counts in the full distance
  const PatternImage& s = Load(DictOf(classes));
  for (int i = 0; i < 12; ++i) s.scratch[i] = {0, static_cast<uint16_t>(i)};
  const uint8_t flags[16] = {};
  ASSERT_EQ(FinePatternDistance(s, flags, PatternFeatureVector{}, 12), kMaxRankedClasses);
  EXPECT_EQ(s.scratch[0].classNumber, 11);
  EXPECT_EQ(s.scratch[0].distance, 100u);
  EXPECT_EQ(s.scratch[8].classNumber, 3);
  EXPECT_EQ(s.scratch[8].distance, 175u);
  EXPECT_EQ(s.scratch[9].classNumber, 2);
}

TEST_F(PatternClassifierTest, RerankingNeedsACloseSecondAndARival) {
  std::vector<PatternClassRecord> classes = {ClassAt(0, 0), ClassAt(0, 0)};
  classes[0].rivals[2] = 1;
  const PatternImage& s = Load(DictOf(classes));
  struct Case {
    int32_t first, second;
    bool reranked;
  };
  for (const Case& c : {Case{500, 1600, false}, Case{500, 1500, true}}) {
    RankedClassEntry list[2] = {{0, c.first, kNoDistance, 0}, {0, c.second, kNoDistance, 1}};
    RerankPatternCandidates(s, PatternFeatureVector{}, list, 2);
    EXPECT_EQ(list[0].rerankDistance != kNoDistance, c.reranked) << c.second;
  }
  classes[0].rivals[2] = kNoRival;  // no rival among the places: nothing
  const PatternImage& plain = Load(DictOf(classes));
  RankedClassEntry list[2] = {{0, 500, kNoDistance, 0}, {0, 510, kNoDistance, 1}};
  RerankPatternCandidates(plain, PatternFeatureVector{}, list, 2);
  EXPECT_EQ(list[0].rerankDistance, kNoDistance);
}

TEST(PatternRanking, RerankedEntriesSortStablyByTheirSums) {
  RankedClassEntry list[4] = {{0, 100, 50, 0}, {0, 110, kNoDistance, 1}, {0, 90, 40, 2},
                              {0, 95, 55, 3}};
  SortRerankedEntries(list, 4);
  // Keys 150, -, 130, 150: entry 2 moves up among the re-ranked places; the
  // entry without a re-rank distance keeps its place; equal keys keep order.
  EXPECT_EQ(list[0].classNumber, 2);
  EXPECT_EQ(list[1].classNumber, 1);
  EXPECT_EQ(list[2].classNumber, 0);
  EXPECT_EQ(list[3].classNumber, 3);
}

TEST(PatternRanking, ConfidenceComesFromTheGapOfTheFirstPlaces) {
  EXPECT_EQ(GapCurveTable()[0], 0);
  EXPECT_EQ(GapCurveTable()[1], 1513);
  EXPECT_EQ(GapCurveTable()[5], 5753);
  EXPECT_EQ(GapCurveTable()[50], 19903);
  EXPECT_EQ(GapCurveTable()[104], 25580);
  auto rate = [](std::vector<std::pair<uint16_t, int32_t>> places, uint32_t types = kTypeDigits) {
    CharWorkRecord r;
    ClearCharRecord(&r);
    for (size_t i = 0; i < places.size(); ++i) {
      r.candidates[i].lead = static_cast<uint8_t>(places[i].first >> 8);
      r.candidates[i].trail = static_cast<uint8_t>(places[i].first);
      r.candidates[i].distance1 = places[i].second;
      r.candidates[i].typeBits = types;
    }
    r.count = static_cast<int16_t>(places.size());
    RateCandidateGap(&r);
    return r.confidence;
  };
  EXPECT_EQ(rate({}), 0);
  // 99 and 149: gap 5000, band 3, step 15 of the curve: score 25416.
  EXPECT_EQ(rate({{0x824F, 99}, {0x8250, 149}}), 97);
  EXPECT_EQ(rate({{0x824F, 99}, {0x8250, 99}}), 17);  // no gap: band 1's offset
  EXPECT_EQ(rate({{0x824F, 99}}), rate({{0x824F, 1}, {0x8250, 5000}}));  // both 9999
  // ツ over ッ alone is one answer; with a third place the gap is to it.
  EXPECT_EQ(rate({{0x8363, 99}, {0x8362, 100}}, kTypeKatakana),
            rate({{0x8363, 99}}, kTypeKatakana));
  EXPECT_EQ(rate({{0x8363, 99}, {0x8362, 100}, {0x8341, 149}}, kTypeKatakana),
            rate({{0x8363, 99}, {0x8341, 149}}, kTypeKatakana));
}

TEST_F(PatternClassifierTest, ClassifiesADrawnCharacterWithTheDigitSample) {
  // The sample's ten classes are alike: all at one distance, ranked in class
  // order, without a gap.
  Load(MakeDigitPatternDict());
  penkit::BitImage image = penkit::Draw(penkit::Figure().Line({5, 2}, {5, 30}), 4);
  CharWorkRecord r = ClassifyWith(dict_, PageOf(image), image.InkRect(), kTypeDigits);
  ASSERT_EQ(r.count, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(r.candidates[i].code(), 0x824F + i);
    EXPECT_EQ(r.candidates[i].distance1, r.candidates[0].distance1);
    EXPECT_EQ(r.candidates[i].source, kSourcePattern);
  }
  EXPECT_EQ(r.confidence, 17);
  r = ClassifyWith(dict_, PageOf(image), image.InkRect(), kTypeKatakana);  // no class of the type
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.confidence, 0);
  EXPECT_GT(r.shapeGroup, 0);  // the character's group is still told
  for (const RecogCandidate& c : r.candidates) EXPECT_TRUE(c.empty());
}

TEST_F(PatternClassifierTest, TiedCharactersGoInTheOrderOfTheirNearestExemplars) {
  // The sample's classes all tie; of the first three characters the one
  // with the character's own gradient features among the exemplars of any
  // of its classes goes first (here in a second class of "2" that the list
  // of ten classes does not reach), the other two in the order of theirs,
  // the rest of the list as it was.
  penkit::BitImage image = penkit::Draw(penkit::Figure().Line({5, 2}, {5, 30}), 4);
  DictFileSpec spec = MakeDigitPatternDict();
  PatternSectionFile& p = spec.patterns;
  p.classes.push_back(p.classes[2]);
  p.members.push_back(p.members[2]);
  p.items.push_back(PatternItem{});
  p.tailClassCount = static_cast<int16_t>(p.classes.size());
  GradientFeatureVector own;
  ASSERT_EQ(MeasureGradientFeatures(PageOf(image), image.InkRect(), &own), 0);
  GradientFeatureVector near = own, far = own;
  for (uint8_t& v : near.values) v = static_cast<uint8_t>(v < 128 ? v + 1 : v - 1);
  for (uint8_t& v : far.values) v = static_cast<uint8_t>(v < 128 ? v + 9 : v - 9);
  spec.exemplars.assign(p.classes.size(), {far});
  spec.exemplars[1] = {far, near};
  spec.exemplars[10] = {own};
  spec.exemplars[5] = {own};  // beyond the first three: not compared
  spec.exemplarWindow = 0;    // ties are within any window
  Load(spec);
  CharWorkRecord r = ClassifyWith(dict_, PageOf(image), image.InkRect(), kTypeDigits);
  ASSERT_EQ(r.count, 10);
  const uint16_t expected[10] = {0x8251, 0x8250, 0x824F, 0x8252, 0x8253,
                                 0x8254, 0x8255, 0x8256, 0x8257, 0x8258};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.candidates[i].code(), expected[i]) << i;
  for (int i = 0; i < 10; ++i) EXPECT_NE(r.candidates[i].classRef - dict_->patterns->classes, 10);
}

TEST_F(PatternClassifierTest, ADictionaryWithoutPatternsAnswersNothing) {
  const DictBlock* dict = LoadTestDict(folder_, "h.dic", MakeHeaderOnlyDict());
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(dict->patterns, nullptr);
  penkit::BitImage image = penkit::Draw(penkit::Figure().Line({5, 2}, {5, 30}), 4);
  const CharWorkRecord r = ClassifyWith(dict, PageOf(image), image.InkRect(), kTypeAll);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.confidence, 0);
}

TEST(GradientFeatures, TellShapesApartWhateverTheirSizeAndPlace) {
  // A "7" and a flagged "1", each drawn small and large at different places:
  // the two drawings of one shape lie far nearer each other than either
  // lies to the other shape.
  const penkit::Figure seven = penkit::Figure().Polyline({{2, 2}, {16, 2}, {7, 30}});
  const penkit::Figure one = penkit::Figure().Polyline({{4, 8}, {10, 2}, {10, 30}});
  auto measure = [](const penkit::Figure& f, double scale) {
    penkit::BitImage image = penkit::Draw(f.Scaled(scale, {5 * scale, 3}), 3 * scale);
    GradientFeatureVector v;
    EXPECT_EQ(MeasureGradientFeatures(PageOf(image), image.InkRect(), &v), 0);
    return v;
  };
  const GradientFeatureVector sevens[2] = {measure(seven, 1), measure(seven, 1.7)};
  const GradientFeatureVector ones[2] = {measure(one, 1), measure(one, 1.7)};
  const int32_t sameSeven = GradientDistance(sevens[0].values, sevens[1].values);
  const int32_t sameOne = GradientDistance(ones[0].values, ones[1].values);
  for (const GradientFeatureVector& s : sevens) {
    for (const GradientFeatureVector& o : ones) {
      EXPECT_GT(GradientDistance(s.values, o.values), 3 * std::max(sameSeven, sameOne));
    }
  }
}

TEST(GradientFeatures, ADistanceStopsOnlyOnceItReachesItsLimit) {
  GradientFeatureVector a{}, b{};
  for (int k = 0; k < kGradientFeatures; ++k) b.values[k] = static_cast<uint8_t>(k % 7);
  const int32_t full = GradientDistance(a.values, b.values);
  EXPECT_EQ(GradientDistance(a.values, b.values, full + 1), full);
  for (const int32_t limit : {0, 1, full / 3, full}) {
    const int32_t stopped = GradientDistance(a.values, b.values, limit);
    EXPECT_GE(stopped, limit);
    EXPECT_LE(stopped, full);
  }
}

TEST(GradientFeatures, ABlankOrOutsideRectangleHasNone) {
  penkit::BitImage image = penkit::Draw(penkit::Figure().Line({5, 2}, {5, 30}), 4);
  const MupaRect ink = image.InkRect();
  GradientFeatureVector v;
  const MupaRect blank = {static_cast<int16_t>(ink.right + 1), ink.top,
                          static_cast<int16_t>(ink.right + 2), ink.bottom};
  EXPECT_EQ(MeasureGradientFeatures(PageOf(image), blank, &v), -1);
  const MupaRect outside = {500, 500, 600, 600};
  EXPECT_EQ(MeasureGradientFeatures(PageOf(image), outside, &v), -1);
  // A rectangle reaching past the image is cut to it.
  const MupaRect wide = {-20, -20, 600, 600};
  EXPECT_EQ(MeasureGradientFeatures(PageOf(image), wide, &v), 0);
}

TEST(PatternRanking, MembersOfTheMaskBecomeCandidates) {
  auto image = std::make_unique<PatternImage>();
  PatternClassRecord c = {};
  PatternMember members[3] = {{kTypeDigits, 0x82, 0x4F, 0, nullptr},
                              {kTypeCapitals, 0x82, 0x60, 0, nullptr},
                              {kTypeDigits, 0x82, 0x50, 0, nullptr}};
  c.memberCount = 3;
  c.members = members;
  image->classes = &c;
  image->classCount = 1;
  RankedClassEntry list[1] = {{0, 321, kNoDistance, 0}};
  RecogCandidate out[kMaxCandidates];
  ASSERT_EQ(BuildPatternCandidates(*image, kTypeDigits, list, 1, out), 2);
  EXPECT_EQ(out[0].code(), 0x824F);
  EXPECT_EQ(out[1].code(), 0x8250);
  EXPECT_EQ(out[1].distance1, 321);
  EXPECT_EQ(out[1].distance2, kNoDistance);
  EXPECT_TRUE(out[2].empty());
}

TEST(GradientFeatures, ASearchComparesTheWidestSpreadValuesFirst) {
  // Feature 300 spreads widest over the vectors, feature 5 next, the rest
  // not at all and keep their places after them; the vectors put in that
  // order (in place) lie as far apart as before.
  std::vector<uint8_t> vectors(3 * kGradientFeatures, 40);
  const uint8_t at300[3] = {0, 250, 120}, at5[3] = {30, 50, 40};
  for (int e = 0; e < 3; ++e) {
    vectors[e * kGradientFeatures + 300] = at300[e];
    vectors[e * kGradientFeatures + 5] = at5[e];
  }
  uint16_t order[kGradientFeatures];
  OrderGradientFeaturesBySpread(vectors.data(), 3, order);
  EXPECT_EQ(order[0], 300);
  EXPECT_EQ(order[1], 5);
  const uint16_t rest[] = {0, 1, 2, 3, 4, 6, 7};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(order[2 + k], rest[k]) << k;
  EXPECT_EQ(order[kGradientFeatures - 1], kGradientFeatures - 1);
  const int32_t before = GradientDistance(&vectors[0], &vectors[kGradientFeatures]);
  for (int e = 0; e < 3; ++e) {
    uint8_t* v = &vectors[e * kGradientFeatures];
    PermuteGradientFeatures(order, v, v);
  }
  EXPECT_EQ(vectors[0], 0);
  EXPECT_EQ(vectors[kGradientFeatures], 250);
  EXPECT_EQ(vectors[kGradientFeatures + 1], 50);
  EXPECT_EQ(GradientDistance(&vectors[0], &vectors[kGradientFeatures]), before);
}

}  // namespace
