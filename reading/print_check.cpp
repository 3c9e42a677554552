// Whether a field stands where the scale its page shows puts its printed
// outlines (print_check.h).
#include "reading/print_check.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// How far a field's outlines may stand off the place the page's scale
// gives them: a pixel of the scale's rounding at the page's foot, one of
// the line's own width and one of a dotted line's broken ends.
constexpr double kStrayMm = 0.3;
// How far about that place their lines are looked for: less than the
// millimetre between boxes a row or a field apart, whose sides lie a
// millimetre from theirs.
constexpr double kReachMm = 0.8;
// The share of a field's sides on lines beyond its stray that shows its
// print stands there, and how much more than at its place: a dotted line a
// copy broke lies on half of the places or fewer, and a fill in a box
// beside a side takes some of them where no line is.
constexpr double kOnLines = 0.3;
constexpr double kClearlyBetter = 0.2;

// Whether a cell within a pixel of (x, y) either way is black.
bool BlackNear(int x, int y) {
  for (int row = std::max(y - 1, 0); row <= std::min(y + 1, kMatrixRows - 1); ++row) {
    const char* cells = SheetCellRow(row);
    for (int col = std::max(x - 1, 0); col <= std::min(x + 1, kMatrixColumns - 1); ++col) {
      if (cells[col] == kCellBlack) return true;
    }
  }
  return false;
}

// Share of the places along the middle thirds of the rectangles' left and
// right sides, every other pixel, that are black within a pixel, the
// rectangles moved `by` pixels across. Only the sides across the page tell:
// the rows of a grid stand a millimetre apart, and a row's top moved up
// lies on the line of the row above.
double SidesOnLines(const std::vector<BoxRect>& rects, int by) {
  long black = 0, places = 0;
  for (const BoxRect& r : rects) {
    const int third = (r.bottom - r.top) / 3;
    for (int y = r.top + third; y <= r.bottom - third; y += 2) {
      black += BlackNear(r.left + by, y) + BlackNear(r.right + by, y);
      places += 2;
    }
  }
  return places == 0 ? 0.0 : static_cast<double>(black) / places;
}

// The best share of the outlines on lines within `stray` of their place
// (`near`), and beyond it within `reach` (`far`), across the page.
struct AxisFit {
  double near = 0, far = 0;
};
AxisFit FitAlong(const std::vector<BoxRect>& rects, int stray, int reach) {
  AxisFit fit;
  for (int by = -reach; by <= reach; ++by) {
    const double share = SidesOnLines(rects, by);
    double& best = std::abs(by) <= stray ? fit.near : fit.far;
    best = std::max(best, share);
  }
  return fit;
}

// Whether the boxes a field was read at stand more than half a box across
// or down off the place the page's scale gives them (`placed`): outlines
// followed from field to field down a long grid onto the row or the box
// beside their own, which lie on lines as well as their own do.
bool ReadBesideItsPlace(const std::vector<BoxRect>& readAt, const std::vector<BoxRect>& placed) {
  for (std::size_t i = 0; i < readAt.size() && i < placed.size(); ++i) {
    const BoxRect& r = readAt[i];
    const BoxRect& p = placed[i];
    if (2 * std::abs(r.left - p.left) > p.right - p.left ||
        2 * std::abs(r.top - p.top) > p.bottom - p.top) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool FieldLeavesItsPrint(const PageScale& scale, int mode, const FieldBoxLayout& layout,
                         int boxCount, const std::vector<BoxRect>& readAt, int dpi) {
  if (mode != 1 && mode != 2) return false;
  if (!scale.outlinesShown || layout.checkFlag != 1 || layout.densityKind != 3) return false;
  if (ReadBesideItsPlace(readAt, LayoutFieldBoxes(layout, boxCount, dpi))) return true;
  const int stray = std::max(1, MmToPixels(kStrayMm, dpi));
  const int reach = MmToPixels(kReachMm, dpi);
  // Where the page's outlines stand about the boxes: on their own
  // rectangles, or where the sheet print puts them; the one that lies on
  // lines at the field's place is its print.
  AxisFit fit;
  for (const std::vector<BoxRect>& rects :
       {OuterFieldBoxes(layout, boxCount), PrintedOutlineRects(layout, boxCount, dpi)}) {
    const AxisFit along = FitAlong(rects, stray, reach);
    if (along.near > fit.near) fit = along;
  }
  return fit.far >= kOnLines && fit.far >= fit.near + kClearlyBetter;
}
