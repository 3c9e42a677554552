// Pieces are chained, each to the next piece along the line, and each chain
// is then weighed whole: pieces enough, long enough, and upright; a speck
// of it is kept where it lies on the line through the chain. Pieces are
// sorted by where they lie across the line, so the next piece of each is
// found by a search, not by a look at every other.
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

// The lists a page's pieces are sorted and chained in, kept from page to
// page: a page of dotted outlines holds tens of thousands of pieces.
struct Workspace {
  std::vector<Along> found, rows;
  std::vector<std::size_t> firstAt, next, parent;
  std::vector<Chain> chain;
};

// Sorts into `work.rows` the pieces thin across the line (`down` the page
// or across it) by their middles across it, each place's along it;
// `work.firstAt` tells where each place's pieces begin. Returns the number
// of places.
int SortByPlace(const std::vector<InkPiece>& pieces, bool down, int thinnest, Workspace* work) {
  std::vector<Along>& found = work->found;
  found.clear();
  int places = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const InkPiece& p = pieces[i];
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

void FindLineSpecksAlong(const std::vector<InkPiece>& pieces, bool down, int dpi,
                         std::vector<char>* inLine) {
  static thread_local Workspace work;
  const int gap = Pixels(kGapMm, dpi), span = Pixels(kSpanMm, dpi);
  const int places = SortByPlace(pieces, down, Pixels(kThinMm, dpi), &work);
  const std::vector<Along>& rows = work.rows;
  Chains chains(&work.parent, rows.size());
  ChainPieces(places, gap, &work, &chains);

  std::vector<Chain>& chain = work.chain;
  chain.assign(rows.size(), Chain());
  for (std::size_t a = 0; a < rows.size(); ++a) {
    Chain& c = chain[chains.Find(a)];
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
  // A piece off the line through the rest (a speck the chain met beside
  // it) is not the line's.
  for (std::size_t a = 0; a < rows.size(); ++a) {
    const Chain& c = chain[chains.Find(a)];
    if (!pieces[rows[a].piece].speck || c.pieces < kPiecesInALine) continue;
    if (c.to - c.from + 1 < span || !Upright(c)) continue;
    const double off = rows[a].twiceAcross / 2.0 - (c.offset + c.slope * Middle(rows[a]));
    if (std::abs(off) <= kMostOffLine) (*inLine)[rows[a].piece] = 1;
  }
}

}  // namespace

void FindLineSpecks(const std::vector<InkPiece>& pieces, int dpi, std::vector<char>* inLine) {
  inLine->assign(pieces.size(), 0);
  const bool anySpeck =
      std::any_of(pieces.begin(), pieces.end(), [](const InkPiece& p) { return p.speck; });
  if (dpi <= 0 || !anySpeck) return;
  FindLineSpecksAlong(pieces, false, dpi, inLine);
  FindLineSpecksAlong(pieces, true, dpi, inLine);
}
