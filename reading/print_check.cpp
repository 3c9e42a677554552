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
// How far about that place their lines are looked for at the place's
// own scale: less than the millimetre between boxes a row or a field
// apart, whose sides lie a millimetre from theirs.
constexpr double kReachMm = 0.8;
// How far they are looked for beyond it, each box moved by a shift that
// grows evenly along the field as far as a scale 3.5 % off moves its last
// box beyond its first (the span of scales the reader takes): half the
// step from box to box, beyond which the sides of the box beside come
// nearer than their own, but no more than half a 5 mm step, beyond which
// the lines of another field may stand.
constexpr double kFarthestReachMm = 2.5;
constexpr double kMostDrift = 0.035;
// The share of a field's sides on lines beyond its stray that shows its
// print stands there, and how much more than at its place: a dotted line a
// copy broke lies on half of the places or fewer, and a fill in a box
// beside a side takes some of them where no line is. Beyond 0.8 mm, or
// drifting along the field, a fit chases the broken ends of dotted lines
// and other fields' lines: there half its places must lie on lines.
constexpr double kOnLines = 0.3;
constexpr double kOnLinesFarther = 0.5;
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

// Black places (within a pixel) along the middle third of a rectangle's
// left and right sides, every other pixel, the rectangle moved `by` pixels
// across, and how many places were looked at. Only the sides across the
// page tell: the rows of a grid stand a millimetre apart, and a row's top
// moved up lies on the line of the row above.
struct SideCount {
  int black = 0, places = 0;
};
SideCount SidesOnLines(const BoxRect& r, int by) {
  SideCount count;
  const int third = (r.bottom - r.top) / 3;
  for (int y = r.top + third; y <= r.bottom - third; y += 2) {
    count.black += BlackNear(r.left + by, y) + BlackNear(r.right + by, y);
    count.places += 2;
  }
  return count;
}

// The best share of the outlines on lines within `stray` of their place
// (`near`); beyond it within `nearReach`, all moved alike (`far`); and
// beyond that within `reach`, or moved by a shift that grows evenly along
// the field by up to 3.5 % of the span from its first box to its last
// (`farther`). A field placed at a wrong scale stands off its outlines by
// more from box to box along its row, so that no one shift lays them all
// on their lines: at 400 dpi a ten-box row 1 % off drifts by 9 pixels.
struct AxisFit {
  double near = 0, far = 0, farther = 0;
};
AxisFit FitAlong(const std::vector<BoxRect>& rects, int stray, int nearReach, int reach) {
  if (rects.empty()) return {};
  int first = rects[0].left, last = rects[0].left;
  for (const BoxRect& r : rects) {
    first = std::min(first, r.left);
    last = std::max(last, r.left);
  }
  const int span = last - first;
  const int most = static_cast<int>(kMostDrift * span);
  // The black places of every box at every shift, looked up by each line
  // of shifts below: its first box within `reach`, the others as far
  // beyond as the drift takes them.
  const int widest = reach + most;
  const int shifts = 2 * widest + 1;
  std::vector<int> black(rects.size() * shifts);
  long places = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (int by = -widest; by <= widest; ++by) {
      const SideCount count = SidesOnLines(rects[i], by);
      black[i * shifts + by + widest] = count.black;
      if (by == 0) places += count.places;
    }
  }
  if (places == 0) return {};
  long near = 0, far = 0, farther = 0;
  for (int grown = -most; grown <= most; ++grown) {
    for (int start = -reach; start <= reach; ++start) {
      long sum = 0;
      int farthest = 0;
      for (std::size_t i = 0; i < rects.size(); ++i) {
        const int by = start + (span > 0 ? grown * (rects[i].left - first) / span : 0);
        sum += black[i * shifts + by + widest];
        farthest = std::max(farthest, std::abs(by));
      }
      // A drift that keeps every box within 0.8 mm is a scale a little
      // off, which reads the boxes right.
      if (grown != 0 && farthest > stray && farthest <= nearReach) continue;
      long& best = farthest <= stray       ? near
                   : farthest <= nearReach ? far
                                           : farther;
      best = std::max(best, sum);
    }
  }
  return {static_cast<double>(near) / places, static_cast<double>(far) / places,
          static_cast<double>(farther) / places};
}

// The best share of the outlines on lines moved alike by up to `stray`.
double SharedAt(const std::vector<BoxRect>& rects, int stray) {
  long best = 0, places = 0;
  for (int by = -stray; by <= stray; ++by) {
    long black = 0;
    places = 0;
    for (const BoxRect& r : rects) {
      const SideCount count = SidesOnLines(r, by);
      black += count.black;
      places += count.places;
    }
    best = std::max(best, black);
  }
  return places == 0 ? 0.0 : static_cast<double>(best) / places;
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
  const double step = layout.boxWidth + std::max(layout.pitch, 0.0);
  const int nearReach = MmToPixels(kReachMm, dpi);
  const int reach = std::max(nearReach, std::min(static_cast<int>(step / 2),
                                                 MmToPixels(kFarthestReachMm, dpi)));
  // Where the page's outlines stand about the boxes: on their own
  // rectangles, or where the sheet print puts them; the one that lies on
  // lines at the field's place is its print.
  const std::vector<BoxRect> printings[] = {OuterFieldBoxes(layout, boxCount),
                                            PrintedOutlineRects(layout, boxCount, dpi)};
  // Outlines that lie on their lines at their place leave no fit off it
  // clearly better: the search beyond is spared.
  for (const std::vector<BoxRect>& rects : printings) {
    if (SharedAt(rects, stray) > 1 - kClearlyBetter) return false;
  }
  AxisFit fit;
  for (const std::vector<BoxRect>& rects : printings) {
    const AxisFit along = FitAlong(rects, stray, nearReach, reach);
    if (along.near > fit.near) fit = along;
  }
  return (fit.far >= kOnLines && fit.far >= fit.near + kClearlyBetter) ||
         (fit.farther >= kOnLinesFarther && fit.farther >= fit.near + kClearlyBetter);
}
