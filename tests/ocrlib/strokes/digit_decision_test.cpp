// The digit decision by structure: the box checks, blank and bad boxes, the
// narrow bar of the column tree and its vetoed widths, the vetoed measures of
// a ring, the branches of the procedures at their bounds (on chains laid
// out by hand), and the decisions on the pen kit's digits: every written
// set decides rightly in at least 99.5 % of what it decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocrlib/strokes/strokes_internal.h"
#include "tests/ocrlib/kit/digit_kit.h"

namespace {

using penkit::BitImage;

int Decide(BitImage& image, int left, int right, int top, int bottom) {
  ClearErrorStack();
  return DecideDigitByStructure(image.bits().data(), left, right, top, bottom,
                                image.bytesPerLine());
}

int DecideWhole(BitImage& image) {
  return Decide(image, 0, image.width() - 1, 0, image.height() - 1);
}

BitImage Filled(int width, int height) {
  BitImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Set(x, y);
  return image;
}

TEST(DigitDecision, RefusesBoxesTheRecordsCannotHold) {
  BitImage image = Filled(208, 208);  // 26 bytes a line
  struct Case {
    const char* what;
    int left, right, top, bottom;
    int result;
  };
  const Case cases[] = {
      {"198 columns", 0, 197, 0, 20, 0},
      {"199 columns", 0, 198, 0, 20, -9},
      {"198 rows", 0, 20, 0, 197, 0},
      {"199 rows", 0, 20, 0, 198, -9},
      {"right column on the last pixel of a line", 200, 207, 0, 20, 0},
      {"right column past the line", 201, 208, 0, 20, -9},
      {"left below 0", -1, 10, 0, 20, -9},
      {"top below 0", 0, 10, -1, 20, -9},
      {"right before left", 10, 9, 0, 20, -9},
      {"bottom above top", 0, 10, 20, 19, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_structureDecision = '7';
    EXPECT_EQ(Decide(image, c.left, c.right, c.top, c.bottom), c.result);
    EXPECT_EQ(GetErrorCount(), c.result == 0 ? 0 : 1);
    if (c.result != 0) {
      EXPECT_EQ(g_structureDecision, kUndecided);
    }
  }
  ClearErrorStack();
  EXPECT_EQ(DecideDigitByStructure(nullptr, 0, 10, 0, 10, 2), -9);
}

TEST(DigitDecision, ABlankBoxIsUndecidedWithoutError) {
  g_structureDecision = '1';
  BitImage blank(20, 30);
  EXPECT_EQ(DecideWhole(blank), 0);
  EXPECT_EQ(g_structureDecision, kUndecided);  // nothing left of the 1 before
  EXPECT_EQ(GetErrorCount(), 0);
}

TEST(DigitDecision, ALineOfTooManyRunsFails) {
  BitImage comb(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; x += 2) comb.Set(x, y);
  EXPECT_EQ(DecideWhole(comb), -9);
  EXPECT_EQ(g_structureDecision, kUndecided);
  uint16_t code = 0;
  CopyErrorStack(&code, 1);
  EXPECT_EQ(code, kErrCapacityFull);
}

TEST(DigitDecision, ANarrowBarIsLeftUndecided) {
  // A bar 100 rows tall is a 1 by its width alone, but such a final answer
  // took narrow 4s and 7s for 1s: it is left to the stroke models and the
  // pattern classifier, as the vetoed widths are and the wider bars.
  for (int width : {29, 30, 31, 35, 36}) {
    SCOPED_TRACE(width);
    BitImage bar = Filled(width, 100);
    ASSERT_EQ(DecideWhole(bar), 0);
    EXPECT_STREQ(g_structureSets[1].treeTokens, "dp");
    EXPECT_EQ(g_structureDecision, kUndecided);
  }
}

// A box 20 columns wide with a hole: `top` solid rows, `hole` rows with a
// hole in columns 5..14, `bottom` solid rows.
BitImage HollowBox(int top, int hole, int bottom) {
  BitImage image = Filled(20, top + hole + bottom);
  for (int y = top; y < top + hole; ++y)
    for (int x = 5; x < 15; ++x) image.Set(x, y, false);
  return image;
}

TEST(DigitDecision, VetoedMeasuresOfARing) {
  // Rows 11 + 14 + 8 give (R(0,2 / 1,3), P(2,3), R(1,2 / 0,1), P(1,2),
  // P(0,1)) = (113, 24, 127, 42, 33), a vetoed combination.
  struct Case {
    int top, hole, bottom, vetoed;
  };
  for (const Case& c : {Case{11, 14, 8, 1}, Case{22, 28, 16, 1}, Case{11, 14, 9, 0},
                        Case{12, 14, 8, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.top << "+" << c.hole << "+" << c.bottom);
    BitImage ring = HollowBox(c.top, c.hole, c.bottom);
    ASSERT_EQ(DecideWhole(ring), 0);
    ASSERT_STREQ(g_structureSets[0].tokens, "d,A,V,p,");
    SelectStructureBuffers(0);
    EXPECT_EQ(VetoStructureMeasures(1), c.vetoed);
    EXPECT_EQ(VetoStructureMeasures(2), 0);  // rows without vetoes
  }
}

// Lays out a chain of nodes at the given lines in buffer set 0 (records of
// one run each), as the procedures read it.
void LayChain(const std::vector<int>& lines) {
  ResetListNodePools();
  SelectStructureBuffers(0);
  StructureBufferSet& set = *g_structureSet;
  set.recordCount = lines.back() + 1;
  for (int r = 0; r < set.recordCount; ++r) set.records[r] = {2, {1, 5, 7}};
  ChainNode* previous = nullptr;
  set.chainHead = nullptr;
  for (int line : lines) {
    ChainNode* node = AllocChainNode();
    node->index = line;
    node->prev = previous;
    node->next = nullptr;
    if (previous != nullptr) previous->next = node;
    if (set.chainHead == nullptr) set.chainHead = node;
    previous = node;
  }
  g_structureDecision = kUndecided;
  g_structureAskedSet = -1;
}

TEST(StructureProcedures, BranchesAtTheirBounds) {
  struct Case {
    const char* what;
    StructureProcedure procedure;
    std::vector<int> lines;
    int asked;  // the set run last, -1 none
  };
  const Case cases[] = {
      // "d,A,V,p,": Q = R(0,2 / 1,3) from 85 to 124 asks for 0 or 4.
      {"ring Q 84: the hole high", DecideStructure01, {1, 20, 85, 120}, kSet01FourLow},
      {"ring Q 85", DecideStructure01, {1, 21, 86, 121}, kSet01ZeroOrFour},
      {"ring Q 124", DecideStructure01, {1, 21, 63, 71}, kSet01ZeroOrFour},
      {"ring Q 125: the hole low", DecideStructure01, {1, 41, 76, 101}, kSet01SixHigh},
      // "d,Id,S,V,p,": P(0,1) within 27..69, P(3,4) below 18, P(2,3) within 17..59.
      {"P01 26", DecideStructure18, {1, 27, 60, 85, 101}, -1},
      {"P01 27", DecideStructure18, {1, 28, 60, 85, 101}, kSet18Six},
      {"P01 69", DecideStructure18, {1, 70, 75, 95, 101}, kSet18Six},
      {"P01 70", DecideStructure18, {1, 71, 75, 95, 101}, -1},
      {"P34 18", DecideStructure18, {1, 41, 50, 83, 101}, -1},
      {"P34 17", DecideStructure18, {1, 41, 50, 84, 101}, kSet18Six},
      // "d,A,IA,VI,pI,p,": R(1,3 / 0,4) of 40 and R(0,4 / 0,5) of 25 pass.
      {"R13/04 40, R04/05 25", DecideStructure09, {1, 5, 13, 21, 41, 161}, kSet09NineOrFour},
      {"R13/04 37", DecideStructure09, {1, 5, 13, 20, 41, 161}, -1},
      {"R04/05 24", DecideStructure09, {1, 5, 13, 21, 41, 162}, -1},
      // A chain whose nodes share a line divides by 0: undecided.
      {"nodes on one line", DecideStructure09, {1, 1, 1, 1, 1, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayChain(c.lines);
    c.procedure();
    EXPECT_EQ(g_structureAskedSet, c.asked);
  }
}

TEST(DigitDecision, DecidesThePenKitsDigitsRightlyWhereItDecides) {
  // Held-out samples: seeds the template data was not written from.
  const std::vector<penkit::DigitSample> samples = penkit::DigitSamples(700000, 150);
  const penkit::DecisionTally tally = penkit::TallyStructureDecisions(samples);
  EXPECT_EQ(tally.failures, 0);
  for (int s = 0; s < kTemplateSetCount; ++s) {
    const penkit::SetTally& set = tally.sets[s];
    SCOPED_TRACE(kTemplateSets[s].name);
    EXPECT_GE(set.right * 1000, set.decided * 995);
  }
  // No branch decides by its measures alone any more (a narrow bar as a 1,
  // a short arm under a wide bar as a 5): only the template sets decide.
  int byMeasures = 0;
  for (int row = 0; row < penkit::kStructureRows; ++row) {
    for (int digit = 0; digit < 10; ++digit) {
      byMeasures += tally.sets[penkit::MeasureBranch(row, digit)].decided;
    }
  }
  EXPECT_EQ(byMeasures, 0);
  // The written sets reach most samples of the 4s they describe (the sets
  // that decided a training, choosing or validation writing wrongly, or
  // fewer than 20 of them, have no data, and decide nothing).
  EXPECT_GE(tally.right[4] * 2, tally.samples[4]);
}

TEST(DigitDecision, DecisionsStayDigitsOrUndecided) {
  // Whatever the templates leave on the way ('p', 'a', 'w', 's', 'k'), the
  // cell ends as a digit or 'g'; the kit's samples of every style, shifted
  // inside a larger bitmap.
  for (const penkit::DigitSample& s : penkit::DigitSamples(123, 6)) {
    BitImage big(s.image.width() + 21, s.image.height() + 5);
    for (int y = 0; y < s.image.height(); ++y)
      for (int x = 0; x < s.image.width(); ++x) big.Set(x + 13, y + 2, s.image.Get(x, y));
    ASSERT_EQ(Decide(big, 13, 13 + s.image.width() - 1, 2, 2 + s.image.height() - 1), 0);
    const int32_t d = g_structureDecision;
    EXPECT_TRUE(d == kUndecided || (d >= '0' && d <= '9')) << d;
    BitImage alone = s.image;
    ASSERT_EQ(DecideWhole(alone), 0);
    EXPECT_EQ(g_structureDecision, d) << "digit " << s.digit << " style " << s.style;
  }
}

}  // namespace
