// The pieces of ink of an area of the matrix: the cells an ink test takes,
// joined through their eight neighbours, each piece followed once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "reading/sheet_core.h"

template <typename Ink>
class ConnectedInk {
 public:
  // `ink(x, y)`: whether the cell is ink; cells outside `area` are none.
  ConnectedInk(const BoxRect& area, Ink ink)
      : area_(area),
        ink_(std::move(ink)),
        width_(std::max(0, area.right - area.left + 1)),
        seen_(static_cast<std::size_t>(width_) * std::max(0, area.bottom - area.top + 1), 0) {}

  // Whether (x, y) is ink of a piece not followed yet.
  bool Starts(int x, int y) const { return Inside(x, y) && !seen_[Index(x, y)] && ink_(x, y); }

  // Follows the piece of (x, y) (Starts), calling `visit(x, y)` on each of
  // its cells; returns the rectangle it spans.
  template <typename Visit>
  BoxRect Follow(int x, int y, Visit&& visit) {
    BoxRect extent{x, y, x, y};
    stack_.assign(1, {x, y});
    seen_[Index(x, y)] = 1;
    while (!stack_.empty()) {
      const auto [cx, cy] = stack_.back();
      stack_.pop_back();
      visit(cx, cy);
      extent = {std::min(extent.left, cx), std::min(extent.top, cy), std::max(extent.right, cx),
                std::max(extent.bottom, cy)};
      for (int ny = cy - 1; ny <= cy + 1; ++ny) {
        for (int nx = cx - 1; nx <= cx + 1; ++nx) {
          if (!Starts(nx, ny)) continue;
          seen_[Index(nx, ny)] = 1;
          stack_.push_back({nx, ny});
        }
      }
    }
    return extent;
  }

 private:
  bool Inside(int x, int y) const {
    return x >= area_.left && x <= area_.right && y >= area_.top && y <= area_.bottom;
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - area_.top) * width_ + (x - area_.left);
  }

  BoxRect area_;
  Ink ink_;
  int width_;
  std::vector<uint8_t> seen_;
  std::vector<std::pair<int, int>> stack_;
};
