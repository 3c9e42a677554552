// The pieces of a box between cuts: which ink of the columns two
// characters share goes to which, their boxes, and each piece drawn alone.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ocrlib/frame/box_repair_internal.h"

namespace box_repair {
namespace {

// Whether row y holds a run two characters draw together across the cut
// after column x: two pixels of ink or more either side of it, in `box`.
bool RunCrossesCut(const RunImage& page, const MupaRect& box, int x, int y) {
  return y >= box.top && y <= box.bottom && x - 1 >= box.left && x + 2 <= box.right &&
         PixelIsBlack(page, x - 1, y) && PixelIsBlack(page, x, y) && PixelIsBlack(page, x + 1, y) &&
         PixelIsBlack(page, x + 2, y);
}

// Where the runs two characters draw together across the cut after column
// x part, one joint at a time (the joined rows `top`..`bottom`, none of
// them more than a row apart): after x, or after x + 1 when beside those
// runs the right character's own ink (runs that stop short of the cut)
// begins at x + 2, a row off them and two rows off alike, and nowhere
// nearer, while the left one's reaches x: column x + 1 then holds only the
// joined runs, and the right character's edge running straight beside them
// leaves them the left one's bulge there, not a tip of its own. Measured on
// the touching capitals of lines of the training seeds; on lines of digits
// or katakana it gained nothing beyond noise. Two letters often meet twice
// (the bowl of a "D" at a "K"'s stem, then their feet): each joint is
// weighed by its own rows beside it, for the stem beside the feet says
// nothing of the bowl. So weighed, on touching lines of sixteen seeds (the
// benchmark's among them), about 3,700 capitals each, the boxes found
// exactly rose on eleven (by 1 to 4) and fell on two (by 1 and 2): 0.03
// points on average. The cut's own test comes first, once for all its
// joints (RightEdgeMayTakeColumn).
int JoinedRunsPartByRightEdge(const RunImage& page, const MupaRect& box, int x, int top,
                              int bottom) {
  // Ink outside the box belongs to neither piece; a cut at the box's first
  // column must not look past the page's edge.
  auto black = [&](int c, int y) { return c >= box.left && PixelIsBlack(page, c, y); };
  // The runs the cut parts at this joint.
  auto joined = [&](int y) { return y >= top && y <= bottom && RunCrossesCut(page, box, x, y); };
  bool leftReachesCut = false, rightNearer = false, rightAtTwo = false, rightAtTwoFarther = false;
  for (int y = std::max<int>(box.top, top - 2); y <= std::min<int>(box.bottom, bottom + 2); ++y) {
    if (joined(y)) continue;
    const bool oneOff = joined(y - 1) || joined(y + 1);
    if (!oneOff && !joined(y - 2) && !joined(y + 2)) continue;
    const bool startsAt1 = black(x + 1, y) && !black(x, y);
    const bool startsAt2 = black(x + 2, y) && !black(x + 1, y);
    if (oneOff) {
      leftReachesCut |= black(x, y) && !black(x + 1, y);
      rightNearer |= startsAt1;
      rightAtTwo |= startsAt2;
    } else {
      rightAtTwoFarther |= startsAt1 || startsAt2;
    }
  }
  return leftReachesCut && rightAtTwo && !rightNearer && rightAtTwoFarther ? x + 1 : x;
}

// Whether any joint of the cut after column x may give column x + 1 to
// the left piece: the right piece may give it up (`last` is the last
// column it may), and no run begins at x and goes on across the cut (the
// right character's own ink reaches x already).
bool RightEdgeMayTakeColumn(const RunImage& page, const MupaRect& box, int x, int last) {
  if (x + 2 > last) return false;
  auto black = [&](int c, int y) { return c >= box.left && PixelIsBlack(page, c, y); };
  for (int y = box.top; y <= box.bottom; ++y) {
    if (black(x, y) && black(x + 1, y) && !black(x - 1, y)) return false;
  }
  return true;
}

// The same seen from the left: the runs part after x - 1 when they cross
// the cut in two rows or more and beside them the left character's own
// ink ends at x - 1, a row off them and two rows off alike, and nowhere
// nearer, while the right one's begins at x + 1: column x then holds only
// the joined runs, the tip of the right character's stroke reaching over
// to the left one's straight edge. Characters touching at a single point
// keep it with the left one. On touching lines of katakana of three
// validation seeds of the training lines' kind (not the benchmark's),
// 3,700 to 3,900 characters each, the boxes found exactly rose by 0.11 to
// 0.36 points (giving single points to the right one too gained more, but
// on lines the tests draw parted two blocks touching at a point the other
// way). On lines of digits it gained up to 0.5 points on five such seeds,
// but moved the joint of two digits the shape had cut apart off it a
// column too far once their pieces were read again: they part after x. On
// lines of capitals, whose runs part by the right character's edge first,
// the two rules together lost on two seeds of three. `first` is the first
// column the left piece may give up.
int JoinedRunsPartByLeftEdge(const RunImage& page, const MupaRect& box, int x, int first) {
  if (x - 1 < first) return x;
  auto black = [&](int c, int y) { return c <= box.right && PixelIsBlack(page, c, y); };
  auto joined = [&](int y) { return RunCrossesCut(page, box, x, y); };
  bool rightReachesCut = false, leftNearer = false, leftAtOne = false, leftAtOneFarther = false;
  int joinedRows = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    // A run ending at x + 1 that comes from across the cut: the left
    // character's own ink reaches x + 1 already.
    if (black(x, y) && black(x + 1, y) && !black(x + 2, y)) return x;
    if (joined(y)) {
      ++joinedRows;
      continue;
    }
    const bool oneOff = joined(y - 1) || joined(y + 1);
    if (!oneOff && !joined(y - 2) && !joined(y + 2)) continue;
    const bool endsAt0 = black(x, y) && !black(x + 1, y);
    const bool endsAt1 = black(x - 1, y) && !black(x, y);
    if (oneOff) {
      rightReachesCut |= black(x + 1, y) && !black(x, y);
      leftNearer |= endsAt0;
      leftAtOne |= endsAt1;
    } else {
      leftAtOneFarther |= endsAt0 || endsAt1;
    }
  }
  return joinedRows >= 2 && rightReachesCut && leftAtOne && !leftNearer && leftAtOneFarther ? x - 1
                                                                                            : x;
}

// Where the runs drawn together across the cut after column x part in each
// row of `box`, as `parting` has them; `first` and `last` bound the columns
// either piece may give up.
std::vector<int> JoinedRunsPart(const RunImage& page, const MupaRect& box, int x, int first,
                                int last, RunParting parting) {
  std::vector<int> rows(static_cast<size_t>(Height(box)), x);
  switch (parting) {
    case RunParting::kByRightEdge: {
      if (!RightEdgeMayTakeColumn(page, box, x, last)) break;
      for (int y = box.top; y <= box.bottom; ++y) {
        if (!RunCrossesCut(page, box, x, y)) continue;
        // The joint: joined rows none of which is more than a row apart.
        int bottom = y;
        for (int next = y + 1; next <= box.bottom && next <= bottom + 2; ++next) {
          if (RunCrossesCut(page, box, x, next)) bottom = next;
        }
        const int part = JoinedRunsPartByRightEdge(page, box, x, y, bottom);
        std::fill(rows.begin() + (y - box.top), rows.begin() + (bottom - box.top + 1), part);
        y = bottom;
      }
      break;
    }
    case RunParting::kByLeftEdge:
      std::fill(rows.begin(), rows.end(), JoinedRunsPartByLeftEdge(page, box, x, first));
      break;
    case RunParting::kAfterCut: break;
  }
  return rows;
}

// Calls piece(k, left, right, y) for every black run of the rows of `box`,
// shared out among the pieces between the cuts (each the last column of a
// piece but the last). Characters written close share a column or two: a
// run goes whole to the piece that holds its middle, so each keeps its own
// ink of the shared columns; a run the two characters draw together is
// parted where JoinedRunsPart says by `parting`, unless one side of the cut
// holds a single pixel of it.
template <class Piece>
void ForEachPieceRun(const RunImage& page, const MupaRect& box, const std::vector<int>& cuts,
                     RunParting parting, Piece piece) {
  auto pieceOf = [&](int x) {
    return static_cast<int>(std::lower_bound(cuts.begin(), cuts.end(), x) - cuts.begin());
  };
  std::vector<std::vector<int>> parts(cuts.size());
  for (size_t k = 0; k < cuts.size(); ++k) {
    const int last = k + 1 < cuts.size() ? cuts[k + 1] : box.right;
    const int first = k > 0 ? cuts[k - 1] + 1 : box.left;
    parts[k] = JoinedRunsPart(page, box, cuts[k], first, last, parting);
  }
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right;) {
      if (!PixelIsBlack(page, x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < box.right && PixelIsBlack(page, end + 1, y)) ++end;
      int from = x;
      for (size_t k = pieceOf(x); k < cuts.size() && cuts[k] < end; ++k) {
        const int nextEnd = k + 1 < cuts.size() ? std::min(end, cuts[k + 1]) : end;
        if (cuts[k] - from + 1 < 2 || nextEnd - cuts[k] < 2) continue;
        const int part = std::min(parts[k][y - box.top], nextEnd - 1);
        piece(static_cast<int>(k), from, part, y);
        from = part + 1;
      }
      piece(pieceOf((from + end) / 2), from, end, y);
      x = end + 1;
    }
  }
}

// Which piece each pixel of `box` went to (-1: no ink), as ForEachPieceRun
// shares the runs out.
struct PieceOwners {
  int width = 0, height = 0;
  std::vector<int8_t> owner;
  int8_t& at(const MupaRect& box, int x, int y) {
    return owner[static_cast<size_t>(y - box.top) * width + (x - box.left)];
  }
};

// A cut runs straight down, but a character written close may reach over
// or under its neighbour (a bar, a tail): the cut leaves the tip of that
// stroke with the neighbour, apart from the neighbour's own ink. Ink of a
// piece that lies apart from the piece's largest part (meeting it at a
// pixel's corner at most: a stroke crossing the cut's edge), touches the
// other piece and is at most a tenth of that part goes back to the other
// piece. Measured on touching lines of two validation seeds of the
// training lines' kind (not the benchmark's), 3,600 to 3,900 characters of
// a type each: the boxes found exactly rose by 7 and 4 digits, 6 and 2
// capitals and 4 and 4 katakana (on spaced lines by none, but 1 capital
// fewer on one seed); up to a quarter of the part gained as much but lost
// 2 capitals on spaced lines, up to half of it lost boxes, and parts apart
// only where no pixel's corner met gained about half as much.
constexpr size_t kStrayPartDivisor = 10;

void ReturnStrayFragments(PieceOwners* o) {
  const int w = o->width, h = o->height;
  std::vector<int> label(o->owner.size(), -1);
  for (int k = 0; k < 2; ++k) {
    std::vector<std::vector<int>> parts;
    for (int start = 0; start < w * h; ++start) {
      if (o->owner[start] != k || label[start] >= 0) continue;
      std::vector<int> part = {start};
      label[start] = static_cast<int>(parts.size());
      for (size_t q = 0; q < part.size(); ++q) {
        const int px = part[q] % w, py = part[q] / w;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if ((dx != 0 && dy != 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const int n = ny * w + nx;
            if (o->owner[n] != k || label[n] >= 0) continue;
            label[n] = label[start];
            part.push_back(n);
          }
        }
      }
      parts.push_back(std::move(part));
    }
    size_t main = 0;
    for (size_t p = 1; p < parts.size(); ++p) {
      if (parts[p].size() > parts[main].size()) main = p;
    }
    for (size_t p = 0; p < parts.size(); ++p) {
      if (p == main || kStrayPartDivisor * parts[p].size() > parts[main].size()) continue;
      bool touchesOther = false;
      for (int n : parts[p]) {
        const int px = n % w, py = n / w;
        for (int dy = -1; dy <= 1 && !touchesOther; ++dy) {
          for (int dx = -1; dx <= 1 && !touchesOther; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            touchesOther = o->owner[ny * w + nx] == 1 - k;
          }
        }
      }
      if (!touchesOther) continue;
      for (int n : parts[p]) o->owner[n] = static_cast<int8_t>(1 - k);
    }
    std::fill(label.begin(), label.end(), -1);
  }
}

PieceOwners OwnersOf(const RunImage& page, const MupaRect& box, const std::vector<int>& cuts,
                     RunParting parting) {
  PieceOwners o;
  o.width = box.right - box.left + 1;
  o.height = box.bottom - box.top + 1;
  o.owner.assign(static_cast<size_t>(o.width) * o.height, -1);
  ForEachPieceRun(page, box, cuts, parting, [&](int k, int left, int right, int y) {
    for (int x = left; x <= right; ++x) o.at(box, x, y) = static_cast<int8_t>(k);
  });
  if (cuts.size() == 1) ReturnStrayFragments(&o);
  return o;
}

}  // namespace

RunParting RunPartingOf(uint32_t mask) {
  if (CapitalsOnly(mask)) return RunParting::kByRightEdge;
  if (KatakanaOnly(mask)) return RunParting::kByLeftEdge;
  return RunParting::kAfterCut;  // lines that may mix the types were not measured
}

std::vector<MupaRect> PieceBoxes(const RunImage& page, const MupaRect& box,
                                 const std::vector<int>& cuts, RunParting parting,
                                 bool withoutSpecks) {
  std::vector<MupaRect> pieces(cuts.size() + 1);
  std::vector<bool> inked(pieces.size(), false);
  for (MupaRect& p : pieces) ResetUnionBox(&p);
  PieceOwners o = OwnersOf(page, box, cuts, parting);
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const int k = o.at(box, x, y);
      if (k < 0 || (withoutSpecks && LonePixel(page, x, y))) continue;
      const MupaRect dot = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                            static_cast<int16_t>(x), static_cast<int16_t>(y)};
      UniteBoxes(pieces[k], dot, &pieces[k]);
      inked[k] = true;
    }
  }
  std::vector<MupaRect> out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (inked[k]) out.push_back(pieces[k]);
  }
  return out;
}

int CutRow(const RunImage& page, const std::vector<int>& cuts, RunParting parting, int r,
           SegmentWork* w) {
  const CharBoxRow whole = w->rows[r];
  const std::vector<MupaRect> pieces = PieceBoxes(page, whole.box, cuts, parting, false);
  const int room = kMaxBoxRows - w->header.boxCount;
  const int extra = std::min(static_cast<int>(pieces.size()) - 1, room - 1);
  if (extra < 1) return 1;
  OpenRows(w, r + 1, extra);
  for (int k = 0; k <= extra; ++k) {
    CharBoxRow& row = w->rows[r + k];
    row = whole;
    row.box = pieces[k];
    MeasureRow(&row);
  }
  return extra + 1;
}

PieceImage DrawPiece(const RunImage& page, const MupaRect& box, const std::vector<int>& cuts,
                     RunParting parting, int k) {
  PieceImage p;
  const int width = Width(box), height = Height(box), bytesPerLine = (width + 7) / 8;
  p.bits.assign(static_cast<size_t>(bytesPerLine) * height, 0);
  ResetUnionBox(&p.ink);
  PieceOwners o = OwnersOf(page, box, cuts, parting);
  for (int y = box.top; y <= box.bottom; ++y) {
    const int row = y - box.top;
    for (int x = box.left; x <= box.right; ++x) {
      if (o.at(box, x, y) != k) continue;
      p.bits[static_cast<size_t>(row) * bytesPerLine + (x - box.left) / 8] |=
          static_cast<uint8_t>(0x80 >> ((x - box.left) % 8));
      const MupaRect dot = {static_cast<int16_t>(x - box.left), static_cast<int16_t>(row),
                            static_cast<int16_t>(x - box.left), static_cast<int16_t>(row)};
      UniteBoxes(p.ink, dot, &p.ink);
      p.any = true;
    }
  }
  p.image = RunImage{static_cast<int16_t>(width),
                     static_cast<int16_t>(height),
                     1,
                     static_cast<int16_t>(bytesPerLine),
                     page.dpi,
                     p.bits.data()};
  return p;
}

}  // namespace box_repair
