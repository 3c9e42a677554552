#include "reading/rubbed_out_fill.h"

#include <algorithm>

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
