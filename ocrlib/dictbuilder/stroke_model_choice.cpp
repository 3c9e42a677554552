// Making a set's stroke models for a dictionary.
#include "ocrlib/dictbuilder/stroke_model_choice.h"

#include "ocrlib/dictbuilder/rendered_training.h"

namespace {

// Names the models by check rows when choice.checkNames is set, then keeps models by
// choice.keptOdds and keptRight; both steps judge on the choosing writings, and the first failure
// returns -1.
int ChooseStrokeModels(std::vector<glyphs::Sample>& choosing, glyphs::CharSet set,
                       const StrokeModelChoice& choice, StrokeModelFamilies* families,
                       StrokeTrainingReport* report, std::string* error) {
  // These are views into `choosing`, so those samples must stay alive and unmoved while `labelled`
  // is used.
  const std::vector<LabelledChar> labelled = LabelSamples(choosing);
  if (choice.checkNames &&
      NameStrokeModelsByCheckRows(labelled, set, choice.naming, choice.scratchPath, families,
                                  report, error) != 0) {
    return -1;
  }
  return SelectStrokeModels(labelled, set, choice.keptOdds, choice.keptRight, choice.scratchPath,
                            families, report, error);
}

}  // namespace

// Models are derived from the kDeriving writings and chosen on `choosing`, so no model is judged
// on the writings it was derived from.
int MakeStrokeModels(const glyphs::GlyphRenderer& faces, glyphs::CharSet set,
                     const std::string& mnistFolder, const StrokeModelChoice& choice,
                     std::vector<glyphs::Sample>& choosing, StrokeModelFamilies* families,
                     StrokeTrainingReport* report, std::string* error) {
  std::vector<glyphs::Sample> deriving;
  if (StrokeSelectionSamples(faces, set, mnistFolder, StrokeWritings::kDeriving, &deriving,
                             error) != 0) {
    return -1;
  }
  DeriveSetStrokeModels(faces, set, TrainingSeed(set), choice.perClass, deriving, families, report);
  // Polygon models are dropped before choosing, so selection never sees them unless
  // choice.polygonModels is set.
  if (!choice.polygonModels) DropPolygonStrokeModels(set, families, report);
  return ChooseStrokeModels(choosing, set, choice, families, report, error);
}

// Each run derives from one share of the faces and chooses on the other share's writings; the
// runs' models are merged and then chosen once more on `choosing`.
int MakeCrossHandStrokeModels(
    const std::function<std::unique_ptr<glyphs::GlyphRenderer>()>& openFaces, glyphs::CharSet set,
    const std::string& mnistFolder, const StrokeModelChoice& choice,
    std::vector<glyphs::Sample>& choosing, StrokeModelFamilies* families,
    StrokeTrainingReport* report, std::string* error) {
  constexpr int kRuns = 2;
  const bool katakana = set == glyphs::CharSet::kKatakana;
  StrokeModelFamilies made[kRuns];
  for (int run = 0; run < kRuns; ++run) {
    std::unique_ptr<glyphs::GlyphRenderer> deriving = openFaces(), other = openFaces();
    if (!deriving || !other) {
      *error = "the training faces cannot be opened";
      return -1;
    }
    // Run 0 derives from share 0 and chooses on share 1; run 1 swaps them, so each share serves
    // once in each role.
    deriving->KeepShare(run, kRuns, katakana);
    other->KeepShare(kRuns - 1 - run, kRuns, katakana);
    std::vector<glyphs::Sample> otherHands;
    StrokeTrainingReport madeReport;
    if (StrokeSelectionSamples(*other, set, mnistFolder, StrokeWritings::kChoosing, &otherHands,
                               error) != 0 ||
        MakeStrokeModels(*deriving, set, mnistFolder, choice, otherHands, &made[run], &madeReport,
                         error) != 0) {
      return -1;
    }
    // Only writings and refused are summed per run; models is counted afresh from the merged
    // families below.
    report->writings += madeReport.writings;
    report->refused += madeReport.refused;
    UnbindStrokeModelNames(set, &made[run]);
  }
  MergeStrokeModels(set, choice.perClass, {&made[0], &made[1]}, families);
  report->models = CountStrokeModels(set, *families);
  return ChooseStrokeModels(choosing, set, choice, families, report, error);
}
