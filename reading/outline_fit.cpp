// Finds where the printed outlines of a field's check boxes stand on the
// sheet matrix, so a field a little off its registered place is still
// measured inside its own boxes.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "reading/sheet_core.h"

namespace {

// A stretch of cells along one printed line: a row from `from` to `to` at
// `at` (horizontal), or a column (vertical).
struct LineRun {
  int at, from, to;
};

// Share of black cells on the runs moved by `offset` across them.
double BlackShare(const std::vector<LineRun>& runs, bool horizontal, int offset) {
  long black = 0, cells = 0;
  for (const LineRun& run : runs) {
    // Every other cell: a line is judged as surely, in half the time.
    for (int i = run.from; i <= run.to; i += 2) {
      // A line a pixel thick may stand a pixel off from one side of a
      // field to the other (a scan scaled or turned by a fraction).
      bool inked = false;
      for (int near = offset - 1; near <= offset + 1 && !inked; ++near) {
        const int x = horizontal ? i : run.at + near;
        const int y = horizontal ? run.at + near : i;
        inked = SheetCell(x, y) == kCellBlack;
      }
      ++cells;
      black += inked;
    }
  }
  return cells == 0 ? 0.0 : static_cast<double>(black) / cells;
}

// The offset within `reach` at which the runs lie on printed lines: the
// middle of the best stretch of offsets (a line is a few cells thick), or 0
// when no offset puts a share `line` of the runs on black (`held` false).
int BestLineOffset(const std::vector<LineRun>& runs, bool horizontal, int reach, double line,
                   bool* held) {
  *held = false;
  if (runs.empty()) return 0;
  std::vector<double> share(2 * reach + 1);
  for (int d = -reach; d <= reach; ++d) share[d + reach] = BlackShare(runs, horizontal, d);
  const auto best = std::max_element(share.begin(), share.end());
  if (*best < line) return 0;
  *held = true;
  const double level = *best * 0.9;
  auto first = best, last = best;
  while (first != share.begin() && *(first - 1) >= level) --first;
  while (last + 1 != share.end() && *(last + 1) >= level) ++last;
  return static_cast<int>((first - share.begin()) + (last - share.begin())) / 2 - reach;
}

// The runs moved by `by` along themselves.
std::vector<LineRun> Along(std::vector<LineRun> runs, int by) {
  for (LineRun& run : runs) {
    run.from += by;
    run.to += by;
  }
  return runs;
}

}  // namespace

OutlineOffset FindPrintedOutlines(const std::vector<BoxRect>& outer, int reach) {
  std::vector<LineRun> across, down;
  for (const BoxRect& box : outer) {
    // The middle of each side, clear of the corners however far the search
    // moves it the other way.
    const int inX = std::min(reach, (box.right - box.left) / 3);
    const int inY = std::min(reach, (box.bottom - box.top) / 3);
    for (int y : {box.top, box.bottom}) across.push_back({y, box.left + inX, box.right - inX});
    for (int x : {box.left, box.right}) down.push_back({x, box.top + inY, box.bottom - inY});
  }
  // Each direction's runs lie on their lines only where the other is
  // nearly right: a first pass takes a rough hold (half the runs on black),
  // the second decides. A line, not a mark: a scribble in a box covers part
  // of an edge at most, an outline nearly all of every edge.
  OutlineOffset offset;
  for (double line : {0.5, 0.75}) {
    bool heldAcross = false, heldDown = false;
    offset.dy = BestLineOffset(Along(across, offset.dx), true, reach, line, &heldAcross);
    offset.dx = BestLineOffset(Along(down, offset.dy), false, reach, line, &heldDown);
    offset.found = heldAcross && heldDown;
    // Boxes in a drop-out colour print no line to hold on to.
    if (!heldAcross && !heldDown) return offset;
  }
  return offset;
}

std::vector<BoxRect> PlaceOnPrintedOutlines(const FieldBoxLayout& layout, int boxCount, int dpi) {
  const std::vector<BoxRect> outer = OuterFieldBoxes(layout, boxCount);
  std::vector<BoxRect> measured = LayoutFieldBoxes(layout, boxCount, dpi);
  std::map<int, std::vector<std::size_t>> rows;  // the boxes of each row, by its top
  for (std::size_t i = 0; i < outer.size(); ++i) rows[outer[i].top].push_back(i);
  // The first row is looked for near its place (within 0.5 mm), and only
  // when it is not there within 3 mm; the rows of a grid below it drift from
  // it on a page scaled down its length, each within 0.5 mm of the row
  // above.
  OutlineOffset offset;
  bool first = true, searchedFar = false;
  std::size_t rowsHeld = 0;
  for (const auto& [top, boxes] : rows) {
    std::vector<BoxRect> row;
    for (std::size_t i : boxes) {
      const BoxRect& b = outer[i];
      row.push_back({b.left + offset.dx, b.top + offset.dy, b.right + offset.dx, b.bottom + offset.dy});
    }
    const int near = MmToPixels(0.5, dpi);
    OutlineOffset found = FindPrintedOutlines(row, near);
    // Held at the edge of the near search, the lines may lie beyond it.
    const bool atEdge = std::max(std::abs(found.dx), std::abs(found.dy)) >= near - 1;
    if (first && (!found.found || atEdge)) {
      found = FindPrintedOutlines(row, MmToPixels(3, dpi));
      searchedFar = true;
    }
    first = false;
    rowsHeld += found.found;
    offset.dx += found.dx;
    offset.dy += found.dy;
    // Even a pixel counts: at 200 dpi the inset keeps a line no more than
    // a pixel or two out of the count.
    for (std::size_t i : boxes) {
      measured[i] = {measured[i].left + offset.dx, measured[i].top + offset.dy,
                     measured[i].right + offset.dx, measured[i].bottom + offset.dy};
    }
  }
  // Lines found far off must be the field's own: most of its rows hold
  // them, not only a first row that met a title's frame or a mark.
  if (searchedFar && rowsHeld * 2 < rows.size()) return LayoutFieldBoxes(layout, boxCount, dpi);
  return measured;
}
