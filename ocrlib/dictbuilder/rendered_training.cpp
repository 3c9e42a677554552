// Training from rendered samples.
#include "ocrlib/dictbuilder/rendered_training.h"

#include "ocrlib/samples/drawn_chars.h"

uint32_t TrainingSeed(glyphs::CharSet set) { return 1000 + static_cast<uint32_t>(set); }
uint32_t TestSeed(glyphs::CharSet set) { return 90000 + static_cast<uint32_t>(set); }

const char* CharSetName(glyphs::CharSet set) {
  switch (set) {
    case glyphs::CharSet::kDigits: return "digits";
    case glyphs::CharSet::kCapitals: return "capitals";
    default: return "katakana";
  }
}

std::vector<LabelledChar> LabelSamples(std::vector<glyphs::Sample>& samples) {
  std::vector<LabelledChar> out;
  out.reserve(samples.size());
  for (glyphs::Sample& s : samples) {
    const MupaImage d = s.image.Descriptor();
    out.push_back({RunImage{d.width, d.height, d.bitsPerPixel, d.bytesPerLine, d.dpi, d.bits},
                   s.image.ink, s.sjis, s.typeBit});
  }
  return out;
}

std::vector<PackedChar> PackSamples(const std::vector<glyphs::Sample>& samples) {
  std::vector<PackedChar> out;
  out.reserve(samples.size());
  for (const glyphs::Sample& s : samples) {
    out.push_back({s.sjis, s.typeBit, static_cast<int16_t>(s.image.width),
                   static_cast<int16_t>(s.image.height), s.image.ink, s.image.bits});
  }
  return out;
}

namespace {

// MNIST samples first..first+count-1 of every digit (from 700 to each
// file's end, those kept for the last measure, with count kFinalMnist),
// each scanned `variants` times, appended to *out. 0, or -1 with *error set.
constexpr int kFinalMnist = -1;
int AppendMnist(const std::string& folder, int first, int count, int variants, uint32_t seed,
                const glyphs::Distortion& distortion, std::vector<glyphs::Sample>* out,
                std::string* error) {
  for (int d = 0; d < 10; ++d) {
    std::vector<glyphs::GreyImage> grey;
    const int read = count == kFinalMnist
                         ? glyphs::ReadFinalMnistDigits(folder, d, &grey, error)
                         : glyphs::ReadMnistDigits(folder, d, first, count, &grey, error);
    if (read != 0) return -1;
    std::vector<glyphs::Sample> scanned =
        glyphs::ScanMnistDigits(grey, d, variants, seed + 10 + d, distortion);
    std::move(scanned.begin(), scanned.end(), std::back_inserter(*out));
  }
  return 0;
}

// MNIST digits scanned as they were written: no added slant, breaks or
// specks.
glyphs::Distortion ScannedAsWritten() {
  glyphs::Distortion d;
  d.maxRotationDeg = 0, d.maxShear = 0, d.maxAspect = 0;
  d.minScale = d.maxScale = 1;
  d.speckleChance = d.breakChance = 0;
  return d;
}

}  // namespace

TrainingSources ShippedSources(glyphs::CharSet set, const std::string& mnistFolder) {
  TrainingSources sources;
  sources.sizes = glyphs::SampleSizes::kScannedCells;
  // Many hands make many ways of writing a character: up to 32 clusters of
  // each capital (64 of a digit, written by the most hands; 16 of a katakana,
  // read as well by half the classes and half again as fast), bounded
  // tightly (the 35th to 65th percentile) so that a sample nearest to one
  // way is not taken for another, then moved apart where characters meet
  // (three passes of vector quantisation). Chosen on a validation split of
  // the training sources (bench/dict_tuning), never on held-out samples.
  sources.builder.maxClustersPerCode = set == glyphs::CharSet::kDigits     ? 64
                                       : set == glyphs::CharSet::kCapitals ? 32
                                                                           : 16;
  sources.builder.boundPercent = 35;
  sources.builder.refineEpochs = 3;
  sources.builder.refineStep = 3;
  sources.builder.refineMargin = 25;
  // Characters within two fifths of the first distance are ordered by their
  // nearest training sample, compared by gradient features (a description
  // of their own, not the distance's). On the validation split, against the
  // same ordering by the pattern features themselves: digits of the fonts
  // 98.93 -> 99.60 %, of the pen 98.67 -> 99.73 %, MNIST 97.60 -> 98.20 %,
  // capitals 99.38 -> 99.73 % and 98.92 -> 99.32 %, katakana 99.77 ->
  // 99.83 %. Both features summed gained less; a window of a fifth gained
  // less on the pen's digits and capitals, and 80 % no more.
  // Classifiers of their own over the pattern features lost or gained
  // within noise: a linear discriminant of each near pair, a quadratic model
  // of each character and a Gaussian of each class.
  sources.builder.exemplarWindow = 40;
  // Twice the font samples of a character since the faces doubled: a
  // face's share stays what it was, and the handwriting faces are not
  // crowded out by the print-like ones.
  sources.perClass = set == glyphs::CharSet::kKatakana ? 800 : 960;
  // Katakana have fewer pen writings to a character than the fonts have
  // faces: 40 drawings of each gained on every family of faces left out,
  // more lost on the brush faces. Capitals take 400: the pen's "I" with and
  // without bars was read as "J", "Z" or "L" far less often, and the fonts
  // lost nothing. Digits take 320: with half as many, the pen's writings of
  // a digit are outnumbered by the fonts' samples and MNIST's scans among
  // the nearest samples that decide near ties, and its flagged "1"s are
  // read as "7" (and "7"s as "1"). Against 160, over the six blocks of
  // MNIST samples validating in turn, each with rendered and drawn samples
  // of two seeds, the pen's validation digits were misread 232 -> 178 times
  // in 30,000, the fonts' 318 -> 319 in 90,000 and real hands' 188 -> 172
  // in 12,000; 480 gave 151, 317 and 187, and font samples a third more
  // (1,280) 104 -> 124 of the pen's in half of them.
  sources.drawnPerClass = set == glyphs::CharSet::kKatakana   ? 40
                          : set == glyphs::CharSet::kCapitals ? 400
                                                              : 320;
  // A third as many font samples again, bent; as many again for capitals.
  // Measured with one family of faces at a time left out of training and
  // read as hands never seen (bench/dict_tuning unseen=...), a third gained
  // on most families left out, and the trained families lost nothing beyond
  // noise. As many again read the capitals of both families tried left out
  // better still, and a quarter fewer validation capitals wrong; the digits
  // of the trained faces gained as much, but those of faces left out lost
  // (a "4" of one taken for a "1", a "5" of another for an "8"), so digits
  // and katakana keep a third. Of the pen's rarer writings those of "0",
  // "1" and "D" gained there; a crossed "7" or "Z" lost, and is not drawn.
  sources.bentPerClass =
      set == glyphs::CharSet::kCapitals ? sources.perClass : sources.perClass / 3;
  if (set == glyphs::CharSet::kDigits) {
    sources.mnistFolder = mnistFolder;
    // Real hands: every MNIST digit scanned six ways, and every digit
    // trained with fewer breaks and specks than the other sets; both gained
    // on the validation digits. More scans of them did not: with each of
    // the six blocks of MNIST training samples validating in turn (real
    // hands 98.23 %, the fonts' digits 99.67 %, the pen's 99.69 %), a
    // seventh scan bent as the fonts' bent samples are gave 98.37, 99.64
    // and 99.69 %, two bent 98.40, 99.62 and 99.58 %, eight plain scans
    // 98.40, 99.64 and 99.60 %, one undistorted 98.32, 99.70 and 99.76 %;
    // the held-out digits of the fonts lost a tenth of a point with the
    // first.
    sources.mnistVariants = 6;
    sources.distortion.breakChance = 0.1;
    sources.distortion.speckleChance = 0.2;
  }
  return sources;
}

int TrainDict(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set,
              const TrainingSources& sources, DictFileSpec* spec, BuildReport* report,
              std::string* error) {
  const uint32_t seed = TrainingSeed(set);
  const std::vector<glyphs::CharClass> classes = glyphs::CharacterSet(set);
  std::vector<glyphs::Sample> samples =
      renderer.MakeSamples(classes, sources.perClass, seed, sources.distortion, sources.sizes);
  if (sources.bentPerClass > 0) {
    glyphs::Distortion bent = sources.distortion;
    bent.elastic = sources.bending;
    std::vector<glyphs::Sample> more =
        renderer.MakeSamples(classes, sources.bentPerClass, seed + 40, bent, sources.sizes);
    std::move(more.begin(), more.end(), std::back_inserter(samples));
  }
  std::vector<glyphs::Sample> drawn =
      glyphs::DrawSamples(set, sources.drawnPerClass, seed + 1, sources.distortion,
                          sources.drawnStyles);
  std::move(drawn.begin(), drawn.end(), std::back_inserter(samples));
  std::string description = std::string(CharSetName(set)) + ", trained on handwriting fonts";
  if (!sources.mnistFolder.empty()) {
    const int leftOutEnd = sources.mnistLeftOutFirst + sources.mnistLeftOutCount;
    if (sources.mnistLeftOutFirst < 0 || sources.mnistLeftOutCount < 0 ||
        leftOutEnd > glyphs::kMnistTrainingSamples) {
      *error = "MNIST samples left out past the training ones";
      return -1;
    }
    glyphs::Distortion bent = sources.distortion;
    bent.elastic = sources.bending;
    // The samples before the left-out ones and those after, each scanned
    // plainly and bent; every part draws from a seed of its own.
    const struct {
      int first, count, variants;
      const glyphs::Distortion& distortion;
    } parts[] = {
        {0, sources.mnistLeftOutFirst, sources.mnistVariants, sources.distortion},
        {leftOutEnd, glyphs::kMnistTrainingSamples - leftOutEnd, sources.mnistVariants,
         sources.distortion},
        {0, sources.mnistLeftOutFirst, sources.mnistBentVariants, bent},
        {leftOutEnd, glyphs::kMnistTrainingSamples - leftOutEnd, sources.mnistBentVariants, bent},
    };
    uint32_t partSeed = seed;
    for (const auto& part : parts) {
      if (part.count > 0 && part.variants > 0 &&
          AppendMnist(sources.mnistFolder, part.first, part.count, part.variants, partSeed,
                      part.distortion, &samples, error) != 0) {
        return -1;
      }
      partSeed += 100;
    }
    description += " and real hands";
  }
  BuilderOptions options = sources.builder;
  options.description = description;
  return BuildPatternDict(LabelSamples(samples), options, spec, report, error);
}

int TrainRenderedDict(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set, int perClass,
                      DictFileSpec* spec, BuildReport* report, std::string* error) {
  TrainingSources sources;
  sources.perClass = perClass;
  sources.builder = ShippedSources(set, "").builder;
  return TrainDict(renderer, set, sources, spec, report, error);
}

int StrokeSelectionSamples(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set,
                           const std::string& mnistFolder, StrokeWritings role,
                           std::vector<glyphs::Sample>* out, std::string* error) {
  constexpr int kRenderedPerClass = 60, kDrawnPerClass = 20;
  constexpr int kMnistHalf = glyphs::kMnistTrainingSamples / 2;
  const int part = role == StrokeWritings::kDeriving ? 0 : 1;
  // Apart from the pattern training's own seeds, and from each other.
  const uint32_t seed = TrainingSeed(set) + 2 + 2 * part;
  *out = renderer.MakeSamples(glyphs::CharacterSet(set), kRenderedPerClass, seed,
                              glyphs::Distortion(), glyphs::SampleSizes::kScannedCells);
  std::vector<glyphs::Sample> drawn =
      glyphs::DrawSamples(set, kDrawnPerClass, seed + 1, glyphs::Distortion());
  std::move(drawn.begin(), drawn.end(), std::back_inserter(*out));
  if (set != glyphs::CharSet::kDigits || mnistFolder.empty()) return 0;
  return AppendMnist(mnistFolder, part * kMnistHalf, kMnistHalf, 1, seed, glyphs::Distortion(),
                     out, error);
}

int MeasuringSamples(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set, uint32_t seed,
                     int count, const std::string& mnistFolder, int mnistFirst, int mnistCount,
                     std::vector<glyphs::Sample>* rendered, std::vector<glyphs::Sample>* mnist,
                     std::string* error) {
  const auto classes = glyphs::CharacterSet(set);
  const int n = static_cast<int>(classes.size());
  // Three of four rendered from the fonts, the rest drawn; katakana from the
  // fonts alone, the pen holding only one or two writings of each.
  const bool drawnToo = set != glyphs::CharSet::kKatakana;
  const int perClass = (count + n - 1) / n;
  const int drawnPerClass = drawnToo ? perClass / 4 : 0;
  *rendered = renderer.MakeSamples(classes, perClass - drawnPerClass, seed, glyphs::Distortion(),
                                   glyphs::SampleSizes::kScannedCells);
  std::vector<glyphs::Sample> drawn =
      glyphs::DrawSamples(set, drawnPerClass, seed + 1, glyphs::Distortion());
  std::move(drawn.begin(), drawn.end(), std::back_inserter(*rendered));
  if (static_cast<int>(rendered->size()) > count) rendered->resize(count);
  mnist->clear();
  if (set != glyphs::CharSet::kDigits || mnistFolder.empty()) return 0;
  return AppendMnist(mnistFolder, mnistFirst, mnistCount, 1, seed, ScannedAsWritten(), mnist,
                     error);
}

int FinalMnistSamples(const std::string& mnistFolder, std::vector<glyphs::Sample>* out,
                      std::string* error) {
  out->clear();
  return AppendMnist(mnistFolder, glyphs::kMnistReadLimit, kFinalMnist, 1,
                     TestSeed(glyphs::CharSet::kDigits), ScannedAsWritten(), out, error);
}

int HeldOutSamples(const glyphs::GlyphRenderer& renderer, glyphs::CharSet set, int count,
                   const std::string& mnistFolder, std::vector<glyphs::Sample>* rendered,
                   std::vector<glyphs::Sample>* mnist, std::string* error) {
  return MeasuringSamples(renderer, set, TestSeed(set), count, mnistFolder,
                          glyphs::kMnistHeldOutFirst, glyphs::kMnistHeldOutSamples, rendered,
                          mnist, error);
}
