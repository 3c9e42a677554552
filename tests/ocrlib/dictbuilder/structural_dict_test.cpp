// A dictionary with its structure section on, built in the test as the
// builder builds one with --structural 1 (smaller: fewer samples, models
// and writings), read through the exports as a client reads it. The
// stroke models' answers are confirmed or rejected by the class checks of
// the rows they are named after; a rejected answer leaves the character
// unread (confidence 0) rather than wrong, so that the answers a client
// gets are rarely wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocrlib/dictbuilder/rendered_training.h"
#include "ocrlib/dictbuilder/stroke_training.h"
#include "ocrlib/frame/frame_internal.h"
#include "tests/ocrlib/frame/mupa_test_support.h"

namespace {

struct SetCase {
  glyphs::CharSet set;
  uint32_t mask;
  int patternsPerClass;  // rendered samples the pattern section learns from
  int modelsPerClass;    // ways of writing a class in the thinned family
  int choosingPerClass;  // writings that name and keep the models
  int heldPerClass;      // held-out samples read
};

// The set's structural dictionary, written into the folder; its path, or
// "" with the test failed.
std::string BuildStructuralDict(const glyphs::GlyphRenderer& renderer, const SetCase& c,
                                const TempFolder& folder) {
  DictFileSpec spec;
  BuildReport report;
  std::string error;
  EXPECT_EQ(TrainRenderedDict(renderer, c.set, c.patternsPerClass, &spec, &report, &error), 0)
      << error;
  const auto classes = glyphs::CharacterSet(c.set);
  const uint32_t seed = TrainingSeed(c.set);
  StrokeModelFamilies families;
  StrokeTrainingReport strokes;
  DeriveSetStrokeModels(renderer, c.set, seed, c.modelsPerClass,
                        renderer.MakeSamples(classes, 3, seed), &families, &strokes);
  DropPolygonStrokeModels(c.set, &families, &strokes);
  // Other writings of the training hands name and keep the models.
  std::vector<glyphs::Sample> choosing = renderer.MakeSamples(classes, c.choosingPerClass, seed + 7);
  const std::vector<LabelledChar> labelled = LabelSamples(choosing);
  const std::string scratch = folder.Path("scratch.dic");
  if (NameStrokeModelsByCheckRows(labelled, c.set, ModelNaming(), scratch, &families, &strokes,
                                  &error) != 0 ||
      SelectStrokeModels(labelled, c.set, 3, 0, scratch, &families, &strokes, &error) != 0) {
    ADD_FAILURE() << error;
    return "";
  }
  EXPECT_GT(strokes.named, 0) << "models named after class-check rows";
  spec.hasStrokes = true;
  spec.strokes = MakeStrokeSection(families);
  spec.header.patternOnly = 0;
  return folder.Write(std::string(CharSetName(c.set)) + ".dic", spec);
}

// Answers given (a confidence above 0) and how many of them were wrong.
struct Given {
  int characters = 0, answers = 0, wrong = 0;
};

// Held-out digits, capitals and katakana (the test seeds, never trained
// on) read one by one in each recognition mode: in modes 1 and 2 the
// structural answer is final, in mode 3 the pattern classifier weighs it.
// The models answer a fair share, and at most one answer in ten is wrong
// in modes 1 and 2 (the models alone, their rows' checks unasked, answer
// more and misread about one in five), one in seventeen in mode 3.
TEST(StructuralDictionary, ClassChecksLeaveTheModelsWrongAnswersUnread) {
  ResetMupaLibrary();
  std::string error;
  const auto renderer = glyphs::GlyphRenderer::Open(&error);
  ASSERT_NE(renderer, nullptr) << error << " (tools/install-packages.sh installs the fonts)";
  TempFolder folder;
  const SetCase cases[] = {
      {glyphs::CharSet::kDigits, kTypeDigits, 20, 8, 5, 50},
      {glyphs::CharSet::kCapitals, kTypeCapitals, 20, 3, 2, 20},
      {glyphs::CharSet::kKatakana, kTypeKatakana, 20, 3, 2, 20},
  };
  Given given[3];  // modes 1, 2, 3
  for (const SetCase& c : cases) {
    SCOPED_TRACE(CharSetName(c.set));
    const std::string path = BuildStructuralDict(*renderer, c, folder);
    ASSERT_FALSE(path.empty());
    const int16_t handle = MupaBegin();
    ASSERT_GE(handle, 0);
    ASSERT_EQ(MupaLoadPatternDict(handle, path.c_str()), 0);
    const int16_t dict = MupaGetDictHandle(handle, path.c_str());
    const int16_t env = MupaOpenExecEnv(handle, kExecEnvMode);
    ASSERT_EQ(MupaRegisterPatternDict(handle, env, dict), 0);
    ASSERT_EQ(MupaSetCharType(handle, dict, c.mask), 0);
    std::vector<glyphs::Sample> held =
        renderer->MakeSamples(glyphs::CharacterSet(c.set), c.heldPerClass, TestSeed(c.set));
    for (int mode = 1; mode <= 3; ++mode) {
      MupaRecogOptions options = {};
      options.marker[0] = options.marker[1] = 1;
      options.mode = static_cast<uint8_t>(mode);
      Given& g = given[mode - 1];
      for (glyphs::Sample& s : held) {
        MupaImage image = s.image.Descriptor();
        MupaCharResult result = {};
        ASSERT_EQ(MupaExecuteOneChar(handle, env, &image, &s.image.ink, &options, &result), 0);
        ++g.characters;
        if (result.confidence == 0) continue;
        ++g.answers;
        g.wrong += result.candidates[0].code != s.sjis;
      }
    }
    ResetMupaLibrary();
  }
  for (int mode = 1; mode <= 3; ++mode) {
    const Given& g = given[mode - 1];
    SCOPED_TRACE(::testing::Message() << "mode " << mode << ": " << g.wrong << " of " << g.answers
                                      << " answers wrong, " << g.characters << " characters");
    EXPECT_GE(g.answers * 5, g.characters);
    EXPECT_LE(g.wrong * (mode == 3 ? 17 : 10), g.answers);
  }
}

}  // namespace
