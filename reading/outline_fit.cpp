// Finds where the printed outlines of a field's check boxes stand on the
// sheet matrix, so a field a little off its registered place is still
// measured inside its own boxes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "reading/check_outline.h"
#include "reading/sheet_core.h"

namespace {

// Where the fields read so far on this page found their first row of
// outlines, and how far off their registered place: a page scanned a
// little longer or shorter than the sheet drifts further from its marks
// down the page, field by field.
struct FieldDrift {
  int x, y;    // the first row's top-left corner where the marks put it
  int dx, dy;  // where its outlines were found, from there
};
std::vector<FieldDrift> g_pageDrift;

// The page's drift along one axis at a place: the nearest field's, carried
// on by the slope of a straight line through all of them.
struct AxisDrift {
  int offset = 0;
  double slope = 0;  // pixels off a pixel further on: 0.01 on a page 1 % longer
};

// Fields nearer together down or across the page than this cannot tell a
// slope from a pixel's rounding.
constexpr double kSlopeSpreadMm = 40;

AxisDrift DriftAt(int at, int dpi, int FieldDrift::*position, int FieldDrift::*offset) {
  std::vector<FieldDrift> points = g_pageDrift;
  // The page is placed exactly at its top-left mark.
  const MarkPoint& mark = g_cornerMarks.topLeft;
  if (mark.found()) points.push_back({mark.x, mark.y, 0, 0});
  AxisDrift drift;
  if (points.empty()) return drift;
  double n = 0, sumP = 0, sumO = 0, sumPP = 0, sumPO = 0;
  int low = points.front().*position, high = low;
  const FieldDrift* nearest = &points.front();
  for (const FieldDrift& d : points) {
    const double p = d.*position, o = d.*offset;
    n += 1;
    sumP += p;
    sumO += o;
    sumPP += p * p;
    sumPO += p * o;
    low = std::min(low, d.*position);
    high = std::max(high, d.*position);
    if (std::abs(d.*position - at) < std::abs(nearest->*position - at)) nearest = &d;
  }
  // A scan more than 5 % off its size is not carried on.
  if (high - low >= MmToPixels(kSlopeSpreadMm, dpi)) {
    drift.slope = std::clamp((n * sumPO - sumP * sumO) / (n * sumPP - sumP * sumP), -0.05, 0.05);
  }
  drift.offset = nearest->*offset +
                 static_cast<int>(std::lround(drift.slope * (at - nearest->*position)));
  return drift;
}

// A stretch of cells along one printed line: a row from `from` to `to` at
// `at` (horizontal), or a column (vertical).
struct LineRun {
  int at, from, to;
};

// How the runs lie on printed lines, moved by each offset from -reach to
// reach across them: `black`, the share of their cells (every other one)
// black within a cell across (a line a pixel thick may stand a pixel off
// from one side of a field to the other, a scan scaled or turned by a
// fraction), which places a line; `line`, the share of their cells black
// so or in a gap of up to `gap` cells between such cells, which tells a
// line from a mark. A dashed or dotted line, or a thin one a light scan
// broke, is a row of pieces along one line: it holds the boxes as a solid
// line does. Each cell is looked at once at every offset, and the three
// about each offset taken together.
struct LineShares {
  std::vector<double> black, line;
};
LineShares SharesWithin(const std::vector<LineRun>& runs, bool horizontal, int reach, int gap) {
  const int offsets = 2 * reach + 1, looked = offsets + 2;
  std::vector<long> black(offsets, 0), on(offsets, 0);
  long sampled = 0, cells = 0;
  std::vector<char> inked;  // by offset looked at (from -reach - 1), then by cell
  std::vector<char> lineInked;  // whether an offset looked at has a black cell
  std::vector<char> onIt;   // an offset's cells black within a cell across
  for (const LineRun& run : runs) {
    if (run.to < run.from) continue;
    const int count = run.to - run.from + 1;
    cells += count;
    sampled += (count + 1) / 2;
    inked.assign(static_cast<std::size_t>(looked) * count, 0);
    lineInked.assign(looked, 0);
    // Row by row of the matrix, each row's cells fetched once, and only
    // those of a row with ink where the runs lie: most of a page is blank.
    const int first = run.at - reach - 1;
    if (horizontal) {
      const int from = std::max(run.from, 0), to = std::min(run.to, kMatrixColumns - 1);
      for (int k = std::max(0, -first); k < looked && first + k < kMatrixRows; ++k) {
        const char* row = SheetCellRow(first + k);
        if (from > to || !std::memchr(row + from, kCellBlack, to - from + 1)) continue;
        lineInked[k] = 1;
        char* out = inked.data() + static_cast<std::size_t>(k) * count;
        for (int along = from; along <= to; ++along) {
          out[along - run.from] = row[along] == kCellBlack;
        }
      }
    } else {
      const int from = std::max(0, -first), to = std::min(looked - 1, kMatrixColumns - 1 - first);
      for (int j = 0; j < count; ++j) {
        const int along = run.from + j;
        if (along < 0 || along >= kMatrixRows) continue;
        const char* row = SheetCellRow(along);
        if (from > to || !std::memchr(row + first + from, kCellBlack, to - from + 1)) continue;
        for (int k = from; k <= to; ++k) {
          const char black = row[first + k] == kCellBlack;
          inked[static_cast<std::size_t>(k) * count + j] = black;
          lineInked[k] |= black;
        }
      }
    }
    // Each offset's cells black within a cell across, taken three lines
    // at a time; then only its runs of black cells are visited, and only
    // the offsets with ink about them at all.
    onIt.resize(count);
    for (int d = 0; d < offsets; ++d) {
      if (!(lineInked[d] | lineInked[d + 1] | lineInked[d + 2])) continue;
      const char* near = inked.data() + static_cast<std::size_t>(d) * count;
      for (int j = 0; j < count; ++j) onIt[j] = near[j] | near[j + count] | near[j + 2 * count];
      // A run's cells are on the line, its even ones (every other) the
      // black sampled, and so is a gap of up to `gap` cells before it.
      const char* cells = onIt.data();
      int last = -1;  // the last cell on the line
      for (int j = 0; j < count;) {
        const void* next = std::memchr(cells + j, 1, count - j);
        if (!next) break;
        const int start = static_cast<int>(static_cast<const char*>(next) - cells);
        const void* after = std::memchr(cells + start, 0, count - start);
        const int end = after ? static_cast<int>(static_cast<const char*>(after) - cells) : count;
        black[d] += (end + 1) / 2 - (start + 1) / 2;  // even cells from start to end - 1
        on[d] += (end - start - 1) + (last >= 0 && start - last - 1 <= gap ? start - last : 1);
        last = end - 1;
        j = end;
      }
    }
  }
  LineShares shares{std::vector<double>(offsets, 0.0), std::vector<double>(offsets, 0.0)};
  if (cells == 0) return shares;
  for (int d = 0; d < offsets; ++d) {
    shares.black[d] = static_cast<double>(black[d]) / sampled;
    shares.line[d] = static_cast<double>(on[d]) / cells;
  }
  return shares;
}

// The offset (from -reach) of the middle of the best stretch of black
// shares (a line is a few cells thick), where a line share reaches `line`
// (`held`), else 0. Only offsets whose runs lie on a line nearly as well as
// at the best are weighed: a dotted line's cells are half black, and a fill
// beside it blacker where it covers a part of the runs.
int BestStretchMiddle(const LineShares& shares, int reach, double line, bool* held) {
  const std::vector<double>& share = shares.black;
  const double bestLine =
      shares.line.empty() ? 0 : *std::max_element(shares.line.begin(), shares.line.end());
  *held = !shares.line.empty() && bestLine >= line;
  if (!*held) return 0;
  const auto onALine = [&](std::size_t d) { return shares.line[d] >= 0.9 * bestLine; };
  std::size_t best = 0;
  for (std::size_t d = 0; d < share.size(); ++d) {
    if (onALine(d) && (!onALine(best) || share[d] > share[best])) best = d;
  }
  const double level = share[best] * 0.9;
  std::size_t first = best, last = best;
  while (first > 0 && onALine(first - 1) && share[first - 1] >= level) --first;
  while (last + 1 < share.size() && onALine(last + 1) && share[last + 1] >= level) ++last;
  return static_cast<int>(first + last) / 2 - reach;
}

// Where a row's top and bottom lines lie: the offset within `reach` of its
// tops at which tops and bottoms together lie best on lines (the shares of
// the tops within `reach`, of the bottoms within `reach` + `stretch`), the
// bottoms each within `stretch` of their own place (a row scanned a little
// taller or shorter than printed); `stretchY` how far beyond the tops'
// offset.
int RowLineOffset(const LineShares& top, const LineShares& bottom, int reach, int stretch,
                  double line, int* stretchY, bool* held) {
  *stretchY = 0;
  const auto bottomNear = [&](const std::vector<double>& shares, std::size_t d) {
    const auto near = shares.begin() + static_cast<std::ptrdiff_t>(d);
    return std::vector<double>(near, near + 2 * stretch + 1);
  };
  LineShares row;
  for (std::size_t d = 0; d < top.black.size(); ++d) {
    const std::vector<double> black = bottomNear(bottom.black, d), on = bottomNear(bottom.line, d);
    row.black.push_back((top.black[d] + *std::max_element(black.begin(), black.end())) / 2);
    row.line.push_back((top.line[d] + *std::max_element(on.begin(), on.end())) / 2);
  }
  const int dy = BestStretchMiddle(row, reach, line, held);
  if (*held) {
    const auto d = static_cast<std::size_t>(dy + reach);
    bool bottomHeld = false;
    *stretchY = BestStretchMiddle({bottomNear(bottom.black, d), bottomNear(bottom.line, d)},
                                  stretch, 0, &bottomHeld);
  }
  return dy;
}

// The runs moved by `by` along themselves.
std::vector<LineRun> Along(std::vector<LineRun> runs, int by) {
  for (LineRun& run : runs) {
    run.from += by;
    run.to += by;
  }
  return runs;
}

// The rectangles the outlines of `outer` are printed on: each box widened
// by the clearance the sheet print leaves between it and its outline.
std::vector<BoxRect> OutlinesAround(const FieldBoxLayout& layout, int boxCount,
                                    const std::vector<BoxRect>& outer, int dpi) {
  const int clearance = MmToPixels(kCheckOutlineClearance / 100.0, dpi);
  const int pitch = static_cast<int>(std::lround(std::max(0.0, layout.pitch)));
  const int rowGap = static_cast<int>(std::lround(std::max(0.0, layout.rowStep)));
  const int across = CheckOutlineClearance(clearance, boxCount > 1 ? pitch : -1);
  const int down = CheckOutlineClearance(clearance, layout.arrayRows >= 2 ? rowGap : -1);
  std::vector<BoxRect> rects = outer;
  for (BoxRect& r : rects) r = {r.left - across, r.top - down, r.right + across, r.bottom + down};
  return rects;
}

// Share of the places along the middle of the outlines' sides that are
// black within `near` pixels across the side and along it (a dotted line,
// or one a light scan broke, is black near every place), the outlines
// scaled by (sx, sy) from `anchor`. A side is sampled at up to 12 places an
// odd number of cells apart. Only the tops and bottoms (`sides` kAcross)
// or the left and right sides (kDown) tell the scale along one axis.
enum class OutlineSides { kAll, kAcross, kDown };
double OutlineShare(const std::vector<BoxRect>& outlines, const MarkPoint& anchor, double sx,
                    double sy, int near, OutlineSides sides, InkNearTable& ink) {
  const auto place = [](int at, int from, double scale) {
    return static_cast<int>(std::lround(from + (at - from) * scale));
  };
  const auto stride = [](int length) { return std::max(1, length / 12) | 1; };
  long black = 0, cells = 0;
  for (const BoxRect& r : outlines) {
    const int left = place(r.left, anchor.x, sx), right = place(r.right, anchor.x, sx);
    const int top = place(r.top, anchor.y, sy), bottom = place(r.bottom, anchor.y, sy);
    const int inX = (right - left) / 3, inY = (bottom - top) / 3;
    // Each pair of sides sampled at the same places along them.
    const auto pair = [&](bool down, int first, int second, int from, int to) {
      const int step = stride(to - from);
      if (from > to) return;
      black += ink.CountNear(down, first, from, to, step, near) +
               ink.CountNear(down, second, from, to, step, near);
      cells += 2 * ((to - from) / step + 1);
    };
    if (sides != OutlineSides::kDown) pair(false, top, bottom, left + inX, right - inX);
    if (sides != OutlineSides::kAcross) pair(true, left, right, top + inY, bottom - inY);
  }
  return cells == 0 ? 0.0 : static_cast<double>(black) / cells;
}

// The scale between `low` and `high` (steps of `step`) at which `share`
// is largest, with that share; `second` the largest share at least
// `apart` from it.
struct ScalePeak {
  double scale = 1.0, share = 0, second = 0;
};
template <class Share>
ScalePeak BestScale(double low, double high, double step, double apart, Share share) {
  std::vector<std::pair<double, double>> tried;
  for (double s = low; s <= high + step / 2; s += step) tried.emplace_back(s, share(s));
  ScalePeak peak;
  std::size_t best = 0;
  for (std::size_t i = 0; i < tried.size(); ++i) {
    if (tried[i].second > peak.share) peak = {tried[i].first, tried[i].second, 0}, best = i;
  }
  // A pixel either side of a line counts as on it: the middle of the
  // stretch of scales about as good as the best.
  std::size_t first = best, last = best;
  while (first > 0 && tried[first - 1].second >= 0.97 * peak.share) --first;
  while (last + 1 < tried.size() && tried[last + 1].second >= 0.97 * peak.share) ++last;
  peak.scale = (tried[first].first + tried[last].first) / 2;
  for (const auto& [s, v] : tried) {
    if (std::abs(s - peak.scale) >= apart) peak.second = std::max(peak.second, v);
  }
  return peak;
}

// How much of the outlines must lie on lines at the scale found, and how
// much less any scale apart from it may put there: a grid of touching
// boxes lies half on its lines a box off, fields at several distances from
// the mark do not.
constexpr double kSurveyLine = 0.5;
constexpr double kSurveyUnique = 0.8;
// A survey of some of the boxes whose other scales stay below this much of
// its best may tell the scale clearly over all of them.
constexpr double kSurveyNearlyUnique = 0.85;

// The boxes moved by an offset.
std::vector<BoxRect> Moved(std::vector<BoxRect> boxes, int dx, int dy) {
  for (BoxRect& b : boxes) b = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
  return boxes;
}

}  // namespace

void ForgetPageDrift() { g_pageDrift.clear(); }

PageDriftKept::PageDriftKept() : held_(g_pageDrift.size()) {}
PageDriftKept::~PageDriftKept() { g_pageDrift.resize(held_); }

std::vector<BoxRect> PrintedOutlineRects(const FieldBoxLayout& layout, int boxCount, int dpi) {
  return OutlinesAround(layout, boxCount, OuterFieldBoxes(layout, boxCount), dpi);
}

namespace {

// The survey of SurveyOutlineScale on `boxes`; `nearlyClear` tells whether
// a scale put half their outlines' places on lines or more, and no other
// so many as all but a little over what leaves it clear.
OutlineScale SurveyBoxes(const std::vector<BoxRect>& boxes, const MarkPoint& anchor, bool across,
                         InkNearTable& ink, bool* nearlyClear) {
  OutlineScale result;
  *nearlyClear = false;
  int reachX = 1, reachY = 1;
  for (const BoxRect& r : boxes) {
    reachX = std::max({reachX, std::abs(r.left - anchor.x), std::abs(r.right - anchor.x)});
    reachY = std::max({reachY, std::abs(r.top - anchor.y), std::abs(r.bottom - anchor.y)});
  }
  const int reach = across ? std::max(reachX, reachY) : reachY;
  // Boxes this near the mark stand on their outlines at any scale worth
  // telling apart.
  if (reach < 200) return result;
  const auto share = [&](double sx, double sy, int near, OutlineSides sides) {
    return OutlineShare(boxes, anchor, across ? sx : 1.0, sy, near, sides, ink);
  };
  // First in steps that move the farthest outline 3 pixels, a line taken
  // within 2 of its place; then within a pixel, in steps of one, and of
  // half a pixel.
  const double coarse = 3.0 / reach, apart = std::max(0.004, 4 * coarse);
  const auto unique = [](const ScalePeak& peak, double apartFrom = kSurveyUnique) {
    return peak.share >= kSurveyLine && peak.second < apartFrom * peak.share;
  };
  const ScalePeak even = BestScale(1 - kFarScale, 1 + kFarScale, coarse, apart,
                                   [&](double s) { return share(s, s, 2, OutlineSides::kAll); });
  *nearlyClear = unique(even, kSurveyNearlyUnique);
  if (!unique(even) && !across) return result;
  result.share = even.share;
  result.x = across ? even.scale : 1.0;
  result.y = even.scale;
  // Each axis by the sides across it only: the others lie on their lines
  // at any scale along it and would blunt the peak.
  const auto refine = [&](double around, double span, int axisReach, bool alongX) {
    return BestScale(around - span, around + span, 1.0 / axisReach, 1, [&](double s) {
             return alongX ? share(s, result.y, 1, OutlineSides::kDown)
                           : share(result.x, s, 1, OutlineSides::kAcross);
           }).scale;
  };
  if (across) {
    // A page scaled otherwise across than down: each axis on its own over
    // the whole range, the other held where it was found, twice; where no
    // even scale stood out, each must.
    if (!unique(even)) result.x = result.y = 1.0;
    ScalePeak alongX, alongY;
    for (int pass = 0; pass < 2; ++pass) {
      alongX = BestScale(1 - kFarScale, 1 + kFarScale, coarse, apart,
                         [&](double s) { return share(s, result.y, 2, OutlineSides::kAll); });
      result.x = alongX.scale;
      alongY = BestScale(1 - kFarScale, 1 + kFarScale, coarse, apart,
                         [&](double s) { return share(result.x, s, 2, OutlineSides::kAll); });
      result.y = alongY.scale;
    }
    *nearlyClear |= unique(alongX, kSurveyNearlyUnique) && unique(alongY, kSurveyNearlyUnique);
    if (!unique(even) && (!unique(alongX) || !unique(alongY))) return {};
    if (!unique(even)) result.share = std::min(alongX.share, alongY.share);
  } else {
    result.y = refine(result.y, 2 * coarse, reachY, false);
  }
  result.found = true;
  if (across) result.x = refine(result.x, 2.0 / reachX, 2 * reachX, true);
  result.y = refine(result.y, 2.0 / reachY, 2 * reachY, false);
  return result;
}

}  // namespace

OutlineScale SurveyOutlineScale(const std::vector<BoxRect>& outlines, const MarkPoint& anchor,
                                bool across, InkNearTable& ink) {
  if (outlines.empty() || !anchor.found()) return {};
  // A hundred boxes spread over the page mostly tell the scale as well as
  // all of them: one of each run of `every`, its place in the run moving on from
  // one run to the next, so that a long grid of rows of boxes gives boxes
  // of every column and not the first of each row alone (two columns
  // whose outlines a scale a box or a side off across lays on other lines).
  constexpr std::size_t kMostBoxes = 100;
  std::vector<BoxRect> boxes;
  const std::size_t every = (outlines.size() + kMostBoxes - 1) / kMostBoxes;
  for (std::size_t run = 0; run * every < outlines.size(); ++run) {
    const std::size_t i = run * every + run % every;
    if (i < outlines.size()) boxes.push_back(outlines[i]);
  }
  bool nearlyClear = false;
  const OutlineScale sampled = SurveyBoxes(boxes, anchor, across, ink, &nearlyClear);
  // Where the sample shows a scale nearly clearly, every box is looked at:
  // the shares of a hundred stray with the boxes taken, and a page's dotted
  // lines may stand out clearly only over all of them. A grid of touching
  // boxes, half on its lines a box off, is no nearer over them all.
  if (sampled.found || !nearlyClear || boxes.size() == outlines.size()) return sampled;
  return SurveyBoxes(outlines, anchor, across, ink, &nearlyClear);
}

OutlineOffset FindPrintedOutlines(const std::vector<BoxRect>& outer, int reach, int dpi) {
  std::vector<LineRun> tops, bottoms, down;
  int height = 0;
  for (const BoxRect& box : outer) {
    // The middle of each side, clear of the corners however far the search
    // moves it the other way.
    const int inX = std::min(reach, (box.right - box.left) / 3);
    const int inY = std::min(reach, (box.bottom - box.top) / 3);
    tops.push_back({box.top, box.left + inX, box.right - inX});
    bottoms.push_back({box.bottom, box.left + inX, box.right - inX});
    for (int x : {box.left, box.right}) down.push_back({x, box.top + inY, box.bottom - inY});
    height = std::max(height, box.bottom - box.top);
  }
  // The bottom lines are held near the top ones, as far from them as a
  // row scanned up to 6 % taller or shorter than printed puts them.
  const int stretch = std::max(2, height / 16);
  // The gaps of a dashed line (0.7 mm) and of a thin line a light scan
  // broke are bridged, a wider one is not.
  const int gap = MmToPixels(0.8, dpi);
  // Each direction's runs lie on their lines only where the other is
  // nearly right: a first pass takes a rough hold (half the runs on lines),
  // the second decides. A line, not a mark: a scribble in a box covers part
  // of an edge at most, an outline nearly all of every edge.
  // The runs' shares are taken again only where the pass before moved
  // them: a field whose lines stand where it looks holds them unmoved.
  OutlineOffset offset;
  LineShares top, bottom, sides;
  std::optional<int> topsMovedBy, sidesMovedBy;
  for (double line : {0.5, 0.75}) {
    bool heldAcross = false, heldDown = false;
    if (topsMovedBy != offset.dx) {
      top = SharesWithin(Along(tops, offset.dx), true, reach, gap);
      bottom = SharesWithin(Along(bottoms, offset.dx), true, reach + stretch, gap);
      topsMovedBy = offset.dx;
    }
    offset.dy = RowLineOffset(top, bottom, reach, stretch, line, &offset.stretchY, &heldAcross);
    if (sidesMovedBy != offset.dy) {
      sides = SharesWithin(Along(down, offset.dy), false, reach, gap);
      sidesMovedBy = offset.dy;
    }
    offset.dx = BestStretchMiddle(sides, reach, line, &heldDown);
    offset.found = heldAcross && heldDown;
    // Boxes in a drop-out colour print no line to hold on to.
    if (!heldAcross && !heldDown) return offset;
  }
  return offset;
}

std::vector<BoxRect> FollowPageDrift(const FieldBoxLayout& layout, int boxCount, int dpi,
                                     bool* held) {
  if (held) *held = !g_pageDrift.empty();
  std::vector<BoxRect> boxes = LayoutFieldBoxes(layout, boxCount, dpi);
  // Box by box: the rows of a tall grid drift apart on a page scaled down
  // its length.
  for (BoxRect& box : boxes) {
    const int dx = DriftAt(box.left, dpi, &FieldDrift::x, &FieldDrift::dx).offset;
    const int dy = DriftAt(box.top, dpi, &FieldDrift::y, &FieldDrift::dy).offset;
    box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  }
  return boxes;
}

std::vector<BoxRect> PlaceOnPrintedOutlines(const FieldBoxLayout& layout, int boxCount, int dpi,
                                            bool* held) {
  if (held) *held = false;
  // Where the fields read before on the page found their outlines, and
  // their boxes stretched as the page is: a row's top and bottom lines are
  // both held only on boxes of their scanned height.
  const BoxRect corner = OuterFieldBoxes(layout, 1).front();
  const AxisDrift driftX = DriftAt(corner.left, dpi, &FieldDrift::x, &FieldDrift::dx);
  const AxisDrift driftY = DriftAt(corner.top, dpi, &FieldDrift::y, &FieldDrift::dy);
  FieldBoxLayout stretched = layout;
  // Slopes below 1 % are within the pixels' rounding of a few fields.
  const double sx = std::abs(driftX.slope) > 0.01 ? driftX.slope : 0;
  const double sy = std::abs(driftY.slope) > 0.01 ? driftY.slope : 0;
  stretched.boxWidth *= 1 + sx;
  if (stretched.pitch > 0) stretched.pitch *= 1 + sx;
  stretched.boxHeight *= 1 + sy;
  stretched.rowStep *= 1 + sy;

  std::vector<BoxRect> outer =
      OutlinesAround(stretched, boxCount, OuterFieldBoxes(stretched, boxCount), dpi);
  // Outlines another program prints stand on the boxes' own rectangles: a
  // field whose first row holds lines there, and not where
  // the sheet print puts them or further off, follows those. (Boxes that
  // touch share their outlines across wherever they are printed, but a
  // row's top and bottom stand apart from the print's by its clearance.)
  const std::vector<BoxRect> onBoxes = OuterFieldBoxes(stretched, boxCount);
  const auto topRow = [&](const std::vector<BoxRect>& rects) {
    int top = rects.front().top;
    for (const BoxRect& r : rects) top = std::min(top, r.top);
    std::vector<BoxRect> row;
    for (const BoxRect& r : rects) {
      if (r.top == top) row.push_back(r);
    }
    return Moved(row, driftX.offset, driftY.offset);
  };
  // The first row's search near the drift, where made here already on the
  // rectangles followed (the same row at the same place).
  std::optional<OutlineOffset> firstRowNear;
  if (outer.front().left != onBoxes.front().left || outer.front().top != onBoxes.front().top) {
    const int near = MmToPixels(0.5, dpi);
    const OutlineOffset printed = FindPrintedOutlines(topRow(outer), near, dpi);
    const OutlineOffset boxed = FindPrintedOutlines(topRow(onBoxes), near, dpi);
    const auto apart = [](const OutlineOffset& o) {
      return std::abs(o.dx) + std::abs(o.dy) + std::abs(o.stretchY);
    };
    const bool followBoxes = boxed.found && (!printed.found || apart(boxed) < apart(printed));
    if (followBoxes) outer = onBoxes;
    firstRowNear = followBoxes ? boxed : printed;
  }
  std::vector<BoxRect> measured = LayoutFieldBoxes(stretched, boxCount, dpi);
  std::map<int, std::vector<std::size_t>> rows;  // the boxes of each row, by its top
  for (std::size_t i = 0; i < outer.size(); ++i) rows[outer[i].top].push_back(i);
  // The first row is looked for near where the page's drift puts it
  // (within 0.5 mm), and only when it is not there within 3 mm; the rows of
  // a grid below it drift from it on a page scaled down its length, each
  // within 0.5 mm of the row above.
  OutlineOffset offset, firstRow;
  offset.dx = driftX.offset;
  offset.dy = driftY.offset;
  bool first = true, searchedFar = false;
  std::size_t rowsHeld = 0;
  for (const auto& [top, boxes] : rows) {
    std::vector<BoxRect> row;
    for (std::size_t i : boxes) row.push_back(outer[i]);
    row = Moved(row, offset.dx, offset.dy);
    const int near = MmToPixels(0.5, dpi);
    OutlineOffset found =
        first && firstRowNear ? *firstRowNear : FindPrintedOutlines(row, near, dpi);
    // Held at the edge of the near search, the lines may lie beyond it.
    const bool atEdge = std::max(std::abs(found.dx), std::abs(found.dy)) >= near - 1;
    if (first && (!found.found || atEdge)) {
      found = FindPrintedOutlines(row, MmToPixels(3, dpi), dpi);
      searchedFar = true;
    }
    rowsHeld += found.found;
    offset.dx += found.dx;
    offset.dy += found.dy;
    if (first) {
      firstRow = offset;
      firstRow.found = found.found;
    }
    first = false;
    // Even a pixel counts: at 200 dpi the inset keeps a line no more than
    // a pixel or two out of the count, so a row's bottom is taken from its
    // own line.
    for (std::size_t i : boxes) {
      measured[i] = {measured[i].left + offset.dx, measured[i].top + offset.dy,
                     measured[i].right + offset.dx, measured[i].bottom + offset.dy + found.stretchY};
    }
  }
  // Lines found far off must be the field's own: most of its rows hold
  // them, not only a first row that met a title's frame or a mark. Where
  // they do not, the field lies where the page's drift puts it.
  const bool mostRowsHeld = rowsHeld * 2 >= rows.size();
  if (searchedFar && !mostRowsHeld) {
    return Moved(LayoutFieldBoxes(stretched, boxCount, dpi), driftX.offset, driftY.offset);
  }
  if (firstRow.found && mostRowsHeld) {
    g_pageDrift.push_back({corner.left, corner.top, firstRow.dx, firstRow.dy});
    if (held) *held = true;
  }
  return measured;
}
