// Pieces are chained, each to the next piece along the line, and each chain
// is then weighed whole: pieces enough, long enough, and upright; a speck
// of it is kept where it lies on the line through the chain. Pieces are
// sorted by where they lie across the line, so the next piece of each is
// found by a search, not by a look at every other. Rows are chained twice:
// the second time without the pieces of long rows the other way, which
// specks beside a line borrow to make a row across it; and a row no
// longer than a box is weighed with what lies beside it.
#include "platform/broken_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace {

constexpr double kMmPerInch = 25.4;
// A line printed 0.15 mm thick, thickened by a heavy scan or stepped by a
// skewed one, stays this thin.
constexpr double kThinMm = 0.45;
// A dashed line's gaps (0.7 mm), widened where a light scan lost a dash's
// ends; a line a pixel thin that a light scan broke may lose a millimetre
// of its pixels here and there.
constexpr double kGapMm = 1.5;
// Shorter than the side of the smallest box an outline is printed about.
constexpr double kSpanMm = 1.5;
constexpr int kPiecesInALine = 3;
constexpr double kMostTilt = 0.0524;  // tan 3 degrees
// How far a piece's middle may lie off the line through the chain's
// pieces, in pixels; and off the next piece's, in half pixels: a pixel,
// which a skewed line steps, but not the two between the outlines of two
// boxes printed side by side.
constexpr double kMostOffLine = 2.0;
constexpr int kMostStepTwice = 2;
// The grains a fill rubbed out leaves lie about at random, in its box and
// in the boxes beside where those were rubbed out too, now and then three
// or more in a row, but with others about them. A row shorter than this
// keeps only the pieces beside which no speck in no row lies this near.
constexpr double kCloudMm = 10;
constexpr double kBesideMm = 1.5;
// Pieces this close one after another along a row, on average, are a
// dotted line's or a thin line's that a light scan broke (a copy breaks a
// dotted line into short rows with its dots loose about them), not grains.
constexpr double kCloseMm = 0.4;

int Pixels(double mm, int dpi) {
  return std::max(1, static_cast<int>(std::lround(mm * dpi / kMmPerInch)));
}

// A piece as it lies along the line looked for: from `from` to `to` along
// it, its middle across it counted in half pixels.
struct Along {
  int from, to, twiceAcross;
  int piece;
};

// Pieces joined into chains, each chain known by its first piece.
class Chains {
 public:
  explicit Chains(std::vector<std::size_t>* parent, std::size_t n) : parent_(*parent) {
    parent_.resize(n);
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  std::size_t Find(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Find(a), b = Find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t>& parent_;
};

// What a chain holds, and the sums that fit a straight line through the
// middles of its pieces (u along, v across).
struct Chain {
  int pieces = 0, from = INT_MAX, to = INT_MIN;
  double su = 0, sv = 0, suu = 0, suv = 0;
  double slope = 0, offset = 0;
};

double Middle(const Along& a) { return (a.from + a.to) / 2.0; }

// Whether the line through the chain's pieces is tilted no more than a
// skewed scan tilts it: a line's pixels step a whole pixel aside, so a
// short one may seem tilted a step's worth more.
bool Upright(const Chain& c) {
  const double length = c.to - c.from + 1;
  return std::abs(c.slope) * length <= kMostTilt * length + 1.5;
}

// The lists a page's pieces are sorted and chained in along one way.
struct Workspace {
  std::vector<Along> found, rows;
  std::vector<std::size_t> firstAt, next, parent;
  std::vector<Chain> chain;
};

// Sorts into `work.rows` the pieces thin across the line (`down` the page
// or across it), but those `skip` marks, by their middles across it, each
// place's along it;
// `work.firstAt` tells where each place's pieces begin. Returns the number
// of places.
int SortByPlace(const std::vector<InkPiece>& pieces, bool down, int thinnest,
                const std::vector<char>& skip, Workspace* work) {
  std::vector<Along>& found = work->found;
  found.clear();
  int places = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const InkPiece& p = pieces[i];
    if (skip[i]) continue;
    const int low = down ? p.minX : p.minY, high = down ? p.maxX : p.maxY;
    if (high - low + 1 > thinnest) continue;
    found.push_back({down ? p.minY : p.minX, down ? p.maxY : p.maxX, low + high, static_cast<int>(i)});
    places = std::max(places, low + high + 1);
  }
  std::vector<std::size_t>& firstAt = work->firstAt;
  firstAt.assign(static_cast<std::size_t>(places) + 1, 0);
  for (const Along& r : found) ++firstAt[static_cast<std::size_t>(r.twiceAcross) + 1];
  for (std::size_t t = 1; t < firstAt.size(); ++t) firstAt[t] += firstAt[t - 1];
  std::vector<Along>& rows = work->rows;
  rows.resize(found.size());
  work->next.assign(firstAt.begin(), firstAt.end() - 1);
  for (const Along& r : found) rows[work->next[static_cast<std::size_t>(r.twiceAcross)]++] = r;
  for (int place = 0; place < places; ++place) {
    std::sort(rows.begin() + static_cast<std::ptrdiff_t>(firstAt[place]),
              rows.begin() + static_cast<std::ptrdiff_t>(firstAt[place + 1]),
              [](const Along& a, const Along& b) { return a.from < b.from; });
  }
  return places;
}

// Joins each piece of `work.rows` to the next piece along the line: the
// one that starts after it ends, within `gap`, whose middle lies least
// aside of its own, no further than a skewed line steps between the two.
void ChainPieces(int places, int gap, Workspace* work, Chains* chains) {
  const std::vector<Along>& rows = work->rows;
  const double furthestApart = 1.5 * gap;  // a dash and the gap after it
  const int furthestStep = kMostStepTwice + static_cast<int>(2 * kMostTilt * furthestApart);
  for (std::size_t a = 0; a < rows.size(); ++a) {
    for (int k = 0; k <= 2 * furthestStep; ++k) {
      const int step = k % 2 ? -(k + 1) / 2 : k / 2;
      const int place = rows[a].twiceAcross + step;
      if (place < 0 || place >= places) continue;
      const auto end = rows.begin() + static_cast<std::ptrdiff_t>(work->firstAt[place + 1]);
      const auto b =
          std::lower_bound(rows.begin() + static_cast<std::ptrdiff_t>(work->firstAt[place]), end,
                           rows[a].to + 1, [](const Along& r, int from) { return r.from < from; });
      if (b == end || b->from > rows[a].to + 1 + gap) continue;
      const double apart = std::min(Middle(*b) - Middle(rows[a]), furthestApart);
      if (std::abs(step) > kMostStepTwice + 2 * kMostTilt * apart) continue;
      chains->Join(a, static_cast<std::size_t>(b - rows.begin()));
      break;
    }
  }
}

// Sorts and chains the pieces (but those `skip` marks) thin across the line
// `down` the page or across it, sums each chain and fits its line;
// `work.parent` then holds each row's chain.
void ChainAlong(const std::vector<InkPiece>& pieces, bool down, int dpi,
                const std::vector<char>& skip, Workspace* work) {
  const int places = SortByPlace(pieces, down, Pixels(kThinMm, dpi), skip, work);
  const std::vector<Along>& rows = work->rows;
  Chains chains(&work->parent, rows.size());
  ChainPieces(places, Pixels(kGapMm, dpi), work, &chains);
  for (std::size_t a = 0; a < rows.size(); ++a) work->parent[a] = chains.Find(a);

  std::vector<Chain>& chain = work->chain;
  chain.assign(rows.size(), Chain());
  for (std::size_t a = 0; a < rows.size(); ++a) {
    Chain& c = chain[work->parent[a]];
    const double u = Middle(rows[a]), v = rows[a].twiceAcross / 2.0;
    ++c.pieces;
    c.from = std::min(c.from, rows[a].from), c.to = std::max(c.to, rows[a].to);
    c.su += u, c.sv += v, c.suu += u * u, c.suv += u * v;
  }
  for (Chain& c : chain) {
    if (c.pieces < kPiecesInALine) continue;
    const double n = c.pieces, spread = n * c.suu - c.su * c.su;
    c.slope = spread > 0 ? (n * c.suv - c.su * c.sv) / spread : 0;
    c.offset = (c.sv - c.slope * c.su) / n;
  }
}

// What rows are weighed with at a resolution, in pixels.
struct RowMeasures {
  int span, cloud, beside, close;
};

// Whether a chain lies in a row like a line's: pieces enough, long enough
// and upright; and whether it is as long as no cloud of grains makes one.
bool InARow(const Chain& c, const RowMeasures& m) {
  return c.pieces >= kPiecesInALine && c.to - c.from + 1 >= m.span && Upright(c);
}
bool Long(const Chain& c, const RowMeasures& m) { return InARow(c, m) && c.to - c.from + 1 >= m.cloud; }
// Whether its pieces follow each other as closely as a printed line's.
bool Close(const Chain& c, const RowMeasures& m) { return c.to - c.from <= m.close * (c.pieces - 1); }

// Marks in `inLong` the pieces of the long rows of `work`, and keeps in
// `length` how long each piece's row is.
void MarkLongRows(const Workspace& work, const RowMeasures& m, std::vector<char>* inLong,
                  std::vector<int>* length) {
  for (std::size_t a = 0; a < work.rows.size(); ++a) {
    const Chain& c = work.chain[work.parent[a]];
    (*inLong)[work.rows[a].piece] = Long(c, m);
    (*length)[work.rows[a].piece] = c.to - c.from + 1;
  }
}

// Whether the piece `a` of `work` lies in a row like a line's: its chain
// as chained the second time, as long as the first time (a line's side
// whose corners went to the lines across).
bool RowAt(const Workspace& work, std::size_t a, const std::vector<int>& firstLength,
           const RowMeasures& m) {
  const Chain& c = work.chain[work.parent[a]];
  return c.pieces >= kPiecesInALine && Upright(c) &&
         std::max(c.to - c.from + 1, firstLength[work.rows[a].piece]) >= m.span;
}

// Where the pieces lie: their middles, in square cells, so that what lies
// beside a row is found by a look at a few cells.
class PieceGrid {
 public:
  void Fill(const std::vector<InkPiece>& pieces, int cell) {
    cell_ = cell;
    columns_ = rows_ = 1;
    for (const InkPiece& p : pieces) {
      columns_ = std::max(columns_, (p.minX + p.maxX) / 2 / cell + 1);
      rows_ = std::max(rows_, (p.minY + p.maxY) / 2 / cell + 1);
    }
    firstAt_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    for (const InkPiece& p : pieces) ++firstAt_[CellOf(p) + 1];
    for (std::size_t k = 1; k < firstAt_.size(); ++k) firstAt_[k] += firstAt_[k - 1];
    next_.assign(firstAt_.begin(), firstAt_.end() - 1);
    inCell_.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) inCell_[next_[CellOf(pieces[i])]++] = i;
  }
  // Calls `visit` with every piece whose middle lies in the cells the
  // rectangle (pixels, inclusive) touches.
  template <class Visit>
  void Near(int left, int top, int right, int bottom, Visit visit) const {
    const int c0 = std::max(0, left) / cell_, c1 = std::min(columns_ - 1, std::max(0, right) / cell_);
    const int r0 = std::max(0, top) / cell_, r1 = std::min(rows_ - 1, std::max(0, bottom) / cell_);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const std::size_t k = static_cast<std::size_t>(r) * columns_ + c;
        for (std::size_t i = firstAt_[k]; i < firstAt_[k + 1]; ++i) visit(inCell_[i]);
      }
    }
  }

 private:
  std::size_t CellOf(const InkPiece& p) const {
    return static_cast<std::size_t>((p.minY + p.maxY) / 2 / cell_) * columns_ +
           static_cast<std::size_t>((p.minX + p.maxX) / 2 / cell_);
  }
  int cell_ = 1, columns_ = 1, rows_ = 1;
  std::vector<std::size_t> firstAt_, next_, inCell_;
};

// Whether a speck in no row (`inARow`, either way) lies beside the piece
// `r` of the chain `c` (of rows `down` the page or across it): as far along
// the line as `m.beside` from it either way, off the line no further than
// that but further than the chain's own pieces.
bool SpeckBeside(const std::vector<InkPiece>& pieces, const Along& r, const Chain& c, bool down,
                 const RowMeasures& m, const std::vector<char>& inARow, const PieceGrid& grid) {
  const double along = Middle(r), across = c.offset + c.slope * along;
  const int lowAlong = static_cast<int>(std::floor(along)) - m.beside;
  const int highAlong = static_cast<int>(std::ceil(along)) + m.beside;
  const int lowAcross = static_cast<int>(std::floor(across)) - m.beside - 1;
  const int highAcross = static_cast<int>(std::ceil(across)) + m.beside + 1;
  bool found = false;
  const auto look = [&](std::size_t k) {
    const InkPiece& p = pieces[k];
    if (found || !p.speck || inARow[k]) return;
    const double u = down ? (p.minY + p.maxY) / 2.0 : (p.minX + p.maxX) / 2.0;
    const double v = down ? (p.minX + p.maxX) / 2.0 : (p.minY + p.maxY) / 2.0;
    const double off = std::abs(v - (c.offset + c.slope * u));
    found = std::abs(u - along) <= m.beside && off > kMostOffLine && off <= m.beside;
  };
  if (down) {
    grid.Near(lowAcross, lowAlong, highAcross, highAlong, look);
  } else {
    grid.Near(lowAlong, lowAcross, highAlong, highAcross, look);
  }
  return found;
}

// The lists a page's pieces are sorted, chained and marked in, kept from
// page to page: a page of dotted outlines holds tens of thousands of
// pieces.
struct Lists {
  Workspace across, down;
  std::vector<char> skipAcross, skipDown, longAcross, longDown, inARow;
  std::vector<int> lengthAcross, lengthDown;  // of each piece's first row
  PieceGrid grid;
};

}  // namespace

void FindLineSpecks(const std::vector<InkPiece>& pieces, int dpi, std::vector<char>* inLine) {
  inLine->assign(pieces.size(), 0);
  const bool anySpeck =
      std::any_of(pieces.begin(), pieces.end(), [](const InkPiece& p) { return p.speck; });
  if (dpi <= 0 || !anySpeck) return;
  static thread_local Lists l;
  const RowMeasures m{Pixels(kSpanMm, dpi), Pixels(kCloudMm, dpi), Pixels(kBesideMm, dpi),
                      Pixels(kCloseMm, dpi)};
  const std::size_t n = pieces.size();

  // First every row either way, of every piece. A piece of a long row one
  // way (a line crossing, or a dot of a line that specks beside it borrow
  // to make a row across it) counts for no row the other way that is not
  // long too; where two lines cross, it counts for both.
  l.skipAcross.assign(n, 0);
  ChainAlong(pieces, false, dpi, l.skipAcross, &l.across);
  ChainAlong(pieces, true, dpi, l.skipAcross, &l.down);
  l.longAcross.assign(n, 0), l.longDown.assign(n, 0);
  l.lengthAcross.assign(n, 0), l.lengthDown.assign(n, 0);
  MarkLongRows(l.across, m, &l.longAcross, &l.lengthAcross);
  MarkLongRows(l.down, m, &l.longDown, &l.lengthDown);
  l.skipDown.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    l.skipAcross[i] = l.longDown[i] && !l.longAcross[i];
    l.skipDown[i] = l.longAcross[i] && !l.longDown[i];
  }
  ChainAlong(pieces, false, dpi, l.skipAcross, &l.across);
  ChainAlong(pieces, true, dpi, l.skipDown, &l.down);

  l.inARow.assign(n, 0);
  for (const bool down : {false, true}) {
    const Workspace& work = down ? l.down : l.across;
    for (std::size_t a = 0; a < work.rows.size(); ++a) {
      if (RowAt(work, a, down ? l.lengthDown : l.lengthAcross, m)) l.inARow[work.rows[a].piece] = 1;
    }
  }
  l.grid.Fill(pieces, m.beside + 1);
  for (const bool down : {false, true}) {
    const Workspace& work = down ? l.down : l.across;
    for (std::size_t a = 0; a < work.rows.size(); ++a) {
      const Chain& c = work.chain[work.parent[a]];
      const int piece = work.rows[a].piece;
      if (!pieces[piece].speck || !RowAt(work, a, down ? l.lengthDown : l.lengthAcross, m)) continue;
      // A piece off the line through the rest (a speck the chain met
      // beside it) is not the line's.
      const double off = work.rows[a].twiceAcross / 2.0 - (c.offset + c.slope * Middle(work.rows[a]));
      if (std::abs(off) > kMostOffLine) continue;
      // A row no longer than a cloud of grains, of pieces no closer than
      // grains lie, is a line's only where it stands alone: a speck beside
      // it takes the pieces near it.
      if (!Long(c, m) && !Close(c, m) &&
          SpeckBeside(pieces, work.rows[a], c, down, m, l.inARow, l.grid)) {
        continue;
      }
      (*inLine)[piece] = 1;
    }
  }
}
