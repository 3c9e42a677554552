// Mending of the grouped boxes with what the whole line shows. Pen strokes
// break on a scan: a stroke's end comes off as a piece of its own, a bar of
// a "2" or a flag of a "1" stands a pixel apart, and a crumb too small to
// pass the speck filter is lost, shrinking its character's box. The line's
// usual character height and width tell such pieces from characters.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ocrlib/frame/box_repair_internal.h"
#include "ocrlib/strokes/line_components.h"

namespace box_repair {
namespace {

// A piece less than half the line's height is no digit or capital: it joins
// the nearest box it fits with (the union no wider than a wide character).
// Returns whether a piece joined.
bool JoinShortPiece(const LineShape& shape, SegmentWork* w) {
  const int widest = 3 * shape.width / 2;
  for (int r = 0; r < w->header.boxCount; ++r) {
    const MupaRect& piece = w->rows[r].box;
    if (2 * Height(piece) >= shape.height) continue;
    // A third of a character's width and height: an x-height figure of an
    // old-style face or a small capital, not a piece.
    if (3 * Width(piece) >= shape.width && 3 * Height(piece) >= shape.height) continue;
    int best = -1, bestShared = 0;
    for (int q = 0; q < w->header.boxCount; ++q) {
      if (q == r) continue;
      const MupaRect& other = w->rows[q].box;
      const MupaRect u = United(piece, other);
      if (Width(u) > widest || 2 * Height(u) > 3 * shape.height) continue;
      const int shared = SharedColumns(piece, other);
      if (best < 0 || shared > bestShared) best = q, bestShared = shared;
    }
    // No digit or capital is that short, so the piece is a stroke's end
    // broken off on the scan, as far from its character as a break leaves.
    if (best < 0 || -bestShared > BreakReach(shape)) continue;
    JoinRows(w, best, r);
    return true;
  }
  return false;
}

// Two tall pieces sharing two columns or more whose union is no wider than
// the line's character are one character broken down its length. Returns
// whether two joined.
bool JoinOverlappingPieces(const LineShape& shape, SegmentWork* w) {
  for (int r = 0; r < w->header.boxCount; ++r) {
    for (int q = r + 1; q < w->header.boxCount; ++q) {
      const MupaRect& a = w->rows[r].box;
      const MupaRect& b = w->rows[q].box;
      if (SharedColumns(a, b) < 2) continue;
      if (2 * Width(United(a, b)) > 3 * shape.width) continue;
      JoinRows(w, r, q);
      return true;
    }
  }
  return false;
}

// Katakana drawn as strokes apart (ハ, ル, リ) leave two narrow boxes whose
// union is one character wide: the narrowest such union of two neighbours
// joins. Returns whether two joined.
bool JoinNarrowPair(const LineShape& shape, SegmentWork* w) {
  auto narrow = [&](const MupaRect& b) { return 5 * Width(b) <= 3 * shape.width; };
  int bestR = -1, bestQ = -1, bestWidth = 0;
  for (int r = 0; r < w->header.boxCount; ++r) {
    const MupaRect& a = w->rows[r].box;
    if (!narrow(a)) continue;
    // Its right-hand neighbour: the nearest box starting right of its centre.
    int q = -1;
    for (int k = 0; k < w->header.boxCount; ++k) {
      const MupaRect& b = w->rows[k].box;
      if (k == r || b.left <= (a.left + a.right) / 2) continue;
      if (q < 0 || b.left < w->rows[q].box.left) q = k;
    }
    if (q < 0 || !narrow(w->rows[q].box)) continue;
    const MupaRect u = United(a, w->rows[q].box);
    if (5 * Width(u) > 6 * shape.width || 2 * Height(u) > 3 * shape.height) continue;
    if (bestR < 0 || Width(u) < bestWidth) bestR = r, bestQ = q, bestWidth = Width(u);
  }
  if (bestR < 0) return false;
  JoinRows(w, std::min(bestR, bestQ), std::max(bestR, bestQ));
  return true;
}

// The box nearest a piece by some measure, and the measure of the next.
struct NearestBox {
  int row = -1;
  int64_t measure = INT64_MAX, second = INT64_MAX;
  void Offer(int r, int64_t m) {
    if (m < measure) {
      second = measure;
      row = r, measure = m;
    } else {
      second = std::min(second, m);
    }
  }
};

// Which box a piece of ink beside the boxes is nearest: the box `distance`
// finds nearest, or one up to `InkSlack` pixels farther whose ink lies
// nearer the piece's, two as near by ink going to neither. Katakana are
// strokes apart, and a crumb off the end of a bar lies level with the bar,
// farther from its box than from the corner of the next character's.
// Digits and capitals are strokes that meet, and a crumb off a stroke's
// tip lies beyond it, where the straight stem of the next character may
// lie nearer: only boxes as near as the nearest are told apart by their
// ink. Measured on lines of six validation seeds (not the benchmark's)
// against the boxes alone: with no slack, the boxes found exactly rose
// 0.04 to 0.11 points on every type where some touch and where all are
// apart; katakana with 2 pixels rose 0.32 and 0.15 (1 pixel, or any
// distance, gained less on eight seeds), while a pixel of slack lost
// digits and capitals apart 0.01 and 0.05.
int InkSlack(uint32_t mask) { return KatakanaOnly(mask) ? 2 : 0; }

// The piece joins the box it is nearest, when that is within the box's
// `reach` by `distance` and no other box is as near; false when it joins
// none.
template <class Distance, class Reach>
bool JoinNearestBox(const RunImage& page, const MupaRect& piece, int slack, Distance distance,
                    Reach reach, SegmentWork* w) {
  NearestBox byBox;
  for (int r = 0; r < w->header.boxCount; ++r) byBox.Offer(r, distance(w->rows[r].box));
  NearestBox chosen = byBox;
  if (slack > 0 || byBox.measure == byBox.second) {
    chosen = NearestBox{};
    for (int r = 0; r < w->header.boxCount; ++r) {
      const MupaRect& box = w->rows[r].box;
      if (distance(box) > byBox.measure + slack) continue;
      const int64_t gap = BoxDistance(piece, box);
      if (gap * gap >= chosen.second) continue;  // its ink lies no nearer
      chosen.Offer(r, SquaredInkDistance(page, piece, box, chosen.second));
    }
  }
  if (chosen.row < 0 || chosen.measure >= chosen.second) return false;
  MupaRect& box = w->rows[chosen.row].box;
  if (distance(box) > reach(box)) return false;
  UniteBoxes(box, piece, &box);
  MeasureRow(&w->rows[chosen.row]);
  return true;
}

// A box of its own for ink no box reached, in the rows' left-to-right order.
void InsertRowInOrder(const MupaRect& box, SegmentWork* w) {
  const int count = w->header.boxCount;
  if (count + 1 >= kMaxBoxRows) return;
  int at = 0;
  while (at < count && w->rows[at].box.left < box.left) ++at;
  OpenRows(w, at, 1);
  CharBoxRow& row = w->rows[at];
  row = CharBoxRow{};
  row.number = static_cast<uint16_t>(at);
  row.state = kRowOrdinary;
  row.box = box;
  MeasureRow(&row);
}

// A speck's distance to a box for taking it in: a speck over or under the
// box's own columns is a crumb of a stroke broken across, and counts as
// near as the break allows.
int SpeckDistance(const LineShape& shape, const MupaRect& speck, const MupaRect& box) {
  const int d = BoxDistance(speck, box);
  const bool underOrOver = speck.left >= box.left && speck.right <= box.right;
  return underOrOver && d <= BreakReach(shape) ? std::min(d, NearReach(shape)) : d;
}

// A speck between two boxes within reach of both, about as near the ink of
// either (the one no more than 1.4 times as far as the other), is a crumb
// of a stroke broken on the scan that the pixels do not place: a crumb
// often lies nearer the next character's edge than the rest of its own
// stroke. It joins the box it reads better with: each box is read with and
// without it, weighed by the columns it covers as the line's joins weigh
// their boxes. Returns whether it joined one. On lines of sixteen seeds,
// 3,600 to 3,900 characters each, the boxes found exactly rose for every
// type where some touch, by 0.01 to 0.07 points on average, and on spaced
// lines by up to 0.05 (capitals' unchanged); with a dictionary of 120
// samples a class, on 162,000 characters in lines of six, 8 more boxes
// were found. Read whatever the distances, katakana lost 0.04 to
// 0.08 points; with a farther box up to 1.6 or 1.7 times as far, they
// gained no more.
bool JoinSpeckByReading(const LineShape& shape, const MupaRect& speck, BoxReadings* readings,
                        SegmentWork* w) {
  int left = -1, right = -1;
  for (int r = 0; r < w->header.boxCount; ++r) {
    const MupaRect& b = w->rows[r].box;
    if (b.right < speck.left && (left < 0 || b.right > w->rows[left].box.right)) left = r;
    if (b.left > speck.right && (right < 0 || b.left < w->rows[right].box.left)) right = r;
  }
  if (left < 0 || right < 0) return false;
  const MupaRect leftBox = w->rows[left].box, rightBox = w->rows[right].box;
  const int reach = NearReach(shape);
  if (SpeckDistance(shape, speck, leftBox) > reach ||
      SpeckDistance(shape, speck, rightBox) > reach) {
    return false;
  }
  // Squared, the farther no more than twice the nearer.
  const RunImage& page = readings->run().image;
  const int64_t toLeft = std::max<int64_t>(1, SquaredInkDistance(page, speck, leftBox, INT64_MAX));
  const int64_t toRight =
      std::max<int64_t>(1, SquaredInkDistance(page, speck, rightBox, INT64_MAX));
  const int64_t nearer = std::min(toLeft, toRight);
  if (std::max(toLeft, toRight) - nearer > nearer) return false;
  auto weighed = [&](const MupaRect& box) {
    const int64_t d = readings->Of(box).distance;
    return d < 0 ? int64_t{-1} : d * Width(box);
  };
  const MupaRect leftWith = United(leftBox, speck), rightWith = United(rightBox, speck);
  const int64_t leftAlone = weighed(leftBox), rightAlone = weighed(rightBox);
  const int64_t leftTakes = weighed(leftWith), rightTakes = weighed(rightWith);
  if (leftAlone < 0 || rightAlone < 0 || leftTakes < 0 || rightTakes < 0) return false;
  const int64_t toLeftCost = leftTakes + rightAlone, toRightCost = leftAlone + rightTakes;
  if (toLeftCost == toRightCost) return false;
  const int chosen = toLeftCost < toRightCost ? left : right;
  UniteBoxes(w->rows[chosen].box, speck, &w->rows[chosen].box);
  MeasureRow(&w->rows[chosen]);
  return true;
}

// A speck lies nearer one box than any other, within a tenth of the line's
// height (2 pixels at least), or above or below it within a stroke's break:
// the box takes it in. With `readings`, a speck the pixels do not place
// joins the box it reads better with.
void TakeInSpecks(const RunImage& page, const LineShape& shape, uint32_t mask,
                  const std::vector<MupaRect>& specks, BoxReadings* readings, SegmentWork* w) {
  const int reach = NearReach(shape);
  for (const MupaRect& speck : specks) {
    if (readings && JoinSpeckByReading(shape, speck, readings, w)) continue;
    JoinNearestBox(
        page, speck, InkSlack(mask),
        [&](const MupaRect& box) { return SpeckDistance(shape, speck, box); },
        [reach](const MupaRect&) { return reach; }, w);
  }
}

// Where to cut a box holding `n` characters: near each n-th of its width, the
// column boundary the least ink crosses (the nearer of equals). Boundaries
// are the last column of each piece but the last.
std::vector<int> TouchingCuts(const RunImage& page, const MupaRect& box, int n, int width) {
  std::vector<int> cuts;
  const int reach = std::max(1, width / 3);
  int from = box.left;
  for (int k = 1; k < n; ++k) {
    const int expected = box.left + k * Width(box) / n - 1;
    int best = -1, bestInk = 0;
    for (int x = std::max(from + 1, expected - reach);
         x <= std::min(box.right - 2, expected + reach); ++x) {
      const int ink = CrossingInk(page, x, box.top, box.bottom);
      if (best < 0 || ink < bestInk ||
          (ink == bestInk && std::abs(x - expected) < std::abs(best - expected))) {
        best = x, bestInk = ink;
      }
    }
    if (best < 0) break;
    cuts.push_back(best);
    from = best;
  }
  return cuts;
}

// A box half as wide again as the line's character may be a narrow one
// touching its neighbour at a point: the column boundary a single row of ink
// crosses, a third of a character in from either side, leaving two pieces of
// at least half the line's height. -1 when there is none.
int PointContactCut(const RunImage& page, const MupaRect& box, int width, int height) {
  int best = -1, bestInk = 0;
  for (int x = box.left + width / 3; x <= box.right - width / 3 - 1; ++x) {
    const int ink = CrossingInk(page, x, box.top, box.bottom);
    if (best < 0 || ink < bestInk) best = x, bestInk = ink;
  }
  if (best < 0 || bestInk > 1) return -1;
  MupaRect a, b;
  if (!InkBox(page, box, box.left, best, &a, false) ||
      !InkBox(page, box, best + 1, box.right, &b, false)) {
    return -1;
  }
  return 2 * Height(a) >= height && 2 * Height(b) >= height ? best : -1;
}

// Whether a piece of `box` between the cuts is less than `height` / 2 tall.
bool LeavesShortPiece(const RunImage& page, const MupaRect& box, const std::vector<int>& cuts,
                      RunParting parting, int height) {
  const std::vector<MupaRect> pieces = PieceBoxes(page, box, cuts, parting, false);
  return std::any_of(pieces.begin(), pieces.end(),
                     [height](const MupaRect& p) { return 2 * Height(p) < height; });
}

// A box at least twice the line's median width holds as many touching
// characters as that width goes into it (a wide capital stays within less):
// it is cut where the least ink crosses between them. A narrower one is cut
// only where two characters touch at a point. Capitals are all of a height:
// on a line of capitals, cuts that leave a piece less than half the line's
// height tall take the bar or an arm off one wide capital (a "Z" with a long
// foot, a "T"), and the box stays whole; so on a line of katakana (a "ト"
// or a "ミ" written wide loses a stroke so).
void CutTouchingCharacters(const RunImage& page, uint32_t mask, SegmentWork* w) {
  const LineShape shape = MeasureLine(*w);
  const int width = shape.medianWidth, height = shape.height;
  if (width < 4) return;
  const bool capitals = (mask & kTypeDigits) == 0;
  const RunParting parting = RunPartingOf(mask);
  for (int r = 0; r < w->header.boxCount; ++r) {
    const MupaRect box = w->rows[r].box;
    if (Width(box) < 2 * width) {
      if (2 * Width(box) < 3 * width) continue;
      const int cut = PointContactCut(page, box, width, height);
      if (cut >= 0) r += CutRow(page, {cut}, parting, r, w) - 1;
      continue;
    }
    const int n = std::max(2, (Width(box) + width / 2) / width);
    const std::vector<int> cuts = TouchingCuts(page, box, n, width);
    if (cuts.empty() || (capitals && LeavesShortPiece(page, box, cuts, parting, height))) continue;
    r += CutRow(page, cuts, parting, r, w) - 1;
  }
}

}  // namespace
}  // namespace box_repair

void RepairGroupedBoxes(uint32_t mask, const std::vector<MupaRect>& specks, const RunImage* page,
                        box_repair::BoxReadings* readings, SegmentWork* w) {
  using namespace box_repair;
  if (w->header.boxCount < 1) return;
  LineShape shape = MeasureLine(*w);
  if (shape.height < 1 || shape.width < 1) return;
  const bool digitsOrCapitals = (mask & ~(kTypeDigits | kTypeCapitals)) == 0;
  const bool katakana = (mask & kTypeKatakana) != 0;
  // Digits and capitals are all of a height: a short piece is no character.
  if (digitsOrCapitals) {
    while (w->header.boxCount > 1 && JoinShortPiece(shape, w)) {
    }
    while (w->header.boxCount > 1 && JoinOverlappingPieces(shape, w)) {
    }
  } else if (katakana) {
    while (w->header.boxCount > 1 && JoinOverlappingPieces(shape, w)) {
    }
    while (w->header.boxCount > 1 && JoinNarrowPair(shape, w)) {
    }
  }
  // Katakana written touching make boxes twice as wide as the line's
  // character as digits and capitals do; their strokes apart are joined
  // first, so a box that wide holds two characters, not one in pieces.
  // Lines that may mix katakana with other types were not measured, and
  // stay uncut.
  if (page && (digitsOrCapitals || KatakanaOnly(mask))) {
    CutTouchingCharacters(*page, mask, w);
    shape = MeasureLine(*w);
  }
  if (page) TakeInSpecks(*page, shape, mask, specks, readings, w);
}

void TakeInStrayInk(const RecogRunBlock& run, uint32_t mask, SegmentWork* w) {
  using namespace box_repair;
  if (w->header.boxCount < 1) return;
  const LineShape shape = MeasureLine(*w);
  if (shape.height < 1) return;
  const RunImage& page = run.image;
  const MupaRect area = {static_cast<int16_t>(std::max<int>(run.rect.left, 0)),
                         static_cast<int16_t>(std::max<int>(run.rect.top, 0)),
                         static_cast<int16_t>(std::min<int>(run.rect.right, page.width - 1)),
                         static_cast<int16_t>(std::min<int>(run.rect.bottom, page.height - 1))};
  if (area.left > area.right || area.top > area.bottom) return;
  // Which box's columns each column is: -1 none, -2 more than one.
  std::vector<int> owner(Width(area), -1);
  for (int r = 0; r < w->header.boxCount; ++r) {
    const MupaRect& b = w->rows[r].box;
    for (int x = std::max(b.left, area.left); x <= std::min(b.right, area.right); ++x) {
      int& o = owner[x - area.left];
      o = o == -1 ? r : -2;
    }
  }
  // The line's rows and a break above and below.
  const int breakReach = BreakReach(shape);
  MupaRect line;
  ResetUnionBox(&line);
  for (int r = 0; r < w->header.boxCount; ++r) UniteBoxes(line, w->rows[r].box, &line);
  MupaRect band = area;
  band.top = static_cast<int16_t>(std::max<int>(area.top, line.top - breakReach));
  band.bottom = static_cast<int16_t>(std::min<int>(area.bottom, line.bottom + breakReach));
  // Ink over or under a box's own columns within the band is its
  // character's, however far a break left it: the bar of a "7" broken off
  // its stem, a crumb the speck filter dropped.
  for (int r = 0; r < w->header.boxCount; ++r) {
    MupaRect& b = w->rows[r].box;
    std::vector<int> own;
    for (int x = std::max(b.left, area.left); x <= std::min(b.right, area.right); ++x) {
      if (owner[x - area.left] == r) own.push_back(x);
    }
    for (int y = band.top; y < b.top; ++y) {
      if (RowHasInk(page, own, y)) b.top = static_cast<int16_t>(y);  // ends the loop
    }
    for (int y = band.bottom; y > b.bottom; --y) {
      if (RowHasInk(page, own, y)) b.bottom = static_cast<int16_t>(y);  // ends the loop
    }
    MeasureRow(&w->rows[r]);
  }
  // Ink in no box's columns is a crumb beside a box: it joins the nearest,
  // when nearer than any other, as far off as a break leaves it when level
  // with the box, and within a speck's reach when off its rows.
  const int nearReach = NearReach(shape);
  auto besideReach = [&](const MupaRect& stray, const MupaRect& box) {
    return stray.top >= box.top && stray.bottom <= box.bottom ? breakReach : nearReach;
  };
  // Ink that reaches no box, half the line's height tall with as many
  // pixels, is a character of its own written so faintly that it fell into
  // specks.
  std::vector<MupaRect> faint;
  for (int x = area.left; x <= area.right; ++x) {
    if (owner[x - area.left] != -1) continue;
    int end = x;
    while (end < area.right && owner[end + 1 - area.left] == -1) ++end;
    MupaRect stray;
    const bool any = InkBox(page, band, x, end, &stray, false);
    x = end;
    if (!any) continue;
    const bool joined = JoinNearestBox(
        page, stray, InkSlack(mask), [&](const MupaRect& box) { return BoxDistance(stray, box); },
        [&](const MupaRect& box) { return besideReach(stray, box); }, w);
    if (!joined && 2 * Height(stray) >= shape.height &&
        2 * CountBlack(page, stray) >= shape.height) {
      faint.push_back(stray);
    }
  }
  for (const MupaRect& box : faint) InsertRowInOrder(box, w);
}
