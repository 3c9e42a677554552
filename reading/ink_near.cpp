// The table of where ink lies near each place of the sheet matrix: each
// row's cells black within one and two columns, then those of the rows
// about it, once over the part of the matrix written, so that a question
// costs one cell however many cells about a place it covers.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "reading/sheet_core.h"

namespace {

std::size_t CellsOf(int width, int rows) { return static_cast<std::size_t>(width) * rows; }

}  // namespace

void InkNearTable::Build() {
  built_ = true;
  constexpr int pad = kFarthest;
  const MatrixExtent written = WrittenSheetExtent();
  // Locals in the loops: a byte written might be a member, which the loops
  // would then read again after every cell.
  const int width = width_ = written.columns + 2 * pad;
  const int height = height_ = written.rows + 2 * pad;
  // Row y's cells black within 1 (bit 0) and 2 columns (bit 1) of each
  // place, at row y + 2 * pad: the rows two beyond the table's either way
  // empty for the look down and up. Every cell is written once, none
  // cleared first.
  const std::unique_ptr<unsigned char[]> along(new unsigned char[CellsOf(width, height + 2 * pad)]);
  const auto emptyRows = [&](int from, int to) {
    std::memset(&along[CellsOf(width, from)], 0, CellsOf(width, to - from));
  };
  emptyRows(0, 2 * pad);
  emptyRows(written.rows + 2 * pad, height + 2 * pad);
  std::vector<unsigned char> black(width + 2 * pad, 0);  // from column -2 * pad
  for (int y = 0; y < written.rows; ++y) {
    const char* cells = SheetCellRow(y);
    for (int x = 0; x < written.columns; ++x) black[x + 2 * pad] = cells[x] == kCellBlack;
    unsigned char* out = &along[CellsOf(width, y + 2 * pad)];
    for (int t = 0; t < width; ++t) {
      const unsigned char* b = &black[t + pad];
      const unsigned one = b[-1] | b[0] | b[1];
      out[t] = static_cast<unsigned char>(one | (one | b[-2] | b[2]) << 1);
    }
  }
  near_.reset(new unsigned char[CellsOf(width, height)]);
  unsigned char* table = near_.get();
  for (int r = 0; r < height; ++r) {
    const unsigned char* mid = &along[CellsOf(width, r + pad)];
    const unsigned char *up = mid - width, *down = mid + width;
    const unsigned char *farUp = up - width, *farDown = down + width;
    unsigned char* out = table + CellsOf(width, r);
    for (int t = 0; t < width; ++t) {
      const unsigned within1 = up[t] | mid[t] | down[t];
      out[t] = static_cast<unsigned char>((within1 & 1) | ((within1 | farUp[t] | farDown[t]) & 2));
    }
  }
}

int InkNearTable::CountNear(bool down, int at, int from, int to, int step, int within) {
  if (from > to) return 0;
  if (!built_) Build();
  const int line = at + kFarthest;
  if (line < 0 || line >= (down ? width_ : height_)) return 0;
  // The places on the table: from the first at or past its start, a
  // whole number of steps on, to its end.
  const int length = down ? height_ : width_;
  int first = from + kFarthest;
  if (first < 0) first += (-first + step - 1) / step * step;
  const int last = std::min(to + kFarthest, length - 1);
  if (first > last) return 0;
  const std::size_t stride = down ? static_cast<std::size_t>(width_) : 1;
  const unsigned char* cell = near_.get() + (down ? line : CellsOf(width_, line)) + first * stride;
  const std::size_t jump = stride * step;
  const int bit = within - 1;
  int count = 0;
  for (int t = first; t <= last; t += step, cell += jump) count += *cell >> bit & 1;
  return count;
}
