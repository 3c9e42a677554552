#include "reading/rubbed_out_fill.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "reading/connected_ink.h"

bool MayBeAFillRubbedOut(const BoxRect& measured, const BoxRect& looked,
                         const std::vector<int64_t>& notOwned, int density, int threshold) {
  if (threshold <= 0 || density < threshold || 2 * density >= 3 * threshold) return false;
  if (looked.left > looked.right || looked.top > looked.bottom) return false;
  // A piece reaching half the measure's side; the measure is never more
  // than the box it lies in.
  const int across = (measured.right - measured.left + 2) / 2;
  const int down = (measured.bottom - measured.top + 2) / 2;
  const auto own = [&](int x, int y) {
    return SheetCell(x, y) == kCellBlack &&
           !std::binary_search(notOwned.begin(), notOwned.end(),
                               static_cast<int64_t>(y) * kMatrixColumns + x);
  };
  // A piece is followed beyond the box too: a stroke that comes in over
  // its side (a fill of the box beside run over, a line along it) is no
  // crumb, however little of it lies in the box.
  const int beyond = std::max(across, down);
  ConnectedInk pieces(BoxRect{looked.left - beyond, looked.top - beyond, looked.right + beyond,
                           looked.bottom + beyond},
                   own);
  for (int y = looked.top; y <= looked.bottom; ++y) {
    for (int x = looked.left; x <= looked.right; ++x) {
      if (!pieces.Starts(x, y)) continue;
      const BoxRect extent = pieces.Follow(x, y, [](int, int) {});
      if (extent.right - extent.left + 1 >= across || extent.bottom - extent.top + 1 >= down) {
        return false;
      }
    }
  }
  return true;
}

namespace {

// How the ink about the outline of one box lies along one side: its
// places, and the most places one after the other where ink within `slack`
// cells of the outline is a thin line (no more than `thin` cells across it
// within `slack` + `thin` either way: no fill runs over the side there). A
// dotted or dashed print, or one a copy's resampling broke, leaves short
// stretches.
struct SideInk {
  int places = 0, longestLine = 0;
};

// The places along side `side` (left, right, top, bottom) of `outer`,
// the corners (where the outlines across meet it) left out, and the line
// of cells it stands on.
struct OutlineSide {
  bool vertical;
  int at, from, to;
};
OutlineSide SideOfOutline(const BoxRect& outer, int side) {
  const bool vertical = side < 2;
  return {vertical, side == 0 ? outer.left : side == 1 ? outer.right : side == 2 ? outer.top : outer.bottom,
          (vertical ? outer.top : outer.left) + 2, (vertical ? outer.bottom : outer.right) - 2};
}

// Whether the cells `reach` either way across `side`, all along it, lie in
// the matrix.
bool InMatrix(const OutlineSide& side, int reach) {
  return side.at - reach >= 0 && side.at + reach < (side.vertical ? kMatrixColumns : kMatrixRows) &&
         side.from >= 0 && side.to < (side.vertical ? kMatrixRows : kMatrixColumns);
}

// Black cells across `side` at `along` from `-reach` to `reach`, and of
// them within `slack` of the outline.
std::pair<int, int> InkAcross(const OutlineSide& side, int along, int reach, int slack) {
  int near = 0, across = 0;
  for (int off = -reach; off <= reach; ++off) {
    const char cell =
        side.vertical ? SheetCellRow(along)[side.at + off] : SheetCellRow(side.at + off)[along];
    if (cell != kCellBlack) continue;
    ++across;
    near += off >= -slack && off <= slack;
  }
  return {near, across};
}

SideInk InkAlongOutline(const BoxRect& outer, int side, int slack, int thin) {
  const OutlineSide line = SideOfOutline(outer, side);
  const int reach = slack + thin;
  SideInk ink;
  if (!InMatrix(line, reach)) return ink;
  int run = 0;
  for (int along = line.from; along <= line.to; ++along, ++ink.places) {
    const auto [near, across] = InkAcross(line, along, reach, slack);
    run = near > 0 && across <= thin ? run + 1 : 0;
    ink.longestLine = std::max(ink.longestLine, run);
  }
  return ink;
}

// Whether ink lies within `slack` of the outline about halfway along
// `side`, a place either way of its middle: a line along half its places
// or more passes there, and print dotted, dashed or broken shows there.
bool InkHalfwayAlong(const BoxRect& outer, int side, int slack) {
  const OutlineSide line = SideOfOutline(outer, side);
  if (line.to < line.from || !InMatrix(line, slack)) return false;
  const int places = line.to - line.from + 1;
  const int first = std::max(line.from, line.from + (places - 1) / 2 - 1);
  const int last = std::min(line.to, line.from + places / 2 + 1);
  // Row by row of the matrix: across a side down the page, along one
  // across it.
  if (line.vertical) {
    for (int along = first; along <= last; ++along) {
      if (std::memchr(SheetCellRow(along) + line.at - slack, kCellBlack, 2 * slack + 1)) return true;
    }
    return false;
  }
  for (int at = line.at - slack; at <= line.at + slack; ++at) {
    if (std::memchr(SheetCellRow(at) + first, kCellBlack, last - first + 1)) return true;
  }
  return false;
}

}  // namespace

std::vector<bool> OutlinesKeptByInkOverThem(const std::vector<BoxRect>& outer,
                                            const std::vector<int>& densities,
                                            const std::vector<int>& insides, int threshold,
                                            int dpi) {
  const std::size_t count = outer.size();
  std::vector<bool> kept(count, false);
  if (count < 4 || threshold <= 0) return kept;
  // Where a box stands off its place on the page, and how broad a thin
  // line is, thickened by a heavy scan or doubled where a fill's edge lies
  // beside the print.
  const int slack = std::max(2, MmToPixels(0.25, dpi));
  const int thin = MmToPixels(0.3, dpi) + 1;
  // Marked by ink beyond its measure a little over its threshold, a
  // box's mark may be what an eraser left at two edges or more; read
  // empty, a fill thinned to its edges all round. A line along half a
  // side passes its middle: a look there first, side by side while the
  // sides needed may still show one.
  std::vector<std::array<bool, 4>> halfway(count, {false, false, false, false});
  std::vector<int> sidesNeeded(count, 0);
  bool anyDoubtful = false;
  for (std::size_t i = 0; i < count; ++i) {
    const bool marked = densities[i] >= threshold;
    if (marked && (insides[i] >= threshold || 2 * densities[i] >= 3 * threshold)) continue;
    const int needed = marked ? 2 : 4;
    int shown = 0;
    for (int side = 0; side < 4 && shown + 4 - side >= needed; ++side) {
      halfway[i][side] = InkHalfwayAlong(outer[i], side, slack);
      shown += halfway[i][side];
    }
    if (shown < needed) continue;
    sidesNeeded[i] = needed;
    anyDoubtful = true;
  }
  if (!anyDoubtful) return kept;
  // A field that shows ink so on more than one side of more than half its
  // boxes (of all but three), print kept about them, has no box doubtful.
  const std::size_t bareNeeded = std::max<std::size_t>(3, (count + 1) / 2);
  std::size_t shownAbout = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int shown = 0;
    for (int side = 0; side < 4 && shown < 2; ++side) {
      shown += sidesNeeded[i] > 0 ? halfway[i][side] : InkHalfwayAlong(outer[i], side, slack);
    }
    shownAbout += shown > 1;
    if (count - shownAbout < bareNeeded) return kept;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (sidesNeeded[i] == 0) continue;
    int lined = 0;
    for (int side = 0; side < 4; ++side) {
      if (!halfway[i][side]) continue;
      const SideInk ink = InkAlongOutline(outer[i], side, slack, thin);
      lined += ink.places > 0 && 2 * ink.longestLine >= ink.places;
    }
    kept[i] = lined >= sidesNeeded[i];
  }
  return kept;
}
