// mupa_dictbuilder: trains the digit, capital and katakana pattern
// dictionaries and writes them into a folder as "digits.dic", "capitals.dic"
// and "katakana.dic". They learn from the handwriting fonts, pen drawings
// and, given --mnist <folder of the MNIST digit files>, real handwritten
// digits (samples 0..599 of each). With --test-samples N it also writes N
// held-out samples of each set (other seeds than training) as
// "<set>_test.pack", and MNIST samples 600..699 of each digit as
// "digits_mnist_test.pack"; with --test-seed S as well, the rendered and
// drawn ones come from seed S (plus the set's number) and no MNIST pack is
// written, so that settings are chosen on samples the benchmark never
// reads. With --final-mnist 1 (and --mnist) it writes MNIST samples from
// 700 on of each digit as "digits_mnist_final.pack": the last measure of
// the dictionaries as shipped, on which nothing is trained, tuned or chosen.
// The digit dictionary also carries stroke models derived from
// training writings (clean glyphs of the fonts, pen writings, half of the
// MNIST training digits), named and kept by how they read other writings of
// the same hands, and so do the capital and katakana ones given
// --structural 1 or --check-names 1; --stroke-models N keeps up to N ways of
// writing a character in each family (0 leaves them out). The options
// below default to what the shipped dictionaries carry: every one of them
// pattern-only (header byte 9 = 1), the digit models named after the
// class-check rows with every stroke order up to 3 strokes tried, the
// thinned family alone and odds of 3; for capitals and katakana no models.
// --structural 1 has the library read single characters with the models
// and the pattern classifier rather than with the classifier alone (the
// structure section on);
// --check-names 1 names each model after the class-check row of its class
// that reads the choosing writings best with it, so that the class checks
// confirm or reject its answers (unbound names otherwise);
// --stroke-orders N has that naming also try each model's strokes in every
// order (models of up to N strokes) or in a few sorted orders (more
// strokes; 1: the derived order alone), and --point-orders 1 its points
// sorted top to bottom and left to right, as the rows read strokes and
// points by number; --wrong-cost K counts each wrong answer on the
// choosing writings K times against a right one when a row and order are
// chosen;
// --polygon-models 0 leaves out the models of the polygon family, whose
// answers recognition mode 3 cannot arbitrate for every pair of digits;
// --kept-odds N keeps a model only where its answers on the choosing
// writings are right at least N times as often as wrong (katakana at least
// 3), so that fewer wrong structural answers reach mode 3's arbitration;
// --kept-right N keeps a model only where N of its answers on the choosing
// writings are right (0: also one that never answers there);
// --cross-hands 1 derives the models from each half of the training faces
// and names and keeps them on writings of the other half's faces before
// naming and keeping those kept by either half on all of them, so that a
// kept model has read hands it was not derived from;
// --training-pack 1 writes the writings the models are chosen on as
// "<set>_training.pack", on which the arbitration rows of recognition
// mode 3 are measured.
// --unseen PART trains without the font faces whose file name holds PART
// and writes held-out samples of those faces alone: a hand the dictionary
// never saw (with --test-seed, samples of those faces at that seed, on
// which what models ask of a hand they never saw is measured).
// --faces 1 lists the font files it draws with and trains nothing (what
// the build's cache of dictionaries is keyed on besides the builder).
// --set NAME trains that set alone ("digits", "capitals" or "katakana"), so
// that the sets may be trained side by side by processes of their own.
// Usage: mupa_dictbuilder <folder> [--mnist DIR] [--test-samples N [--test-seed S]]
//                         [--set NAME] [--unseen PART]
//        mupa_dictbuilder <folder> --fonts-only N   (N font samples a character)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "ocrlib/dictbuilder/rendered_training.h"
#include "ocrlib/dictbuilder/stroke_model_choice.h"

namespace {

// Ways of writing a class the digit dictionary's stroke models keep, in
// each family.
constexpr int kShippedModelsPerClass = 60;

// How a set's stroke models are made: whether the structural stage reads
// single characters with them, whether they are named after the class-check
// rows, whether the polygon family is kept, whether the models of each half
// of the faces are chosen on the other half's writings, and how many right
// answers a kept model gives for each wrong one and at the least on the
// choosing writings. Unset fields take the shipped dictionary's choice.
struct StrokeModelOptions {
  std::optional<bool> structural, checkNames, polygonModels, crossHands;
  std::optional<int> keptOdds, keptRight;
  std::optional<int> strokeOrders, wrongCost;
  std::optional<bool> pointOrders;
  StrokeModelOptions Over(const StrokeModelOptions& base) const {
    return {structural ? structural : base.structural,
            checkNames ? checkNames : base.checkNames,
            polygonModels ? polygonModels : base.polygonModels,
            crossHands ? crossHands : base.crossHands,
            keptOdds ? keptOdds : base.keptOdds,
            keptRight ? keptRight : base.keptRight,
            strokeOrders ? strokeOrders : base.strokeOrders,
            wrongCost ? wrongCost : base.wrongCost,
            pointOrders ? pointOrders : base.pointOrders};
  }
};

// Every shipped dictionary reads single characters with the pattern
// classifier alone. The digit dictionary still carries its thinned models,
// named after the class-check rows (their strokes in the order that reads
// best: every order up to three strokes, a few sorted orders for more) and
// kept where right at least three times as often as wrong, as the line
// driver splits boxes with them; read single digits with them
// (--structural 1) and mode 3 mends no digit the classifier misreads on
// hands it never saw, while it turns some right ones wrong, answers some
// right ones at confidence 0 and others wrong at a confidence the
// classifier never gives its wrong answers, and reads digits more slowly.
// Capitals and katakana carry no stroke models unless asked: theirs read
// held-out characters less well in every mode (the structural benchmark
// shows both).
StrokeModelOptions ShippedModelOptions(glyphs::CharSet set) {
  const bool digits = set == glyphs::CharSet::kDigits;
  return {false, digits, !digits, false, digits ? 3 : 1, 0, digits ? 3 : 1, 1, false};
}

int WritePack(const std::string& path, const std::vector<glyphs::Sample>& samples) {
  std::string error;
  if (WriteSamplePack(path, PackSamples(samples), &error) != 0) {
    std::fprintf(stderr, "mupa_dictbuilder: %s\n", error.c_str());
    return -1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: mupa_dictbuilder <folder> [--mnist DIR] [--test-samples N] "
                 "[--test-seed S] [--fonts-only N] [--stroke-models N] [--structural 0|1] "
                 "[--check-names 0|1] [--polygon-models 0|1] [--cross-hands 0|1] [--kept-odds N] "
                 "[--kept-right N] [--stroke-orders N] [--point-orders 0|1] [--wrong-cost K] "
                 "[--training-pack 0|1] [--final-mnist 0|1] [--set NAME] [--unseen PART] "
                 "[--faces 1]\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::string mnist, only, unseen;
  int testSamples = 0, fontsOnly = 0, modelsPerClass = kShippedModelsPerClass;
  long testSeed = -1;  // the held-out seeds unless set
  bool facesOnly = false, trainingPack = false, finalMnist = false;
  StrokeModelOptions asked;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--stroke-models") == 0) modelsPerClass = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--structural") == 0) asked.structural = std::atoi(argv[i + 1]) != 0;
    if (std::strcmp(argv[i], "--check-names") == 0) asked.checkNames = std::atoi(argv[i + 1]) != 0;
    if (std::strcmp(argv[i], "--mnist") == 0) mnist = argv[i + 1];
    if (std::strcmp(argv[i], "--test-samples") == 0) testSamples = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--test-seed") == 0) testSeed = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--fonts-only") == 0) fontsOnly = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--set") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--unseen") == 0) unseen = argv[i + 1];
    if (std::strcmp(argv[i], "--faces") == 0) facesOnly = std::atoi(argv[i + 1]) != 0;
    if (std::strcmp(argv[i], "--training-pack") == 0) trainingPack = std::atoi(argv[i + 1]) != 0;
    if (std::strcmp(argv[i], "--final-mnist") == 0) finalMnist = std::atoi(argv[i + 1]) != 0;
    if (std::strcmp(argv[i], "--polygon-models") == 0) {
      asked.polygonModels = std::atoi(argv[i + 1]) != 0;
    }
    if (std::strcmp(argv[i], "--cross-hands") == 0) asked.crossHands = std::atoi(argv[i + 1]) != 0;
    if (std::strcmp(argv[i], "--kept-odds") == 0) {
      asked.keptOdds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (std::strcmp(argv[i], "--kept-right") == 0) {
      asked.keptRight = std::max(0, std::atoi(argv[i + 1]));
    }
    if (std::strcmp(argv[i], "--stroke-orders") == 0) {
      asked.strokeOrders = std::max(1, std::atoi(argv[i + 1]));
    }
    if (std::strcmp(argv[i], "--point-orders") == 0) {
      asked.pointOrders = std::atoi(argv[i + 1]) != 0;
    }
    if (std::strcmp(argv[i], "--wrong-cost") == 0) {
      asked.wrongCost = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  const glyphs::CharSet sets[] = {glyphs::CharSet::kDigits, glyphs::CharSet::kCapitals,
                                  glyphs::CharSet::kKatakana};
  auto packSeed = [testSeed](glyphs::CharSet set) {
    return static_cast<uint32_t>(testSeed) + static_cast<uint32_t>(set);
  };
  for (glyphs::CharSet set : sets) {
    if (testSeed >= 0 && packSeed(set) == TestSeed(set)) {
      std::fprintf(stderr, "mupa_dictbuilder: --test-seed %ld draws the held-out samples\n",
                   testSeed);
      return 2;
    }
  }
  std::string error;
  // The faces training draws with: all but those left out.
  auto openTrainingFaces = [&unseen, &error] {
    auto faces = glyphs::GlyphRenderer::Open(&error);
    if (faces && !unseen.empty()) faces->KeepFaces(unseen, false);
    return faces;
  };
  auto renderer = openTrainingFaces();
  // The faces held-out samples are drawn with: those left out of training.
  auto measured = renderer && !unseen.empty() ? glyphs::GlyphRenderer::Open(&error) : nullptr;
  if (!renderer || (!unseen.empty() && !measured)) {
    std::fprintf(stderr, "mupa_dictbuilder: %s\n", error.c_str());
    return 1;
  }
  if (facesOnly) {
    for (int face = 0; face < renderer->faceCount(); ++face) {
      std::printf("%s\n", renderer->faceName(face).c_str());
    }
    return 0;
  }
  if (measured) measured->KeepFaces(unseen, true);
  const glyphs::GlyphRenderer& heldOutFaces = measured ? *measured : *renderer;
  double seconds = 0;  // making the training samples and training
  for (glyphs::CharSet set : sets) {
    if (!only.empty() && only != CharSetName(set)) continue;
    TrainingSources sources = ShippedSources(set, mnist);
    if (fontsOnly > 0) {
      sources = TrainingSources();
      sources.perClass = fontsOnly;
    }
    DictFileSpec spec;
    BuildReport report;
    const auto start = std::chrono::steady_clock::now();
    const int rc = TrainDict(*renderer, set, sources, &spec, &report, &error);
    if (rc != 0) {
      std::fprintf(stderr, "mupa_dictbuilder: %s: %s\n", CharSetName(set), error.c_str());
      return 1;
    }
    const StrokeModelOptions options = asked.Over(ShippedModelOptions(set));
    const bool structural = *options.structural, checkNames = *options.checkNames;
    const bool crossHands = *options.crossHands;
    // The line driver splits the digit boxes nothing read with the digit
    // models, so the digit dictionary carries them in any case.
    const bool carriesModels = set == glyphs::CharSet::kDigits || structural || checkNames;
    if (carriesModels && modelsPerClass > 0) {
      StrokeModelFamilies families;
      StrokeTrainingReport strokes;
      std::vector<glyphs::Sample> writings;
      const StrokeModelChoice choice{
          modelsPerClass,
          checkNames,
          *options.polygonModels,
          *options.keptOdds,
          *options.keptRight,
          folder + "/selection.tmp",
          {*options.strokeOrders, *options.pointOrders, *options.wrongCost}};
      int made = StrokeSelectionSamples(*renderer, set, mnist, StrokeWritings::kChoosing,
                                        &writings, &error);
      if (made == 0) {
        made = crossHands ? MakeCrossHandStrokeModels(openTrainingFaces, set, mnist, choice,
                                                      writings, &families, &strokes, &error)
                          : MakeStrokeModels(*renderer, set, mnist, choice, writings, &families,
                                             &strokes, &error);
      }
      if (made != 0) {
        std::fprintf(stderr, "mupa_dictbuilder: %s: %s\n", CharSetName(set), error.c_str());
        return 1;
      }
      if (trainingPack &&
          WritePack(folder + "/" + CharSetName(set) + "_training.pack", writings) != 0) {
        return 1;
      }
      spec.hasStrokes = true;
      spec.strokes = MakeStrokeSection(families);
      spec.header.patternOnly = structural ? 0 : 1;
      std::printf("%s: %d stroke models from %d writings (%d refused), %d dropped, %d named "
                  "after a class-check row; the kept read %d of %d training writings, %d "
                  "rightly, %d failed\n",
                  CharSetName(set), strokes.models - strokes.dropped, strokes.writings,
                  strokes.refused, strokes.dropped, strokes.named, strokes.read,
                  int(writings.size()), strokes.right, strokes.failed);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string path = folder + "/" + CharSetName(set) + ".dic";
    if (WriteDictBytes(path, EncodeDictFile(spec)) != 0) {
      std::fprintf(stderr, "mupa_dictbuilder: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %d samples (%d blank), %d characters, %d classes\n", path.c_str(),
                report.samples, report.blank, report.codes, report.classes);
    if (finalMnist && set == glyphs::CharSet::kDigits && !mnist.empty()) {
      std::vector<glyphs::Sample> last;
      if (FinalMnistSamples(mnist, &last, &error) != 0) {
        std::fprintf(stderr, "mupa_dictbuilder: %s\n", error.c_str());
        return 1;
      }
      if (WritePack(folder + "/digits_mnist_final.pack", last) != 0) return 1;
    }
    if (testSamples <= 0) continue;
    std::vector<glyphs::Sample> held, real;
    const int made =
        testSeed < 0
            ? HeldOutSamples(heldOutFaces, set, testSamples, mnist, &held, &real, &error)
            : MeasuringSamples(heldOutFaces, set, packSeed(set), testSamples, "", 0, 0, &held,
                               &real, &error);
    if (made != 0) {
      std::fprintf(stderr, "mupa_dictbuilder: %s\n", error.c_str());
      return 1;
    }
    // Of a hand never seen, the left-out faces' samples alone: the pen's
    // drawings come from a hand the dictionary trained on.
    if (!unseen.empty()) {
      held.erase(std::remove_if(held.begin(), held.end(),
                                [](const glyphs::Sample& s) { return s.face < 0; }),
                 held.end());
    }
    if (WritePack(folder + "/" + CharSetName(set) + "_test.pack", held) != 0) return 1;
    if (!real.empty() && WritePack(folder + "/digits_mnist_test.pack", real) != 0) return 1;
  }
  std::printf("trained in %.1f s\n", seconds);
  return 0;
}
