#include "reading/rubbed_out_fill.h"

#include <algorithm>
#include <utility>

namespace {

bool Inside(const BoxRect& box, int x, int y) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

}  // namespace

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
  const BoxRect around{looked.left - beyond, looked.top - beyond, looked.right + beyond,
                       looked.bottom + beyond};
  const int w = around.right - around.left + 1, h = around.bottom - around.top + 1;
  std::vector<uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
  const auto index = [&](int x, int y) {
    return static_cast<std::size_t>(y - around.top) * w + (x - around.left);
  };
  std::vector<std::pair<int, int>> stack;
  for (int y = looked.top; y <= looked.bottom; ++y) {
    for (int x = looked.left; x <= looked.right; ++x) {
      if (seen[index(x, y)] || !own(x, y)) continue;
      int left = x, right = x, top = y, bottom = y;
      stack.assign(1, {x, y});
      seen[index(x, y)] = 1;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        left = std::min(left, cx), right = std::max(right, cx), top = std::min(top, cy),
        bottom = std::max(bottom, cy);
        for (int ny = cy - 1; ny <= cy + 1; ++ny) {
          for (int nx = cx - 1; nx <= cx + 1; ++nx) {
            if (!Inside(around, nx, ny) || seen[index(nx, ny)] || !own(nx, ny)) continue;
            seen[index(nx, ny)] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      if (right - left + 1 >= across || bottom - top + 1 >= down) return false;
    }
  }
  return true;
}
