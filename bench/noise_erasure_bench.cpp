// What the noise eraser costs a page now that it keeps the specks of a
// printed line: generated pages of the benchmark sheet, scanned with up to
// 200 specks, plain (a drop-out colour) and outlined so that a page holds
// tens of thousands of specks (dotted outlines, thin ones a light scan
// broke), each erased the plain way (every speck: as before the rule) and
// with the rule, the median of repeated runs on copies of the page.
//
//   noise_erasure_bench [runs]   (default 21)
//
// Target: at most 10 ms a page with the rule (a page's fields take some
// 50 ms to read).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/reading_sheet.h"
#include "platform/component_eraser.h"
#include "reading/sheet_core.h"
#include "tools/sheetgen/page_reader.h"

namespace {

constexpr double kTargetMs = 10;

struct PageKind {
  const char* title;
  bool printedOutlines, outlinesOnBoxes;
  OutlineStroke stroke;
  ScanTone tone;
  int dpi;
};
const PageKind kKinds[] = {
    {"drop-out", false, false, OutlineStroke::kSolid, ScanTone::kNormal, 300},
    {"dotted as printed here", true, false, OutlineStroke::kDotted, ScanTone::kNormal, 300},
    {"dotted on the boxes, heavy scan", false, true, OutlineStroke::kDotted, ScanTone::kHeavy, 400},
    {"solid on the boxes, light scan", false, true, OutlineStroke::kSolid, ScanTone::kLight, 200},
    {"dashed on the boxes, light scan", false, true, OutlineStroke::kDashed, ScanTone::kLight, 200},
};

// The designer's default noise size (0.4 mm).
constexpr int kDefaultNoiseSize = 2;

struct Timing {
  double ms;
  long erased;
};

// The median time of `runs` erasures of copies of `page`, lines kept or not.
Timing TimeErasure(const SheetBitmap& page, bool keepLines, int runs) {
  std::vector<double> times;
  long erased = 0;
  const int speckSize = SpeckSizeForNoise(kDefaultNoiseSize, page.dpi);
  const std::size_t size = static_cast<std::size_t>(page.bytesPerLine) * page.height;
  for (int run = 0; run < runs; ++run) {
    std::vector<uint8_t> copy(page.bits, page.bits + size);
    SpeckImage pixels{page.width,  page.height, page.bytesPerLine, page.polarity == 0,
                      copy.data(), keepLines ? page.dpi : 0};
    const auto start = std::chrono::steady_clock::now();
    EraseSpecks(pixels, 0, 0, page.width - 1, page.height - 1, speckSize, &erased);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return {times[runs / 2], erased};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const SheetDefinition sheet = BenchmarkSheet();
  std::printf("speck erasure of a page, median of %d runs (ms):\n", runs);
  std::printf("  %-34s %4s %14s %14s %10s %10s %7s\n", "page", "dpi", "specks (plain)",
              "(lines kept)", "plain", "lines kept", "ratio");
  double worst = 0;
  uint32_t seed = 0;
  for (const PageKind& kind : kKinds) {
    SheetRandom random(++seed);
    SheetRequest request;
    request.dpi = kind.dpi;
    request.seed = seed;
    request.printedOutlines = kind.printedOutlines;
    request.outlinesOnBoxes = kind.outlinesOnBoxes;
    request.outlineStroke = kind.stroke;
    request.fills = RandomFills(sheet, "0001", 0.3, random);
    request.scan.specks = 200;
    request.scan.tone = kind.tone;
    const GeneratedSheet generated = GenerateSheet(sheet, request);
    if (!generated.error.empty()) {
      std::fprintf(stderr, "%s\n", generated.error.c_str());
      return 1;
    }
    const SheetImage page = SheetImageFromGenerated(generated);
    const Timing plain = TimeErasure(page.bitmap, false, runs);
    const Timing kept = TimeErasure(page.bitmap, true, runs);
    worst = std::max(worst, kept.ms);
    std::printf("  %-34s %4d %14ld %14ld %10.2f %10.2f %7.2f\n", kind.title, kind.dpi, plain.erased,
                kept.erased, plain.ms, kept.ms, kept.ms / plain.ms);
  }
  std::printf("  slowest page with lines kept: %.2f ms; target at most %.0f ms (ratio %.2f): %s\n",
              worst, kTargetMs, worst / kTargetMs, worst <= kTargetMs ? "met" : "not met");
  return 0;
}
