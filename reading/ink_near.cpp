// The table of where ink lies near each place of the sheet matrix: each
// row's cells black within one and two columns, then those of the rows
// about it, once over the part of the matrix written, so that a question
// costs one cell however many cells about a place it covers. Eight cells
// are worked at a time, a byte each, and the table's memory is kept from
// one page's table to the next: a page at 400 dpi is some 15 million cells.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "reading/sheet_core.h"

namespace {

std::size_t CellsOf(int width, int rows) { return static_cast<std::size_t>(width) * rows; }

constexpr uint64_t kEachByte = 0x0101010101010101ull;

uint64_t EightAt(const unsigned char* at) {
  uint64_t eight;
  std::memcpy(&eight, at, sizeof eight);
  return eight;
}
void PutEight(unsigned char* at, uint64_t eight) { std::memcpy(at, &eight, sizeof eight); }

// 1 in each byte of eight cells from `cells` that is black, else 0.
uint64_t BlackBytes(const char* cells) {
  uint64_t eight;
  std::memcpy(&eight, cells, sizeof eight);
  const uint64_t other = eight ^ kEachByte * static_cast<unsigned char>(kCellBlack);
  // The top bit of each byte that is not black (no carry leaves a byte).
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t notBlack = ((other & kLow7) + kLow7) | other;
  return ~notBlack >> 7 & kEachByte;
}

// The table of the last page, whose memory the next one's takes.
std::vector<unsigned char>& SpareTable() {
  static thread_local std::vector<unsigned char> spare;
  return spare;
}

}  // namespace

InkNearTable::~InkNearTable() {
  if (near_.capacity() > SpareTable().capacity()) SpareTable() = std::move(near_);
}

void InkNearTable::Build() {
  built_ = true;
  constexpr int pad = kFarthest, reach = 2 * pad + 1;
  const MatrixExtent written = WrittenSheetExtent();
  // Locals in the loops: a byte written might be a member, which the loops
  // would then read again after every cell.
  const int width = width_ = written.columns + 2 * pad;
  const int height = height_ = written.rows + 2 * pad;
  // Matrix row y's cells black within 1 (bit 0) and 2 columns (bit 1) of
  // each place, for the rows `reach` about the table row being built: row
  // y in slot (y + reach) % reach, the rows beyond the matrix's written
  // ones empty. Eight spare bytes past each row for the last eight read.
  const std::size_t stride = static_cast<std::size_t>(width) + 8;
  std::vector<unsigned char> along(stride * reach, 0);
  const auto alongRow = [&](int y) { return &along[stride * ((y + reach) % reach)]; };
  std::vector<unsigned char> black(static_cast<std::size_t>(width) + 2 * pad + 8, 0);  // from column -2 * pad
  unsigned char* const b = black.data() + 2 * pad;
  const auto takeRow = [&](int y) {
    unsigned char* out = alongRow(y);
    if (y < 0 || y >= written.rows) {
      std::memset(out, 0, width);
      return;
    }
    const char* cells = SheetCellRow(y);
    int x = 0;
    for (; x + 8 <= written.columns; x += 8) PutEight(b + x, BlackBytes(cells + x));
    for (; x < written.columns; ++x) b[x] = cells[x] == kCellBlack;
    // Cells are 0 or 1: shifted, bit 0 of a byte becomes its bit 1 alone.
    for (int t = 0; t < width; t += 8) {
      const unsigned char* at = b - pad + t;  // the place of table column t
      const uint64_t one = EightAt(at - 1) | EightAt(at) | EightAt(at + 1);
      PutEight(out + t, one | (one | EightAt(at - 2) | EightAt(at + 2)) << 1);
    }
  };
  for (int y = -2 * pad; y < 0; ++y) takeRow(y);
  std::vector<unsigned char>& table = near_;
  table = std::move(SpareTable());
  table.resize(CellsOf(width, height));
  for (int r = 0; r < height; ++r) {
    const int y = r - pad;  // the matrix row of table row r
    takeRow(y + pad);
    const unsigned char *mid = alongRow(y), *up = alongRow(y - 1), *down = alongRow(y + 1);
    const unsigned char *farUp = alongRow(y - 2), *farDown = alongRow(y + 2);
    unsigned char* out = table.data() + CellsOf(width, r);
    int t = 0;
    for (; t + 8 <= width; t += 8) {
      const uint64_t within1 = EightAt(up + t) | EightAt(mid + t) | EightAt(down + t);
      const uint64_t within2 = within1 | EightAt(farUp + t) | EightAt(farDown + t);
      PutEight(out + t, (within1 & kEachByte) | (within2 & 2 * kEachByte));
    }
    for (; t < width; ++t) {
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
  const unsigned char* cell = near_.data() + (down ? line : CellsOf(width_, line)) + first * stride;
  const std::size_t jump = stride * step;
  const int bit = within - 1;
  int count = 0;
  for (int t = first; t <= last; t += step, cell += jump) count += *cell >> bit & 1;
  return count;
}
