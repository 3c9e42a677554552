// The table of where ink lies near each place of the sheet matrix: each
// row's cells black within one and two columns, then those of the rows
// about it, once over the part of the matrix written, so that a question
// costs one cell however many cells about a place it covers. A page at 400
// dpi is some 15 million cells, most of whose rows hold no ink: a row is
// looked at sixteen cells at a time only where ink lies within two rows,
// and the table's memory is kept from one page's table to the next.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "reading/sheet_core.h"

namespace {

std::size_t CellsOf(int width, int rows) { return static_cast<std::size_t>(width) * rows; }

// Sixteen cells in one register, a byte each (GCC's and Clang's vectors).
typedef unsigned char Cells16 __attribute__((vector_size(16)));
constexpr int kCells16 = 16;

Cells16 Load16(const void* at) {
  Cells16 cells;
  std::memcpy(&cells, at, sizeof cells);
  return cells;
}
void Store16(void* at, Cells16 cells) { std::memcpy(at, &cells, sizeof cells); }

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
  // y in slot (y + reach) % reach, and whether it holds ink. The rows
  // beyond the matrix's written ones are empty. Sixteen bytes spare past
  // each row for the last sixteen cells taken.
  const std::size_t stride = static_cast<std::size_t>(width) + kCells16;
  std::vector<unsigned char> along(stride * reach, 0);
  bool inked[reach] = {};
  const auto slotOf = [](int y) { return (y + reach) % reach; };
  // Row y's cells 1 where black, from column -2 * pad; 0 beyond the written ones.
  std::vector<unsigned char> black(static_cast<std::size_t>(width) + 2 * pad + kCells16, 0);
  unsigned char* const b = black.data() + 2 * pad;
  const Cells16 blackCell = Cells16{} + static_cast<unsigned char>(kCellBlack);
  // Empty rows stored sixteen cells at a time, the empty cells hidden from
  // the optimiser, which would call memset instead: a row longer than 2 KB
  // is one string instruction there, which callgrind counts a byte at a
  // time.
  Cells16 none{};
#if defined(__x86_64__) || defined(__i386__)
  asm("" : "+x"(none));
#endif
  const auto empty = [width, none](unsigned char* out) {
    for (int t = 0; t < width; t += kCells16) Store16(out + t, none);
  };
  const auto takeRow = [&](int y) {
    unsigned char* out = &along[stride * slotOf(y)];
    const char* cells = y >= 0 && y < written.rows ? SheetCellRow(y) : nullptr;
    inked[slotOf(y)] = cells && std::memchr(cells, kCellBlack, written.columns);
    if (!inked[slotOf(y)]) {
      empty(out);
      return;
    }
    int x = 0;
    for (; x + kCells16 <= written.columns; x += kCells16) {
      Store16(b + x, reinterpret_cast<Cells16>(Load16(cells + x) == blackCell) & 1);
    }
    for (; x < written.columns; ++x) b[x] = cells[x] == kCellBlack;
    // Cells are 0 or 1: doubled, bit 0 of a byte becomes its bit 1 alone.
    for (int t = 0; t < width; t += kCells16) {
      const unsigned char* at = b - pad + t;  // the place of table column t
      const Cells16 one = Load16(at - 1) | Load16(at) | Load16(at + 1);
      const Cells16 two = one | Load16(at - 2) | Load16(at + 2);
      Store16(out + t, one | (two + two));
    }
  };
  for (int y = -2 * pad; y < 0; ++y) takeRow(y);
  std::vector<unsigned char>& table = near_;
  table = std::move(SpareTable());
  // Sixteen bytes spare past the last row, as past each row the next one's
  // first: written over when that row is built. A larger table before
  // leaves its size: every cell of this one is written, and the bytes a
  // resize would add are cleared first.
  table.resize(std::max(table.size(), CellsOf(width, height) + kCells16));
  for (int r = 0; r < height; ++r) {
    const int y = r - pad;  // the matrix row of table row r
    takeRow(y + pad);
    unsigned char* out = table.data() + CellsOf(width, r);
    if (std::none_of(inked, inked + reach, [](bool ink) { return ink; })) {
      empty(out);
      continue;
    }
    const unsigned char* mid = &along[stride * slotOf(y)];
    const unsigned char *up = &along[stride * slotOf(y - 1)], *down = &along[stride * slotOf(y + 1)];
    const unsigned char *farUp = &along[stride * slotOf(y - 2)],
                        *farDown = &along[stride * slotOf(y + 2)];
    const Cells16 bit0 = Cells16{} + 1, bit1 = Cells16{} + 2;
    for (int t = 0; t < width; t += kCells16) {
      const Cells16 within1 = Load16(up + t) | Load16(mid + t) | Load16(down + t);
      const Cells16 within2 = within1 | Load16(farUp + t) | Load16(farDown + t);
      Store16(out + t, (within1 & bit0) | (within2 & bit1));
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
