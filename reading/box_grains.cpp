// A grain is a speck, a piece of ink no larger than the speck size the page
// was cleaned of (nor 0.4 mm) every way taken as it lies on the page
// (beyond the box's measure too), that lies apart from other ink. The noise
// eraser leaves a speck only where it lies in a row with others, as the
// pieces of a dotted or broken printed line do; the print stands on a box's
// sides, clear of its measure, so a speck there is a grain of a fill rubbed
// out, dust, or noise in a row by chance. Looked for only in boxes near
// their threshold, and the look stops once the box is marked without them.
#include "reading/box_grains.h"

#include <algorithm>
#include <utility>

#include "reading/connected_ink.h"

namespace {

// Grains lie apart: the ink within `reach` cells of a grain's bounding box
// covers less than a fifth of it (a rubbed-out fill leaves its grains a
// twentieth of the box under them or less), while the pieces a light scan
// broke a person's stroke into mostly crowd along it.
constexpr int kGrainSurroundings = 5;

bool Black(int x, int y) { return SheetCell(x, y) == kCellBlack; }

bool Inside(const BoxRect& box, int x, int y) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

bool LiesApart(int left, int top, int right, int bottom, int reach) {
  const BoxRect around{left - reach, top - reach, right + reach, bottom + reach};
  long black = 0;
  for (int y = around.top; y <= around.bottom; ++y) {
    for (int x = around.left; x <= around.right; ++x) black += Black(x, y);
  }
  const long cells = static_cast<long>(around.right - around.left + 1) * (around.bottom - around.top + 1);
  return kGrainSurroundings * black < cells;
}

// The grains of LeaveOutGrains, unsorted.
std::vector<int64_t> GrainsUnmarking(const BoxRect& measured, long black, long own, long counted,
                                     int threshold, int dpi) {
  const auto density = [counted](long ink) {
    return std::min(1000, DensityPerMille({ink, counted}, 3));
  };
  const auto marked = [&](long ink) { return density(ink) >= threshold; };
  std::vector<int64_t> grains;
  int speckSize = SheetSpeckSize();
  if (!GrainsMayUnmark(density(own), threshold) || speckSize <= 0 ||
      measured.left > measured.right || measured.top > measured.bottom) {
    return grains;
  }
  const int reach = MmToPixels(0.5, dpi);
  // A grain is a pixel or two, thickened by a heavy scan; a larger piece
  // kept in a row is a piece of a stroke.
  speckSize = std::min(speckSize, MmToPixels(0.4, dpi));
  // A speck with a cell in the measure lies within its size of it.
  const BoxRect around{measured.left - speckSize, measured.top - speckSize,
                       measured.right + speckSize, measured.bottom + speckSize};
  // The box keeps its ink beyond the measure's and that of the measure in
  // pieces larger than grains.
  long kept = own - black, inGrains = 0;
  ConnectedInk pieces(around, Black);
  std::vector<std::pair<int, int>> piece;
  for (int y = measured.top; y <= measured.bottom; ++y) {
    for (int x = measured.left; x <= measured.right; ++x) {
      if (!pieces.Starts(x, y)) continue;
      long inMeasure = 0;
      piece.clear();
      const BoxRect extent = pieces.Follow(x, y, [&](int cx, int cy) {
        piece.push_back({cx, cy});
        inMeasure += Inside(measured, cx, cy);
      });
      if (extent.right - extent.left + 1 > speckSize || extent.bottom - extent.top + 1 > speckSize ||
          !LiesApart(extent.left, extent.top, extent.right, extent.bottom, reach)) {
        kept += inMeasure;
        if (marked(kept)) return {};
        continue;
      }
      inGrains += inMeasure;
      for (const auto& [px, py] : piece) {
        if (Inside(measured, px, py)) grains.push_back(static_cast<int64_t>(py) * kMatrixColumns + px);
      }
    }
  }
  if (marked(own - inGrains)) return {};
  return grains;
}

}  // namespace

long LeaveOutGrains(const BoxRect& measured, long black, long own, long counted, int threshold,
                    int dpi, std::vector<int64_t>* notOwned) {
  std::vector<int64_t> grains = GrainsUnmarking(measured, black, own, counted, threshold, dpi);
  if (grains.empty()) return 0;
  std::sort(grains.begin(), grains.end());
  const std::size_t before = notOwned->size();
  notOwned->insert(notOwned->end(), grains.begin(), grains.end());
  std::inplace_merge(notOwned->begin(), notOwned->begin() + before, notOwned->end());
  notOwned->erase(std::unique(notOwned->begin(), notOwned->end()), notOwned->end());
  return static_cast<long>(notOwned->size() - before);
}
