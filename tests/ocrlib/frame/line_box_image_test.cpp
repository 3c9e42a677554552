// The line export reads each box on an image of its own: rendered lines
// (other seeds than the dictionary's) where a neighbour's stroke reaches
// into a character's box, read through MupaExecuteOneLine and, box for box,
// through MupaExecuteOneChar over the page (the box as the page shows it,
// the neighbour's ink with it).
#include <gtest/gtest.h>

#include <random>

#include "ocrlib/frame/frame_internal.h"
#include "tests/ocrlib/frame/rendered_session.h"

namespace {

constexpr int kPerClass = 120;

struct TypeCase {
  glyphs::CharSet set;
  uint32_t mask;
};

class LineBoxImageTest : public ::testing::TestWithParam<TypeCase> {
 protected:
  void SetUp() override {
    ResetMupaLibrary();
    OpenRenderedSession(GetParam().set, GetParam().mask, kPerClass, &session_);
    options_.marker[0] = options_.marker[1] = 1;
    options_.mode = 2;
  }
  void TearDown() override { ResetMupaLibrary(); }

  RenderedSession session_;
  MupaRecogOptions options_ = {};
};

// Lines of 8 characters, gaps of -1 to 8 pixels between their ink boxes: the
// character's box holds the edge of a neighbour's stroke in its first or
// last columns, which turns its reading over the page ("7" read as "1", "X"
// as "M", "ナ" as "オ", "ウ" as "ワ"); the line reads it right.
TEST_P(LineBoxImageTest, ANeighboursStrokeInTheBoxIsNotReadWithIt) {
  struct Case {
    const char* what;
    glyphs::CharSet set;
    uint32_t seed;
    int index;  // of the character on its line
  };
  const Case cases[] = {
      {"a 7", glyphs::CharSet::kDigits, 383, 3},
      {"an X", glyphs::CharSet::kCapitals, 97, 1},
      {"a na", glyphs::CharSet::kKatakana, 130, 4},
      {"a u", glyphs::CharSet::kKatakana, 179, 2},
  };
  const auto classes = glyphs::CharacterSet(GetParam().set);
  for (const Case& c : cases) {
    if (c.set != GetParam().set) continue;
    SCOPED_TRACE(c.what);
    std::mt19937 rng(c.seed);
    glyphs::GlyphLine line = glyphs::MakeLine(*session_.renderer, classes, 8, -1, 8, rng);
    MupaImage image = line.image.Descriptor();
    MupaCharResult records[kMaxBoxes];
    uint16_t status = 1;
    const int n = MupaExecuteOneLine(session_.handle, session_.env, &image, &line.image.ink,
                                     &options_, records, kMaxBoxes, 0, &status);
    ASSERT_GE(n, c.index + 2);
    const MupaRect& box = line.boxes[c.index];
    const MupaCharResult* read = nullptr;
    for (int r = 0; r + 1 < n; ++r) {
      if (records[r].box == box) read = &records[r];
    }
    ASSERT_NE(read, nullptr) << "the character's box is found";
    EXPECT_EQ(read->candidates[0].code, line.codes[c.index]);
    MupaCharResult inPage = {};
    ASSERT_EQ(MupaExecuteOneChar(session_.handle, session_.env, &image, &box, &options_, &inPage),
              0);
    EXPECT_NE(inPage.candidates[0].code, line.codes[c.index]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, LineBoxImageTest,
    ::testing::Values(TypeCase{glyphs::CharSet::kDigits, kTypeDigits},
                      TypeCase{glyphs::CharSet::kCapitals, kTypeCapitals},
                      TypeCase{glyphs::CharSet::kKatakana, kTypeKatakana}));

}  // namespace
