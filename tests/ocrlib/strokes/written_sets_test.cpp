// The template sets written from the builder's training writings, on its
// held-out rendered and drawn digits (other seeds, never trained on).
#include <gtest/gtest.h>

#include "ocrlib/dictbuilder/rendered_training.h"
#include "tests/ocrlib/kit/digit_kit.h"

namespace {

std::vector<penkit::DigitSample> HeldOutDigits(int count) {
  std::string error;
  auto renderer = glyphs::GlyphRenderer::Open(&error);
  EXPECT_NE(renderer, nullptr) << error;
  std::vector<glyphs::Sample> held, real;
  std::vector<penkit::DigitSample> digits;
  if (!renderer ||
      HeldOutSamples(*renderer, glyphs::CharSet::kDigits, count, "", &held, &real, &error) != 0) {
    ADD_FAILURE() << error;
    return digits;
  }
  for (const PackedChar& c : PackSamples(held)) {
    digits.push_back(
        penkit::DigitFromBits((c.sjis & 0xFF) - 0x4F, c.width, c.height, c.bits.data()));
  }
  return digits;
}

TEST(WrittenTemplateSets, DecideHeldOutWritingsRightlyWhereTheyDecide) {
  const penkit::DecisionTally tally = penkit::TallyStructureDecisions(HeldOutDigits(3000));
  int decided = 0, right = 0;
  for (int s = 0; s < kTemplateSetCount; ++s) {
    decided += tally.sets[s].decided;
    right += tally.sets[s].right;
  }
  // Sets that decided any training, choosing or validation writing wrongly,
  // or fewer than 20 of them, have no data; the others still decide about
  // a twelfth of the writings.
  EXPECT_GE(decided, 200);
  EXPECT_GE(right * 1000, decided * 995);
  // A flat-topped 5 shares the 3's chain; the confirming set must tell them
  // apart (it took over a third of these 5s for 3s).
  EXPECT_EQ(tally.decided[5], tally.right[5]);
  EXPECT_GE(tally.decided[5], tally.samples[5] / 20);
}

}  // namespace
