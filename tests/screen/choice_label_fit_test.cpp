// How a check field's choice label is fitted beside or in its box, the rule
// the canvas and the printed sheet share: whole on one line, broken into
// lines, made smaller, or left out when it would be too small to read.
#include "screen/choice_label_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A font of full-width characters as wide as it is high at 10, and
// half-width ones half that.
int WidthAt10(const std::string& text) {
  int width = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    width += lead && at + 1 < text.size() ? 10 : 5;
    if (lead) ++at;
  }
  return width;
}

TEST(ChoiceLabelFit, BreaksLinesBeforeItShrinksAndLeavesOutWhatCannotBeRead) {
  struct Case {
    const char* what;
    const char* label;
    int roomWidth, roomHeight, maxLines;
    int height;  // fitted; 0 left out
    Lines lines;
  };
  const Case cases[] = {
      {"fits whole", "満足", 25, 36, 4, 10, {"満足"}},
      {"three lines at its own size", "とても満足", 25, 36, 4, 10, {"とて", "も満", "足"}},
      {"the room's height takes two lines, smaller", "とても満足", 25, 20, 4, 8, {"とても", "満足"}},
      {"one line above a box, too small to read", "とても満足", 20, 36, 1, 0, {}},
      {"one line above a box, smaller", "とても満足", 45, 36, 1, 9, {"とても満足"}},
      {"no room beside touching boxes", "A", -4, 36, 4, 0, {}},
      {"half-width letters, lines as even as they go", "ABCDEF", 20, 36, 4, 10, {"ABC", "DEF"}},
      {"a trail byte 0x5C stays with its lead byte", "\x95\x5C\x8E\xA6", 12, 36, 4, 10, {"\x95\x5C", "\x8E\xA6"}},
      {"a character wider than the room", "満", 5, 36, 4, 5, {"満"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FittedLabel fitted = FitChoiceLabel(c.label, 10, c.roomWidth, c.roomHeight, c.maxLines, 5, WidthAt10);
    EXPECT_EQ(fitted.height, c.height);
    EXPECT_EQ(fitted.lines, c.lines);
    EXPECT_EQ(LabelKeptWhole(fitted, 10), c.height == 10 && c.lines.size() == 1);
  }
}

// The canvas (4 pixels a sheet millimetre), the field editor and printers
// of every resolution fit a label by the same millimetres: a drawing's
// scale never turns a label left out into one printed, nor the reverse.
// A font whose characters are half as wide as high (digits), labels of
// 3.25 mm beside boxes 5 mm wide and 6 mm high.
TEST(ChoiceLabelFit, EveryScaleLeavesOutTheSameLabels) {
  for (int unitsPerMm = 4; unitsPerMm <= 240; ++unitsPerMm) {
    const int height = unitsPerMm * 13 / 4;
    const auto halfAsWide = [height](const std::string& text) { return static_cast<int>(text.size()) * height / 2; };
    for (int shape : {1, 2, 3, 4, 0}) {
      for (int gapMm = 0; gapMm <= 8; ++gapMm) {
        SCOPED_TRACE(testing::Message() << unitsPerMm << " a mm, label position " << shape << ", gap " << gapMm);
        const ChoiceLabelSpace space{shape, 5 * unitsPerMm, 6 * unitsPerMm, gapMm * unitsPerMm, unitsPerMm};
        const FittedLabel digit = FitChoiceLabelInSpace("7", height, space, halfAsWide);
        // Beside its box a digit takes 1.6 mm and on each side half a
        // millimetre clear of the box's printed outline, which reaches
        // 0.45 mm out: up to a gap of 3 mm it would be made smaller than
        // 2.5 mm, from 4 mm on it stands whole. Above, below and in the
        // box it has the box's width.
        const bool beside = shape == 1 || shape == 2;
        const bool fits = !beside || gapMm >= 4;
        EXPECT_EQ(digit.height, fits ? height : 0);
        // Two digits beside their box go on two lines of 3 mm (the box's
        // height holds two such) where one line would be smaller.
        const FittedLabel two = FitChoiceLabelInSpace("12", height, space, halfAsWide);
        EXPECT_EQ(two.height > 0, !beside || gapMm >= 4);
        if (two.height > 0) {
          EXPECT_GE(two.height * 10, unitsPerMm * kLeastLabelTenthsMm);
        }
      }
    }
  }
}

TEST(ChoiceLabelFit, TakesOneLineAboveOrBelowItsBox) {
  for (int shape = 0; shape <= 6; ++shape) {
    SCOPED_TRACE(shape);
    EXPECT_EQ(ChoiceLabelMaxLines(shape) == 1, shape == 3 || shape == 4);
  }
}

}  // namespace
