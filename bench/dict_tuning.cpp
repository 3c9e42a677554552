// Choosing the dictionary builder's settings without the held-out samples:
// a set's dictionary is trained as the builder trains it but without one
// block of 100 MNIST training samples of each digit, and measured by the
// pattern classifier on a validation split of the training sources
// (rendered and drawn samples of a seed of their own, and that MNIST
// block). The benchmark's held-out samples (other seeds, MNIST 600..699)
// are never read, so the settings it picks are not fitted to them.
// Usage: dict_tuning <digits|capitals|katakana> <MNIST folder> [name=value ...]
//   clusters, bound, min, variants, perclass, drawn, coarse, fine, epochs,
//   step (tenths), margin, bent: the TrainingSources and BuilderOptions
//   fields of those names (window and exemplars: the exemplars' window, 0
//   for none, and most exemplars a class); mnistbent: bent scans of every
//   MNIST sample beside the plain ones; fold=N: MNIST samples
//   100N..100N+99 validate (default 5); breaks, specks, thicken, thin:
//   the training distortion's chances, in percent; elastic: the elastic bend of every training
//   sample, bending: that of the bent samples alone, in percent of the
//   character's size; rarer=0: the pen's common writings alone;
//   unseen=PART: trains without the font faces whose file name holds PART
//   and measures the font samples on those faces alone, as hands the
//   dictionary never saw; count=N: N rendered and drawn validation samples;
//   seed=N: those samples of validation seed N (0..), to repeat a measure
//   on other samples.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/classifier_eval.h"
#include "ocrlib/dictbuilder/rendered_training.h"

namespace {

constexpr int kValidationCount = 3000;  // unless count=N
// MNIST samples of each digit kept apart to validate on: one block of
// training samples, 500..599 unless fold=N picks block N (0..5).
constexpr int kMnistValidated = 100;

uint32_t ValidationSeed(glyphs::CharSet set, int n) {
  return 50000 + static_cast<uint32_t>(set) + 1000 * static_cast<uint32_t>(n);
}

glyphs::CharSet SetNamed(const char* name) {
  if (std::strcmp(name, "capitals") == 0) return glyphs::CharSet::kCapitals;
  if (std::strcmp(name, "katakana") == 0) return glyphs::CharSet::kKatakana;
  return glyphs::CharSet::kDigits;
}

void SetOption(const char* assignment, TrainingSources* s) {
  const char* eq = std::strchr(assignment, '=');
  if (eq == nullptr) return;
  const std::string name(assignment, eq);
  const int v = std::atoi(eq + 1);
  if (name == "clusters") s->builder.maxClustersPerCode = v;
  if (name == "bound") s->builder.boundPercent = v;
  if (name == "min") s->builder.minClusterSamples = v;
  if (name == "coarse") s->builder.coarsePenalty = v;
  if (name == "fine") s->builder.finePenalty = v;
  if (name == "epochs") s->builder.refineEpochs = v;
  if (name == "step") s->builder.refineStep = v / 10.0;  // tenths
  if (name == "margin") s->builder.refineMargin = v;
  if (name == "variants") s->mnistVariants = v;
  if (name == "mnistbent") s->mnistBentVariants = v;
  if (name == "fold") s->mnistLeftOutFirst = v * kMnistValidated;
  if (name == "perclass") s->perClass = v;
  if (name == "drawn") s->drawnPerClass = v;
  if (name == "breaks") s->distortion.breakChance = v / 100.0;
  if (name == "specks") s->distortion.speckleChance = v / 100.0;
  if (name == "thicken") s->distortion.thickenChance = v / 100.0;
  if (name == "thin") s->distortion.thinChance = v / 100.0;
  if (name == "elastic") s->distortion.elastic = v / 100.0;
  if (name == "bent") s->bentPerClass = v;
  if (name == "window") s->builder.exemplarWindow = v;
  if (name == "exemplars") s->builder.exemplarsPerClass = v;
  if (name == "bending") s->bending = v / 100.0;
  if (name == "rarer") {
    s->drawnStyles = v != 0 ? glyphs::WritingStyles::kWithRarer : glyphs::WritingStyles::kCommon;
  }
}

void Report(const char* what, const DictBlock* dict, uint32_t mask,
            std::vector<glyphs::Sample>& samples) {
  if (samples.empty()) return;
  std::vector<PackedChar> chars = PackSamples(samples);
  const ClassifierFigures f = MeasureClassifier(dict, mask, chars);
  std::printf("  %-9s %5d  top-1 %6.2f %%  top-3 %6.2f %%  %6.0f chars/s  worst %s\n", what,
              f.total, 100.0 * f.top1 / f.total, 100.0 * f.top3 / f.total, f.total / f.seconds,
              WorstClassText(f).c_str());
  std::printf("            most confused: %s\n", MostConfusedText(f, 4).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::printf("usage: dict_tuning <digits|capitals|katakana> <MNIST folder> [name=value ...]\n");
    return 0;
  }
  const glyphs::CharSet set = SetNamed(argv[1]);
  TrainingSources sources = ShippedSources(set, argv[2]);
  if (set == glyphs::CharSet::kDigits) {
    sources.mnistLeftOutFirst = glyphs::kMnistTrainingSamples - kMnistValidated;
    sources.mnistLeftOutCount = kMnistValidated;
  }
  int validationCount = kValidationCount, validationSeed = 0;
  for (int i = 3; i < argc; ++i) {
    SetOption(argv[i], &sources);
    if (std::strncmp(argv[i], "count=", 6) == 0) validationCount = std::atoi(argv[i] + 6);
    if (std::strncmp(argv[i], "seed=", 5) == 0) validationSeed = std::atoi(argv[i] + 5);
  }
  if (ValidationSeed(set, validationSeed) == TestSeed(set)) {
    std::fprintf(stderr, "dict_tuning: seed=%d draws the held-out samples\n", validationSeed);
    return 1;
  }
  std::string error;
  auto renderer = glyphs::GlyphRenderer::Open(&error);
  auto measured = glyphs::GlyphRenderer::Open(&error);
  for (int i = 3; i < argc && renderer && measured; ++i) {
    if (std::strncmp(argv[i], "unseen=", 7) != 0) continue;
    renderer->KeepFaces(argv[i] + 7, false);
    measured->KeepFaces(argv[i] + 7, true);
  }
  DictFileSpec spec;
  BuildReport report;
  std::vector<glyphs::Sample> rendered, mnist;
  if (!renderer || !measured || TrainDict(*renderer, set, sources, &spec, &report, &error) != 0 ||
      MeasuringSamples(*measured, set, ValidationSeed(set, validationSeed), validationCount,
                       argv[2], sources.mnistLeftOutFirst, kMnistValidated, &rendered, &mnist,
                       &error) != 0) {
    std::fprintf(stderr, "dict_tuning: %s\n", error.c_str());
    return 1;
  }
  const DictBlock* dict =
      LoadTrainedDictionary(spec, "dict_tuning_" + std::string(argv[1]), &error);
  if (dict == nullptr) {
    std::fprintf(stderr, "dict_tuning: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %d samples, %d classes\n", argv[1], report.samples, report.classes);
  const uint32_t mask = set == glyphs::CharSet::kDigits     ? 1
                        : set == glyphs::CharSet::kCapitals ? 2
                                                            : 8;
  // Font faces and pen drawings apart: a face left out of training shows in
  // the first alone.
  std::vector<glyphs::Sample> fonts, drawn;
  for (glyphs::Sample& sample : rendered) (sample.face >= 0 ? fonts : drawn).push_back(sample);
  Report("fonts", dict, mask, fonts);
  // The faces read worst: where a face's own way of drawing is not learnt.
  std::vector<std::pair<double, std::string>> faces;
  for (int face = 0; face < measured->faceCount(); ++face) {
    std::vector<glyphs::Sample> own;
    for (const glyphs::Sample& sample : fonts) {
      if (sample.face == face) own.push_back(sample);
    }
    if (own.empty()) continue;
    std::vector<PackedChar> chars = PackSamples(own);
    const ClassifierFigures f = MeasureClassifier(dict, mask, chars);
    faces.emplace_back(100.0 * f.top1 / f.total,
                       measured->faceName(face) + "  " + WorstClassText(f));
  }
  std::sort(faces.begin(), faces.end());
  for (size_t i = 0; i < faces.size() && i < 4; ++i) {
    std::printf("    face %6.2f %%  %s\n", faces[i].first, faces[i].second.c_str());
  }
  Report("drawn", dict, mask, drawn);
  Report("mnist", dict, mask, mnist);
  return 0;
}
