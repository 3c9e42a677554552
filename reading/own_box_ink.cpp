// The density of a square check box counts the ink that is the box's own,
// told by what the ink is, not by where it lies. A stroke of the box's own
// counts wherever it stands in the box: along a side too, where the box's
// measure (inset from its sides, clear of the outline it may share) does not
// reach. A fill that runs over the line a box shares with the box beside it
// leaves ink in that box: ink that crosses the line and reaches further into
// the filled box than into this one is the filled box's. An outline is no
// box's mark, wherever it is printed about the box and however: a thin
// line that runs the length of a side at the same place about most boxes of
// a field whose ink there tells (solid, dotted or dashed, broken by a light
// scan or thickened by a heavy one) is print, and then about every box of
// the field; a person's stroke along a side is in one box, and ink across a
// side (a fill run over it, a fill's edge beside it) is no line.
//
// Only boxes with ink enough to reach the threshold get this look.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "reading/box_grains.h"
#include "reading/check_outline.h"
#include "reading/connected_ink.h"
#include "reading/rubbed_out_fill.h"
#include "reading/sheet_core.h"

namespace {

using CellList = std::vector<int64_t>;  // matrix cells, y * kMatrixColumns + x

int64_t CellKey(int x, int y) { return static_cast<int64_t>(y) * kMatrixColumns + x; }

// The cells about a field's boxes, copied once from the matrix while the
// field is read: its sides are looked at cell by cell many times over
// (every place across every side of every box), and a cell of the copy
// costs a load where one of the matrix costs a call. Cells beyond the copy
// are the matrix's. The copy is the one `Black` reads while it lives.
class FieldCells {
 public:
  explicit FieldCells(const BoxRect& area)
      : left_(area.left),
        top_(area.top),
        width_(std::max(0, area.right - area.left + 1)),
        height_(std::max(0, area.bottom - area.top + 1)),
        cells_(static_cast<std::size_t>(width_) * height_, kCellEmpty) {
    const int from = std::max(left_, 0), to = std::min(area.right, kMatrixColumns - 1);
    const int last = std::min(area.bottom, kMatrixRows - 1);
    for (int y = std::max(top_, 0); from <= to && y <= last; ++y) {
      std::memcpy(&cells_[Index(from, y)], SheetCellRow(y) + from, to - from + 1);
    }
    active_ = this;
  }
  ~FieldCells() { active_ = nullptr; }
  FieldCells(const FieldCells&) = delete;
  FieldCells& operator=(const FieldCells&) = delete;

  static bool Black(int x, int y) {
    const FieldCells* cells = active_;
    if (cells && cells->Holds(x, y)) return cells->cells_[cells->Index(x, y)] == kCellBlack;
    return SheetCell(x, y) == kCellBlack;
  }
  // Whether each of `count` cells from `first` on across a side is black:
  // along row `along` (a vertical side's) or down column `along`.
  static void Across(bool vertical, int along, int first, int count, uint8_t* black) {
    const FieldCells* cells = active_;
    const int last = first + count - 1;
    if (cells && (vertical ? cells->Holds(first, along) && cells->Holds(last, along)
                           : cells->Holds(along, first) && cells->Holds(along, last))) {
      const char* cell = &cells->cells_[vertical ? cells->Index(first, along)
                                                 : cells->Index(along, first)];
      const std::size_t step = vertical ? 1 : cells->width_;
      for (int k = 0; k < count; ++k) black[k] = cell[k * step] == kCellBlack;
      return;
    }
    for (int k = 0; k < count; ++k) {
      black[k] = vertical ? Black(first + k, along) : Black(along, first + k);
    }
  }
  // The cells of column (`vertical`) or row `at` from `from` to `to`, one
  // `step` after another, where the copy holds them all; else null.
  static const char* Line(bool vertical, int at, int from, int to, std::size_t* step) {
    const FieldCells* cells = active_;
    if (!cells || !(vertical ? cells->Holds(at, from) && cells->Holds(at, to)
                             : cells->Holds(from, at) && cells->Holds(to, at))) {
      return nullptr;
    }
    *step = vertical ? cells->width_ : 1;
    return &cells->cells_[vertical ? cells->Index(at, from) : cells->Index(from, at)];
  }
  // Whether no cell of `r` is black, where the copy holds all of `r`
  // (false where it does not: the rectangle is not known to be white).
  static bool White(const BoxRect& r) {
    const FieldCells* cells = active_;
    if (!cells || !cells->Holds(r.left, r.top) || !cells->Holds(r.right, r.bottom)) return false;
    for (int y = r.top; y <= r.bottom; ++y) {
      if (std::memchr(&cells->cells_[cells->Index(r.left, y)], kCellBlack, r.right - r.left + 1)) {
        return false;
      }
    }
    return true;
  }

 private:
  bool Holds(int x, int y) const {
    return static_cast<unsigned>(x - left_) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y - top_) < static_cast<unsigned>(height_);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - top_) * width_ + (x - left_);
  }

  static inline const FieldCells* active_ = nullptr;
  int left_, top_, width_, height_;
  std::vector<char> cells_;
};

bool Black(int x, int y) { return FieldCells::Black(x, y); }

// The cells of column (`vertical`) or row `at` from `from` to `to`, in hand
// for a look along them: the field's copy where it holds them all, else
// fetched cell by cell.
class LineCells {
 public:
  LineCells(int at, int from, int to, bool vertical) : from_(from) {
    cell_ = FieldCells::Line(vertical, at, from, to, &step_);
    if (cell_ || to < from) return;
    own_.resize(static_cast<std::size_t>(to - from) + 1);
    for (int along = from; along <= to; ++along) {
      own_[along - from] =
          (vertical ? Black(at, along) : Black(along, at)) ? kCellBlack : kCellEmpty;
    }
    cell_ = own_.data(), step_ = 1;
  }
  LineCells(const LineCells&) = delete;  // may point into its own cells
  LineCells& operator=(const LineCells&) = delete;
  bool operator[](int along) const {
    return cell_[static_cast<std::size_t>(along - from_) * step_] == kCellBlack;
  }

 private:
  const char* cell_ = nullptr;
  std::size_t step_ = 1;
  int from_;
  std::vector<char> own_;
};

// Whether column (`vertical`) or row `at` has ink within a cell of it,
// place by place from `from` to `to`.
class InkWithinACell {
 public:
  InkWithinACell(int at, int from, int to, bool vertical)
      : lines_{
            {at - 1, from, to, vertical}, {at, from, to, vertical}, {at + 1, from, to, vertical}} {}
  bool operator[](int along) const {
    return lines_[0][along] || lines_[1][along] || lines_[2][along];
  }

 private:
  LineCells lines_[3];
};

bool Inside(const BoxRect& box, int x, int y) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// ---------------------------------------------------------------------------
// Printed lines

// Cells of column (`vertical`) or row `at` that are black from `from` to
// `to`.
int BlackAlong(int at, int from, int to, bool vertical) {
  const LineCells line(at, from, to, vertical);
  int black = 0;
  for (int along = from; along <= to; ++along) black += line[along];
  return black;
}

// Where a field's boxes stand on the outlines found for them, the outline
// along a side of a box lies where the sheet print puts it, a cell or two
// off at most: at column (`vertical`) or row `at` when that line of cells is
// black, within a cell either way (its one-cell steps), along 85 % of the
// outline's side, from `clear` cells before the box's side from `from` to
// `to` to as far after it, and three cells past one end (where the outline
// meets the outline of the box beside), itself along a third of the side
// at least (a line that steps once) or, `straight`, along nearly all of it,
// and not the middle of ink five cells broad along half of it (a scribble
// beside the outline).
bool OutlineAt(int at, int from, int to, int clear, bool vertical, bool straight) {
  const int first = from - clear, last = to + clear, length = last - first + 1;
  const InkWithinACell near(at, first - 3, last + 3, vertical);
  // Missing more than 15 % of its length, it is none.
  const int missable = (3 * (length + 3)) / 20;
  int covered = 0;
  for (int along = first; along <= last && along - first - covered <= missable; ++along)
    covered += near[along];
  int before = 0, after = 0;
  for (int along = 1; along <= 3; ++along)
    before += near[first - along], after += near[last + along];
  if (20 * (covered + std::max(before, after)) < 17 * (length + 3)) return false;
  const LineCells low(at - 2, from, to, vertical), high(at + 2, from, to, vertical);
  int broad = 0;
  for (int along = from; along <= to; ++along) broad += low[along] && high[along];
  const int on = BlackAlong(at, from, to, vertical), side = to - from + 1;
  return (straight ? 20 * on >= 19 * side : 3 * on >= side) && 2 * broad < side;
}

// The cells of the outlines about a box, by the way they run.
struct PrintedLines {
  CellList vertical, horizontal;
};

// Adds the cells of a printed line at column (`vertical`) or row `at`, one
// line of cells across it at `along`: its own cell, and either side the
// next where the line is two cells thick (white beyond) or steps a cell
// aside; of a `thick` line (a heavy scan of a line 0.15 mm thick), the next
// two where it ends there; and where a line `breadth` cells across steps
// aside, its step.
void TakeLineCells(bool vertical, int at, int along, CellList* cells, bool thick = false,
                   int breadth = 0) {
  // The cells across the line, up to three either way, fetched at once.
  uint8_t across[7];
  FieldCells::Across(vertical, along, at - 3, 7, across);
  const auto black = [&](int off) { return across[off + 3] != 0; };
  const auto add = [&](int off) {
    if (black(off))
      cells->push_back(vertical ? CellKey(at + off, along) : CellKey(along, at + off));
  };
  const bool on = black(0);
  add(0);
  for (int side : {-1, 1}) {
    if (!on || !black(2 * side)) {
      add(side);
    } else if (thick && black(side) && !black(3 * side)) {
      add(side), add(2 * side);
    }
  }
  // A line scanned skewed and turned straight steps a cell aside here and
  // there: ink that runs on from its place to one side only, no further
  // than the line is broad (two cells at most), white beyond, is the line's.
  if (black(-1) == black(1)) return;
  const int side = black(-1) ? -1 : 1, reach = std::min(breadth, 2);
  int end = side;
  while (std::abs(end) <= reach && black(end + side)) end += side;
  if (std::abs(end) > reach) return;
  for (int off = side; off != end + side; off += side) add(off);
}

// The outlines along the sides of a box (`outer`) where the sheet print puts
// them, `clearX` cells beyond its left and right sides and `clearY` beyond
// its top and bottom; where the field's outlines were not `found` (another
// program's print), straight lines on its sides. Up to two cells either way
// of there, where they reach into its whole box (`whole`) with ink there.
// Each is taken line by line across it: its own cell, and either side the
// next where the line is two cells thick (white beyond) or steps a cell
// aside; from two cells beyond the box's ends, where the outlines of boxes
// that touch meet.
PrintedLines FindOutlines(const BoxRect& outer, const BoxRect& whole, int clearX, int clearY,
                          bool found) {
  PrintedLines lines;
  if (!found) clearX = clearY = 0;
  // Each side: where its line stands, and which way is in.
  struct Side {
    bool vertical;
    int at, in;
  };
  const Side sides[4] = {{true, outer.left - clearX, 1},
                         {true, outer.right + clearX, -1},
                         {false, outer.top - clearY, 1},
                         {false, outer.bottom + clearY, -1}};
  for (const Side& side : sides) {
    // Only a line that takes cells of the whole box counts: none where the
    // whole box holds no ink within reach of it.
    BoxRect near = whole;
    int& low = side.vertical ? near.left : near.top;
    int& high = side.vertical ? near.right : near.bottom;
    low = std::max(low, side.at - 3), high = std::min(high, side.at + 3);
    if (low > high || MeasureBoxInk(near, false).black == 0) continue;
    const int from = side.vertical ? outer.top : outer.left,
              to = side.vertical ? outer.bottom : outer.right;
    const int clear = side.vertical ? clearY : clearX;
    // The line nearest where the print puts it (of two as near, the
    // blacker); beyond it another only if black nearly all along the side
    // (outlines printed twice, a row's and the next's), or, a cell further,
    // if blacker than the one taken: the outline a cell off where the print
    // puts it, beside the edge of a fill in the box beside that passes for
    // a line there.
    bool taken = false;
    int takenOn = 0;
    for (int off = 0; off <= 2; ++off) {
      int best = 0, bestOn = -1;
      for (int at : {side.at + off * side.in, side.at - off * side.in}) {
        if (!OutlineAt(at, from, to, clear, side.vertical, !found)) continue;
        const int on = BlackAlong(at, from, to, side.vertical);
        const bool straight = 20 * on >= 19 * (to - from + 1);
        const bool blacker = off == 1 && on > takenOn;
        if ((!taken || straight || blacker) && on > bestOn) best = at, bestOn = on;
      }
      if (bestOn < 0) continue;
      taken = true;
      takenOn = std::max(takenOn, bestOn);
      for (int along = from - clear - 2; along <= to + clear + 2; ++along) {
        TakeLineCells(side.vertical, best, along, side.vertical ? &lines.vertical : &lines.horizontal);
      }
    }
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Lines printed alike about every box

// A side of a box's rectangle: the column (`vertical`) or row it stands
// on, which way is out of the box, and the cells it runs along.
struct BoxSideLine {
  bool vertical;
  int at, out, from, to;
};
BoxSideLine SideOf(const BoxRect& r, int side) {
  switch (side) {
    case 0: return {true, r.left, -1, r.top, r.bottom};
    case 1: return {true, r.right, 1, r.top, r.bottom};
    case 2: return {false, r.top, -1, r.left, r.right};
    default: return {false, r.bottom, 1, r.left, r.right};
  }
}

// Whether no cell is black within `reach` cells either way of `side`,
// along it.
bool WhiteAbout(const BoxSideLine& side, int reach) {
  const int low = side.at - reach, high = side.at + reach;
  return FieldCells::White(side.vertical ? BoxRect{low, side.from, high, side.to}
                                         : BoxRect{side.from, low, side.to, high});
}

// Whether a printed line runs along column (`vertical`) or row `at` from
// `from` to `to`: ink within a cell of it in every stretch of `window`
// cells, as a solid, dotted or dashed line leaves, broken by a light scan
// or not.
bool LineRunsAlong(int at, int from, int to, int window, bool vertical) {
  const InkWithinACell inked(at, from, to, vertical);
  for (int start = from;; start += window) {
    const int first = std::max(from, std::min(start, to - window + 1));
    const int last = std::min(to, first + window - 1);
    int along = first;
    while (along <= last && !inked[along]) ++along;
    if (along > last) return false;
    if (last >= to) return true;
  }
}

// Where a field prints lines about its boxes, side by side (left, right,
// top, bottom): cells out from each box's side (inward negative).
struct PrintedSides {
  bool printed[4] = {false, false, false, false};
  int offset[4] = {0, 0, 0, 0};
  bool thick[4] = {false, false, false, false};  // three cells across or more
  int breadth[4] = {0, 0, 0, 0};                 // cells across, on the average
};

// Black cells across column (`vertical`) or row `at` at `along` that run
// on from it, up to four either way.
int RunAcross(int at, int along, bool vertical) {
  uint8_t across[9];
  FieldCells::Across(vertical, along, at - 4, 9, across);
  const auto black = [&](int off) { return across[off + 4] != 0; };
  int run = black(0) ? 1 : 0;
  for (int side : {-1, 1}) {
    for (int off = side; run > 0 && std::abs(off) <= 4 && black(off); off += side) ++run;
  }
  return run;
}

// For each place from `reach` cells inside `side` to as far out (cells out
// from the side, inward negative), the places along the side with ink no
// more than `thin` cells across within a cell of that place (a line scanned
// skewed steps a cell aside). The runs across (RunAcross) of a line of
// cells across the side are taken run by run of its black cells.
std::vector<long> ThinInkAlongSide(const BoxSideLine& side, int reach, int thin) {
  // Cells across from reach + 1 inside to reach + 1 out, and the four
  // beyond either end that a run reaches.
  const int places = 2 * reach + 3, far = places + 8;
  const int low = std::min(side.at - (reach + 1) * side.out, side.at + (reach + 1) * side.out);
  std::vector<uint8_t> black(far), thinAt(places);
  // By cell across (from `low`): the places along with thin ink within a
  // cell, counted cell by cell and only then turned into places.
  std::vector<int> nearThin(places, 0);
  for (int along = side.from; along <= side.to; ++along) {
    FieldCells::Across(side.vertical, along, low - 4, far, black.data());
    // Run by run of black cells: a cell's run across is itself and the
    // black cells next to it, up to four either way.
    std::fill(thinAt.begin(), thinAt.end(), 0);
    bool anyThin = false;
    for (int first = 0; first < far; ++first) {
      if (!black[first]) continue;
      int last = first;
      while (last + 1 < far && black[last + 1]) ++last;
      for (int k = std::max(first, 4); k <= std::min(last, places + 3); ++k) {
        const int run = 1 + std::min(4, k - first) + std::min(4, last - k);
        thinAt[k - 4] = run <= thin;
        anyThin |= run <= thin;
      }
      first = last;
    }
    if (!anyThin) continue;  // no place gets any here
    for (int k = 1; k + 1 < places; ++k) nearThin[k] += thinAt[k - 1] | thinAt[k] | thinAt[k + 1];
  }
  // Place d stands at cell (side.at + d * out) - low across.
  std::vector<long> inked(2 * static_cast<std::size_t>(reach) + 1, 0);
  for (int d = -reach; d <= reach; ++d) inked[d + reach] = nearThin[side.at + d * side.out - low];
  return inked;
}

// Whether the ink along column (`vertical`) or row `at` from `from` to `to`
// is the middle of ink five cells broad along half of it (a scribble), no
// line.
bool BroadInkAlong(int at, int from, int to, bool vertical) {
  const LineCells low(at - 2, from, to, vertical), high(at + 2, from, to, vertical);
  int broad = 0;
  for (int along = from; along <= to; ++along) broad += low[along] && high[along];
  return 2 * broad >= to - from + 1;
}

// How the ink beside one side of a box runs along it: the bands of
// offsets (cells out from the side, inward negative) where a thin line
// runs along the side, and whether the ink there tells anything at all.
// Ink that runs along the side in a band broader than a printed line (a
// stroke run over the side, the edge of a fill beside it) is no line, and
// hides whether one is printed there.
struct SideInk {
  struct Band {
    int first, last;
  };
  std::vector<Band> thin;
  bool hidden = false;
  int range = 0;              // offsets looked at either way
  std::vector<uint8_t> runs;  // by offset from -range: whether a line runs along there
  bool RunsAt(int d) const { return runs[d + range]; }
};

// The ink along `side` from `reach` cells inside it to as far out: where
// it runs along the side (`window`), in a band of offsets no broader than
// `band` with no such ink either side of it, a thin line. Looked at out to
// `band` cells beyond the reach, so that a band there is seen to end.
SideInk InkAlongSide(const BoxSideLine& side, int reach, int band, int window) {
  SideInk ink;
  const int range = ink.range = reach + band;
  std::vector<uint8_t>& runs = ink.runs;
  runs.resize(2 * static_cast<std::size_t>(range) + 1);
  for (int d = -range; d <= range; ++d) {
    runs[d + range] =
        LineRunsAlong(side.at + d * side.out, side.from, side.to, window, side.vertical);
  }
  bool wide = false;
  for (int d = -range; d <= range; ++d) {
    if (!runs[d + range]) continue;
    const int first = d;
    while (d < range && runs[d + 1 + range]) ++d;
    if (d < -reach || first > reach) continue;
    if (first > -range && d < range && d - first + 1 <= band) {
      ink.thin.push_back({first, d});
    } else {
      wide = true;
    }
  }
  ink.hidden = wide && ink.thin.empty();
  return ink;
}

// Where the lines along one side of a field's boxes run, as the boxes not
// filled show them: for each place (cells out from the side, up to `reach`
// either way), how many boxes a line runs along there, and how many of its
// cells are black.
struct SidePlaces {
  std::vector<int> lined;
  std::vector<long> onLine;

  explicit SidePlaces(int reach)
      : lined(2 * static_cast<std::size_t>(reach) + 1, 0), onLine(lined.size(), 0) {}

  void Add(const BoxSideLine& side, int d, int reach) {
    ++lined[d + reach];
    onLine[d + reach] += BlackAlong(side.at + d * side.out, side.from, side.to, side.vertical);
  }
  // The place most boxes show a line at (of several, the one most of whose
  // cells are black, the middle of those as black), and how many do.
  std::pair<int, int> Best(int reach) const {
    std::size_t best = 0;
    for (std::size_t k = 1; k < lined.size(); ++k) {
      if (std::pair(lined[k], onLine[k]) > std::pair(lined[best], onLine[best])) best = k;
    }
    std::size_t last = best;
    while (last + 1 < lined.size() && lined[last + 1] == lined[best] &&
           onLine[last + 1] == onLine[best]) {
      ++last;
    }
    return {static_cast<int>((best + last) / 2) - reach, lined[best]};
  }
};

// The lines printed about the boxes of a field (`outer`, the boxes' own
// rectangles), up to `reach` cells either way of their sides, as the boxes
// not filled (`quiet`) show them. Print is the same about every box; a
// person's stroke along a side is one box's. What a side of a box tells is
// a thin line along it (no broader than `band` cells, not the middle of
// broad ink) or no ink there; a stroke run over it, or the edge of a fill
// beside it, is ink across the side and tells nothing. The field prints
// lines where on one side of its boxes a thin line runs at the same place
// along two of them or more, more than half of those that tell. Where no
// side is told by two boxes (a box or two not filled, in a row of touching
// boxes with a fill beside each), where each box not filled shows thin
// lines on every side that tells, two at least (a frame). Where no more
// than two boxes are not filled, one must show thin lines on two sides at
// least: two strokes alike along one side each are no print. Its lines are
// then taken on every side but one that two boxes tell and none shows a
// line along (dashes or dots may leave a box's side bare, not two), each
// at the place a line runs along most of the boxes, ink across it or not.
// A thin line a light scan broke into pieces runs along few boxes whole: a
// side is also printed where the thin ink about it lies most on the boxes'
// own rectangles (within a cell), as much of it beyond the box that holds
// the most as a quarter of a side (its pieces lie on one line across the
// field), or where two other sides are; a person's thin line along a side
// is in one box.
PrintedSides FindPrintedSides(const std::vector<BoxRect>& outer, const std::vector<bool>& quiet,
                              int reach, int band, int window) {
  PrintedSides printed;
  const std::size_t count = outer.size();
  const auto quietCount = static_cast<std::size_t>(std::count(quiet.begin(), quiet.end(), true));
  if (quietCount == 0) return printed;
  std::vector<int> sidesLined(count, 0), sidesTelling(count, 0);
  bool framed = false, anyTold = false;
  bool bare[4] = {false, false, false, false};
  const int thinInk = std::max(2, window / 5);  // 0.2 mm
  const std::size_t places = 2 * static_cast<std::size_t>(reach) + 1;
  // Each side's place where the thin ink about it lies most, if on the
  // boxes' own rectangles, and whether it lies in several boxes there.
  bool thinOnRectangle[4] = {false, false, false, false},
       thinLine[4] = {false, false, false, false};
  int thinAt[4] = {0, 0, 0, 0}, linedBoxes[4] = {0, 0, 0, 0};
  for (int s = 0; s < 4; ++s) {
    SidePlaces thin(reach), any(reach);
    int telling = 0;
    std::vector<long> thinOn(places, 0), thinMostInABox(places, 0);
    long sideLength = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!quiet[i]) continue;
      const BoxSideLine side = SideOf(outer[i], s);
      sideLength += side.to - side.from + 1;
      // A side with no ink anywhere the looks below reach tells that no
      // line runs along it, and nothing more.
      if (WhiteAbout(side, reach + band + 1)) {
        ++telling, ++sidesTelling[i];
        continue;
      }
      const SideInk ink = InkAlongSide(side, reach, band, window);
      telling += !ink.hidden;
      sidesTelling[i] += !ink.hidden;
      bool lined = false;
      const std::vector<long> thinInked = ThinInkAlongSide(side, reach, thinInk);
      for (int d = -reach; d <= reach; ++d) {
        const int at = side.at + d * side.out;
        const long inked = thinInked[d + reach];
        thinOn[d + reach] += inked;
        thinMostInABox[d + reach] = std::max(thinMostInABox[d + reach], inked);
        if (!ink.RunsAt(d) || BroadInkAlong(at, side.from, side.to, side.vertical)) {
          continue;
        }
        any.Add(side, d, reach);
        const auto holds = [d](const SideInk::Band& b) { return d >= b.first && d <= b.last; };
        if (std::any_of(ink.thin.begin(), ink.thin.end(), holds)) {
          thin.Add(side, d, reach);
          lined = true;
        }
      }
      sidesLined[i] += lined;
    }
    const int lined = linedBoxes[s] = thin.Best(reach).second;
    printed.offset[s] = any.Best(reach).first;
    framed |= lined >= 2 && 2 * lined > telling;
    anyTold |= telling >= 2;
    bare[s] = telling >= 2 && lined == 0;
    const auto k =
        static_cast<std::size_t>(std::max_element(thinOn.begin(), thinOn.end()) - thinOn.begin());
    thinAt[s] = static_cast<int>(k) - reach;
    thinOnRectangle[s] = quietCount > 2 && thinOn[k] > 0 && std::abs(thinAt[s]) <= 1;
    thinLine[s] = thinOnRectangle[s] &&
                  4 * (thinOn[k] - thinMostInABox[k]) * static_cast<long>(quietCount) >= sideLength;
  }
  if (!anyTold) {
    framed = true;
    for (std::size_t i = 0; i < count; ++i) {
      if (quiet[i]) framed &= sidesLined[i] >= 2 && sidesLined[i] == sidesTelling[i];
    }
  } else if (quietCount <= 2) {
    bool twoSides = false;
    for (std::size_t i = 0; i < count; ++i) twoSides |= quiet[i] && sidesLined[i] >= 2;
    framed &= twoSides;
  }
  const auto thinLines = std::count(thinLine, thinLine + 4, true);
  for (int s = 0; s < 4; ++s) {
    printed.printed[s] = framed && !bare[s];
    // A side that shows no whole line along two boxes is placed by its
    // pieces.
    if ((!printed.printed[s] || linedBoxes[s] < 2) && thinOnRectangle[s] &&
        (thinLine[s] || thinLines >= 2)) {
      printed.printed[s] = true;
      printed.offset[s] = thinAt[s];
    }
    long on = 0, across = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!quiet[i]) continue;
      const BoxSideLine side = SideOf(outer[i], s);
      const int at = side.at + printed.offset[s] * side.out;
      for (int along = side.from; along <= side.to; ++along) {
        const int run = RunAcross(at, along, side.vertical);
        on += run > 0, across += run;
      }
    }
    printed.thick[s] = on > 0 && across >= 3 * on;
    printed.breadth[s] =
        std::max(1, on > 0 ? static_cast<int>(std::lround(static_cast<double>(across) / on)) : 1);
  }
  return printed;
}

// Where the line along `side` of one box stands, the field's lines standing
// at `at` and the lines across its ends at `first` and `last`: on a page
// placed at a scale, boxes stand a cell off one another here and there,
// and the line about a box may stand a cell aside of the field's place,
// stepping once more along it where the page was turned. Where the field's
// place is white along most of the side, the place a cell either way that
// has ink within a cell all along the side between the lines across (each
// may step a cell); a person's line along a side ends short of them. Else
// the field's place.
int OwnLinePlace(const BoxSideLine& side, int at, int first, int last) {
  if (2 * BlackAlong(at, side.from, side.to, side.vertical) >= side.to - side.from + 1) return at;
  const auto whole = [&](int place) {
    const InkWithinACell near(place, first + 1, last - 1, side.vertical);
    for (int along = first + 1; along <= last - 1; ++along) {
      if (!near[along]) return false;
    }
    return true;
  };
  const bool before = whole(at - 1), after = whole(at + 1);
  return before == after ? at : before ? at - 1 : at + 1;
}

// Where the line along side `s` of `outer` stands: at the field's printed
// offset where the field prints that side, else on the box's rectangle.
int PlaceOfSide(const BoxRect& outer, const PrintedSides& printed, int s) {
  const BoxSideLine side = SideOf(outer, s);
  return side.at + (printed.printed[s] ? printed.offset[s] * side.out : 0);
}

// Adds the cells of the lines printed about `outer` (the box's own
// rectangle) to `lines`, from `reach` cells before each side to as far
// beyond it. A turned line's steps are taken where the line stands on the
// box's rectangle or beyond it, as print stands: found further inside, the
// lines may be the rings of choices circled alike in every box, whose arcs
// run within a line's steps of them nearly all round. Thin lines on the
// boxes' own rectangles are also taken where the box's own stands a cell
// aside.
void TakePrintedSides(const BoxRect& outer, const PrintedSides& printed, int reach,
                      PrintedLines* lines) {
  for (int s = 0; s < 4; ++s) {
    if (!printed.printed[s]) continue;
    const BoxSideLine side = SideOf(outer, s);
    const int at = PlaceOfSide(outer, printed, s);
    const int breadth = printed.offset[s] >= -1 ? printed.breadth[s] : 0;
    const bool thinOnTheBox = std::abs(printed.offset[s]) <= 1 && !printed.thick[s] &&
                              printed.breadth[s] <= 2;
    const int own = thinOnTheBox ? OwnLinePlace(side, at, PlaceOfSide(outer, printed, s < 2 ? 2 : 0),
                                                PlaceOfSide(outer, printed, s < 2 ? 3 : 1))
                                 : at;
    CellList* cells = side.vertical ? &lines->vertical : &lines->horizontal;
    for (int along = side.from - reach; along <= side.to + reach; ++along) {
      TakeLineCells(side.vertical, at, along, cells, printed.thick[s], breadth);
      if (own != at) TakeLineCells(side.vertical, own, along, cells, false, breadth);
    }
  }
}

// ---------------------------------------------------------------------------
// Ink across the line between two boxes

// Two boxes side by side (`down`: the second below the first), by index.
struct BoxPair {
  std::size_t first, second;
  bool down;
};

// The boxes that stand next to each other in a field: along a row, and
// row above row in a grid.
std::vector<BoxPair> NeighbourPairs(const FieldBoxLayout& layout, std::size_t count) {
  std::vector<BoxPair> pairs;
  const std::size_t rows = layout.arrayRows > 0 ? static_cast<std::size_t>(layout.arrayRows) : 0;
  if (rows == 0 || (layout.arrayDirection != 2 && layout.arrayDirection != 3)) {
    for (std::size_t i = 0; i + 1 < count; ++i) pairs.push_back({i, i + 1, false});
    return pairs;
  }
  // Row by row (2): the next box is across unless the row ends, the box a
  // row's length on is below. Column by column (3): the other way round.
  const bool rowByRow = layout.arrayDirection == 2;
  const std::size_t line = rowByRow ? std::max<std::size_t>(1, (count + rows - 1) / rows) : rows;
  for (std::size_t i = 0; i < count; ++i) {
    if ((i + 1) % line != 0 && i + 1 < count) pairs.push_back({i, i + 1, !rowByRow});
    if (i + line < count) pairs.push_back({i, i + line, rowByRow});
  }
  return pairs;
}

// How a printed line runs through a cell of a stretch: a stroke may cross
// it but not follow it from one place to another.
enum LineWay : uint8_t {
  kNoLine = 0,
  kLineAcross = 1,  // across the stretch, as the line the boxes share
  kLineAlong = 2,   // along it, as the sides of boxes in a row
};

// The stretch of the matrix from the middle of one box to the middle of the
// box beside it, turned so that the first box lies on the left: cell (u, v)
// is matrix cell (u0 + u, v0 + v) for boxes in a row, (v0 + v, u0 + u) for
// boxes one below the other. The line the boxes share stands at `line`,
// halfway between their whole boxes; the first box's whole box ends at
// `firstEnd`, the second's begins at `secondStart`.
class Stretch {
 public:
  Stretch(const BoxRect& first, const BoxRect& second, const BoxRect& firstWhole,
          const BoxRect& secondWhole, bool down)
      : down_(down) {
    const auto from = [down](const BoxRect& b) { return down ? b.top : b.left; };
    const auto to = [down](const BoxRect& b) { return down ? b.bottom : b.right; };
    const auto sideFrom = [down](const BoxRect& b) { return down ? b.left : b.top; };
    const auto sideTo = [down](const BoxRect& b) { return down ? b.right : b.bottom; };
    u0_ = std::max(0, to(first) - (to(first) - from(first) + 2) / 2 + 1);
    const int limitU = (down ? kMatrixRows : kMatrixColumns) - 1;
    const int uEnd = std::min(limitU, from(second) + (to(second) - from(second) + 2) / 2 - 1);
    v0_ = std::max({0, sideFrom(firstWhole), sideFrom(secondWhole)});
    const int limitV = (down ? kMatrixColumns : kMatrixRows) - 1;
    const int vEnd = std::min({limitV, sideTo(firstWhole), sideTo(secondWhole)});
    width_ = std::max(0, uEnd - u0_ + 1);
    height_ = std::max(0, vEnd - v0_ + 1);
    firstEnd_ = to(firstWhole) - u0_;
    secondStart_ = from(secondWhole) - u0_;
    line_ = (firstEnd_ + secondStart_) / 2;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int line() const { return line_; }
  int firstEnd() const { return firstEnd_; }
  int secondStart() const { return secondStart_; }
  bool Black(int u, int v) const {
    return down_ ? ::Black(v0_ + v, u0_ + u) : ::Black(u0_ + u, v0_ + v);
  }
  int64_t Key(int u, int v) const {
    return down_ ? CellKey(v0_ + v, u0_ + u) : CellKey(u0_ + u, v0_ + v);
  }
  std::size_t Index(int u, int v) const { return static_cast<std::size_t>(v) * width_ + u; }

  // Whether a stroke can cross from one whole box to the other at all: one
  // that does leaves ink on every line of cells between them.
  bool InkOnEveryLineBetween() const {
    if (firstEnd_ < 0 || secondStart_ >= width_ || firstEnd_ >= secondStart_) return false;
    for (int u = firstEnd_; u <= secondStart_; ++u) {
      int v = 0;
      while (v < height_ && !Black(u, v)) ++v;
      if (v == height_) return false;
    }
    return true;
  }

  // Copies the cells (1 black) and the ways outlines run through them: those
  // found about the boxes, and between the boxes of a field printed with
  // them the lines of cells mostly black (the outline they share).
  void Load(bool outlined, const PrintedLines& firstLines, const PrintedLines& secondLines,
            std::vector<uint8_t>* cells, std::vector<uint8_t>* ways) const {
    cells->assign(static_cast<std::size_t>(width_) * height_, 0);
    ways->assign(cells->size(), kNoLine);
    for (int v = 0; v < height_; ++v) {
      for (int u = 0; u < width_; ++u) (*cells)[Index(u, v)] = Black(u, v);
    }
    for (int u = firstEnd_ + 1; outlined && u < secondStart_; ++u) {
      int black = 0;
      for (int v = 0; v < height_; ++v) black += (*cells)[Index(u, v)];
      if (2 * black >= height_) {
        for (int v = 0; v < height_; ++v) (*ways)[Index(u, v)] |= kLineAcross;
      }
    }
    // A box's vertical lines run across a stretch of boxes in a row, along
    // one of boxes one below the other.
    const uint8_t verticalWay = down_ ? kLineAlong : kLineAcross;
    const uint8_t horizontalWay = down_ ? kLineAcross : kLineAlong;
    for (const PrintedLines* lines : {&firstLines, &secondLines}) {
      Mark(lines->vertical, verticalWay, ways);
      Mark(lines->horizontal, horizontalWay, ways);
    }
  }

 private:
  void Mark(const CellList& keys, uint8_t way, std::vector<uint8_t>* ways) const {
    for (int64_t key : keys) {
      const int x = static_cast<int>(key % kMatrixColumns),
                y = static_cast<int>(key / kMatrixColumns);
      const int u = (down_ ? y : x) - u0_, v = (down_ ? x : y) - v0_;
      if (u >= 0 && v >= 0 && u < width_ && v < height_) (*ways)[Index(u, v)] |= way;
    }
  }

  bool down_;
  int u0_ = 0, v0_ = 0, width_ = 0, height_ = 0;
  int firstEnd_ = 0, secondStart_ = 0, line_ = 0;
};

// Ink that crosses the line between two boxes is the box's it reaches the
// middle of, or where it reaches neither box's middle (or both), further
// into, or where as far, more of. The other box does not own its part.
// Adds those cells to the ink the boxes do not own.
void SplitInkAcrossTheLine(const Stretch& stretch, bool outlined, const PrintedLines& firstLines,
                           const PrintedLines& secondLines, CellList* notFirsts,
                           CellList* notSeconds) {
  std::vector<uint8_t> cells, ways;
  stretch.Load(outlined, firstLines, secondLines, &cells, &ways);
  const int w = stretch.width(), h = stretch.height(), line = stretch.line();
  const int firstEnd = stretch.firstEnd(), secondStart = stretch.secondStart();
  std::vector<uint8_t> seen(cells.size(), 0);
  std::vector<std::pair<int, int>> stack, piece;
  // Every stroke that crosses passes the line.
  for (int start = 0; start < h; ++start) {
    const std::size_t seed = stretch.Index(line, start);
    if (!cells[seed] || seen[seed]) continue;
    piece.clear();
    stack.assign(1, {line, start});
    seen[seed] = 1;
    int lowU = line, highU = line;
    long inFirst = 0, inSecond = 0;
    while (!stack.empty()) {
      const auto [u, v] = stack.back();
      stack.pop_back();
      piece.push_back({u, v});
      lowU = std::min(lowU, u), highU = std::max(highU, u);
      inFirst += u <= firstEnd, inSecond += u >= secondStart;
      const uint8_t way = ways[stretch.Index(u, v)];
      for (int dv = -1; dv <= 1; ++dv) {
        for (int du = -1; du <= 1; ++du) {
          const int nu = u + du, nv = v + dv;
          if (nu < 0 || nv < 0 || nu >= w || nv >= h) continue;
          const std::size_t at = stretch.Index(nu, nv);
          if (!cells[at] || seen[at]) continue;
          // Along a printed line no ink runs on: only straight across it.
          const uint8_t both = way & ways[at];
          if (((both & kLineAcross) && dv != 0) || ((both & kLineAlong) && du != 0)) continue;
          seen[at] = 1;
          stack.push_back({nu, nv});
        }
      }
    }
    if (inFirst == 0 || inSecond == 0) continue;  // in one whole box only
    const bool firstMiddle = lowU == 0, secondMiddle = highU == w - 1;
    const int intoFirst = line - lowU, intoSecond = highU - line;
    int owner = 0;  // 1 the first box, 2 the second, 0 each its part
    if (firstMiddle != secondMiddle) {
      owner = firstMiddle ? 1 : 2;
    } else if (!firstMiddle && intoFirst != intoSecond) {
      owner = intoFirst > intoSecond ? 1 : 2;
    } else if (!firstMiddle && inFirst != inSecond) {
      owner = inFirst > inSecond ? 1 : 2;
    }
    if (owner == 0) continue;
    CellList* notOwned = owner == 1 ? notSeconds : notFirsts;
    for (const auto& [u, v] : piece) {
      if (owner == 1 ? u >= secondStart : u <= firstEnd) notOwned->push_back(stretch.Key(u, v));
    }
  }
}

// Black cells of the whole box outside its measured rectangle.
long StripInk(const BoxRect& measured, const BoxRect& whole) {
  const BoxRect strips[4] = {{whole.left, whole.top, whole.right, measured.top - 1},
                             {whole.left, measured.bottom + 1, whole.right, whole.bottom},
                             {whole.left, measured.top, measured.left - 1, measured.bottom},
                             {measured.right + 1, measured.top, whole.right, measured.bottom}};
  long black = 0;
  for (const BoxRect& s : strips) {
    if (s.left <= s.right && s.top <= s.bottom) black += MeasureBoxInk(s, false).black;
  }
  return black;
}

// Black cells of the whole box (`whole`) outside its measure that are no
// stroke: pieces of its own ink (cells not in `notOwned`, sorted) that reach
// fewer than `least` cells every way, as specks do.
long SpecksBeyondTheMeasure(const BoxRect& measured, const BoxRect& whole, const CellList& notOwned,
                            int least) {
  const int w = whole.right - whole.left + 1, h = whole.bottom - whole.top + 1;
  if (w <= 0 || h <= 0) return 0;
  const auto own = [&](int x, int y) {
    return Black(x, y) && !std::binary_search(notOwned.begin(), notOwned.end(), CellKey(x, y));
  };
  ConnectedInk pieces(whole, own);
  long specks = 0;
  for (int y = whole.top; y <= whole.bottom; ++y) {
    for (int x = whole.left; x <= whole.right; ++x) {
      if (Inside(measured, x, y) || !pieces.Starts(x, y)) continue;
      long beyond = 0;
      const BoxRect extent =
          pieces.Follow(x, y, [&](int cx, int cy) { beyond += !Inside(measured, cx, cy); });
      if (extent.right - extent.left + 1 < least && extent.bottom - extent.top + 1 < least) {
        specks += beyond;
      }
    }
  }
  return specks;
}

int Density(long black, long counted) {
  return std::min(1000, DensityPerMille({black, counted}, 3));
}

}  // namespace

std::vector<int> SquareBoxDensities(const FieldBoxLayout& layout, const std::vector<BoxRect>& boxes,
                                    int across, int down, int dpi, bool outlined,
                                    std::vector<RubbedOut>* doubts) {
  const std::size_t count = boxes.size();
  // Where the sheet print puts the outlines: beyond the boxes as far as
  // boxes apart allow.
  const int clearance = MmToPixels(kCheckOutlineClearance / 100.0, dpi);
  const int pitch = static_cast<int>(std::lround(std::max(0.0, layout.pitch)));
  const int rowGap = static_cast<int>(std::lround(std::max(0.0, layout.rowStep)));
  const int clearX = CheckOutlineClearance(clearance, count > 1 ? pitch : -1);
  const int clearY = CheckOutlineClearance(clearance, layout.arrayRows >= 2 ? rowGap : -1);
  // A stroke reaches a millimetre one way at least; a speck does not.
  const int strokeLength = MmToPixels(1.0, dpi);
  // The whole box: the measured rectangle widened to the box's sides, or a
  // cell inside them where an outline stands on them (boxes that touch).
  const int edgeX = clearX < 2 ? 1 : 0, edgeY = clearY < 2 ? 1 : 0;
  std::vector<BoxRect> outer, whole;
  std::vector<BoxInk> measured;
  std::vector<long> wholeBlack;
  for (const BoxRect& box : boxes) {
    outer.push_back({box.left - across, box.top - down, box.right + across, box.bottom + down});
    const BoxRect& o = outer.back();
    whole.push_back({o.left + edgeX, o.top + edgeY, o.right - edgeX, o.bottom - edgeY});
    measured.push_back(MeasureBoxInk(box, false));
    wholeBlack.push_back(measured.back().black + StripInk(box, whole.back()));
  }
  // A box gets a look where its whole box holds ink enough to mark it.
  std::vector<bool> looked(count), linesFound(count);
  std::vector<PrintedLines> lines(count);
  std::vector<CellList> notOwned(count);
  // Lines printed about the boxes wherever they stand: from the sheet
  // print's place to a little inside the boxes, in stretches a dashed
  // line's gap does not fill.
  const int reach = std::max(clearX, clearY) + 2;
  const int window = MmToPixels(1.0, dpi);
  // The broadest band a printed line takes: half a millimetre, thickened
  // by a heavy scan, stepped by skew, and a cell either way of it.
  const int band = MmToPixels(0.5, dpi) + 2;
  // Every look at the field's cells stays within its boxes and the bands
  // about their sides, and a line's run across them.
  BoxRect area = outer.empty() ? BoxRect{0, 0, -1, -1} : outer.front();
  for (const BoxRect& o : outer) {
    area = {std::min(area.left, o.left), std::min(area.top, o.top), std::max(area.right, o.right),
            std::max(area.bottom, o.bottom)};
  }
  const int margin = reach + band + 6;
  std::optional<FieldCells> cells;  // copied for the first box that gets a look
  bool sidesFound = false;
  PrintedSides printedSides;
  const auto findLines = [&](std::size_t i) {
    if (linesFound[i]) return;
    if (!cells) {
      cells.emplace(BoxRect{area.left - margin, area.top - margin, area.right + margin,
                            area.bottom + margin});
    }
    if (!sidesFound) {
      // Unfilled: less ink in the measure than its threshold or a quarter
      // of it, whichever is more, which a printed line or two through it
      // leave and a fill does not.
      std::vector<bool> quiet(count);
      for (std::size_t k = 0; k < count; ++k) {
        quiet[k] = Density(measured[k].black, measured[k].counted) < std::max(layout.threshold, 250);
      }
      printedSides = FindPrintedSides(outer, quiet, reach, band, window);
    }
    sidesFound = true;
    lines[i] = FindOutlines(outer[i], whole[i], clearX, clearY, outlined);
    TakePrintedSides(outer[i], printedSides, reach, &lines[i]);
    linesFound[i] = true;
  };
  for (std::size_t i = 0; i < count; ++i) {
    looked[i] = Density(wholeBlack[i], measured[i].counted) >= layout.threshold;
    if (!looked[i]) continue;
    findLines(i);
    for (const CellList* cells : {&lines[i].vertical, &lines[i].horizontal}) {
      for (int64_t key : *cells) {
        const int x = static_cast<int>(key % kMatrixColumns),
                  y = static_cast<int>(key / kMatrixColumns);
        if (Inside(whole[i], x, y)) notOwned[i].push_back(key);
      }
    }
  }
  for (const BoxPair& pair : NeighbourPairs(layout, count)) {
    if (!looked[pair.first] && !looked[pair.second]) continue;
    const Stretch stretch(boxes[pair.first], boxes[pair.second], whole[pair.first],
                          whole[pair.second], pair.down);
    if (!stretch.InkOnEveryLineBetween()) continue;
    findLines(pair.first), findLines(pair.second);
    SplitInkAcrossTheLine(stretch, outlined, lines[pair.first], lines[pair.second],
                          &notOwned[pair.first], &notOwned[pair.second]);
  }

  std::vector<int> densities, insides;
  for (std::size_t i = 0; i < count; ++i) {
    CellList& cells = notOwned[i];
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    long lostInMeasure = 0;
    for (int64_t key : cells) {
      lostInMeasure += Inside(boxes[i], static_cast<int>(key % kMatrixColumns),
                              static_cast<int>(key / kMatrixColumns));
    }
    // Ink in the measure reads as it always has; only a box it leaves
    // unmarked is read on its own strokes anywhere, over the same measure.
    // Grains decide only a box their ink would mark: in its measure, or
    // else on its strokes anywhere.
    const long counted = measured[i].counted;
    int inside = Density(measured[i].black - lostInMeasure, counted);
    if (GrainsMayUnmark(inside, layout.threshold)) {
      const long grains = LeaveOutGrains(boxes[i], measured[i].black,
                                         measured[i].black - lostInMeasure, counted,
                                         layout.threshold, dpi, &cells);
      lostInMeasure += grains;
      if (grains > 0) inside = Density(measured[i].black - lostInMeasure, counted);
    }
    long own = wholeBlack[i] - static_cast<long>(cells.size());
    int density = inside;
    if (inside < layout.threshold) density = Density(own, counted);
    if (inside < layout.threshold && density >= layout.threshold) {
      own -= SpecksBeyondTheMeasure(boxes[i], whole[i], cells, strokeLength);
      density = Density(own, counted);
      if (GrainsMayUnmark(density, layout.threshold)) {
        own -= LeaveOutGrains(boxes[i], measured[i].black, own, counted, layout.threshold, dpi,
                              &cells);
        density = Density(own, counted);
      }
    }
    densities.push_back(density);
    insides.push_back(inside);
    if (doubts) {
      // Crumbs lie over the box, some in its measure; ink along its edges
      // alone is a fill's edge or a line beside it, read as ever. The ink
      // that marked it: the measure's, or else the whole box's.
      const BoxRect& looked = inside >= layout.threshold ? boxes[i] : whole[i];
      doubts->push_back(measured[i].black > lostInMeasure &&
                                MayBeAFillRubbedOut(boxes[i], looked, cells, density, layout.threshold)
                            ? RubbedOut::kCrumbs
                            : RubbedOut::kNo);
    }
  }
  if (doubts) {
    const std::vector<bool> kept = OutlinesKeptByInkOverThem(outer, densities, insides, layout.threshold, dpi);
    for (std::size_t i = 0; i < count; ++i) {
      if (kept[i] && (*doubts)[i] == RubbedOut::kNo) (*doubts)[i] = RubbedOut::kOutlineKept;
    }
  }
  return densities;
}
