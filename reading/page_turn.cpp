// The turn a page's rows of printed boxes show (page_turn.h).
#include "reading/page_turn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A line is looked for first this far above and below where the row's
// edge was read; a page turned further moves the row off it, and another
// row's line, as level as its own, is followed instead.
constexpr double kFirstLookMm = 1.2;
// From one box to the next it is looked for as far as a turn of 3 degrees
// moves it, and a line's own width beyond.
constexpr double kMostTurnDegrees = 3.0;
constexpr double kLineWidthMm = 0.3;
// Rows thicker than this are a fill or a text, not a line.
constexpr double kThickestLineMm = 0.6;
// A line followed over less than this, or through fewer boxes, tells too
// little; one whose places stray further from their straight line was
// lost on the way.
constexpr double kShortestSpanMm = 15;
constexpr int kFewestPlaces = 4;
constexpr double kStrayMm = 0.25;
// The page's turn is told by this many lines at least, half of them (by
// weight: a line's slope is told to a pixel and a half over its span, so
// a longer line weighs more, by its span squared) within a tenth of a
// degree and that pixel and a half of their middle one.
constexpr int kFewestLines = 3;
constexpr double kAlikeDegrees = 0.1;
constexpr double kPixelsTold = 1.5;
// Lines this share of the longest one's span or longer tell the turn,
// where there are enough of them.
constexpr double kLongLine = 0.6;

// Where the lines cross the columns [x0, x1] between rows y0 and y1: the
// middle of every run of rows at least a fifth black (a dotted line's
// dots and gaps, a light scan's broken line) and no thicker than a line.
std::vector<double> LinesAcross(int x0, int x1, int y0, int y1, int dpi) {
  std::vector<double> lines;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kMatrixColumns - 1);
  y0 = std::max(y0, 0);
  y1 = std::min(y1, kMatrixRows - 1);
  if (x1 - x0 < 2 || y1 < y0) return lines;
  const int enough = std::max(2, (x1 - x0 + 1) / 5);
  const int thickest = std::max(2, MmToPixels(kThickestLineMm, dpi));
  int runStart = -1;
  long weight = 0, weighted = 0;
  for (int y = y0; y <= y1 + 1; ++y) {
    int black = 0;
    if (y <= y1) {
      const char* cells = SheetCellRow(y);
      for (int x = x0; x <= x1; ++x) black += cells[x] == kCellBlack;
    }
    if (black >= enough) {
      if (runStart < 0) runStart = y, weight = weighted = 0;
      weight += black;
      weighted += static_cast<long>(black) * y;
      continue;
    }
    // A run cut by the window's ends may be a fill's edge: only whole
    // runs count.
    if (runStart > y0 && y <= y1 && y - runStart <= thickest) {
      lines.push_back(static_cast<double>(weighted) / weight);
    }
    runStart = -1;
  }
  return lines;
}

// The slope (rise to the right, in pixels a pixel) of the straight line
// through `places` (x, y) by least squares, and how far its farthest
// place strays from it.
struct Fit {
  double slope = 0, stray = 0;
};
Fit FitLine(const std::vector<std::pair<double, double>>& places) {
  double mx = 0, my = 0;
  for (const auto& [x, y] : places) mx += x, my += y;
  mx /= places.size(), my /= places.size();
  double sxx = 0, sxy = 0;
  for (const auto& [x, y] : places) sxx += (x - mx) * (x - mx), sxy += (x - mx) * (y - my);
  Fit fit;
  if (sxx <= 0) return fit;
  const double slope = sxy / sxx;
  for (const auto& [x, y] : places)
    fit.stray = std::max(fit.stray, std::abs(my + slope * (x - mx) - y));
  fit.slope = -slope;  // the matrix's rows run down
  return fit;
}

}  // namespace

void RowLineSlopes::AddField(int mode, const FieldBoxLayout& layout,
                             const std::vector<BoxRect>& boxes, int dpi) {
  if (mode != 1 || layout.checkFlag != 1 || layout.densityKind != 3 ||
      boxes.size() < static_cast<std::size_t>(kFewestPlaces)) {
    return;
  }
  // The field's rows: boxes that share their top, left to right.
  std::vector<std::size_t> order(boxes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return boxes[a].top != boxes[b].top ? boxes[a].top < boxes[b].top
                                        : boxes[a].left < boxes[b].left;
  });
  const int firstLook = MmToPixels(kFirstLookMm, dpi), lineWidth = MmToPixels(kLineWidthMm, dpi);
  const double mostRise = std::tan(kMostTurnDegrees * kPi / 180);
  const double shortest = kShortestSpanMm * dpi / 25.4, stray = kStrayMm * dpi / 25.4;
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start;
    while (end < order.size() && std::abs(boxes[order[end]].top - boxes[order[start]].top) <= 1)
      ++end;
    for (const bool top : {true, false}) {
      std::vector<std::pair<double, double>> places;
      for (std::size_t k = start; k < end; ++k) {
        const BoxRect& box = boxes[order[k]];
        const int eighth = (box.right - box.left) / 8;
        const double middle = (box.left + box.right) / 2.0;
        const double edge = top ? box.top : box.bottom;
        double from = edge, reach = firstLook;
        if (!places.empty()) {
          from = places.back().second;
          reach = lineWidth + mostRise * (middle - places.back().first);
        }
        const std::vector<double> lines = LinesAcross(
            box.left + eighth, box.right - eighth, static_cast<int>(std::floor(from - reach)),
            static_cast<int>(std::ceil(from + reach)), dpi);
        if (lines.empty()) continue;
        double nearest = lines[0];
        for (double y : lines) {
          if (std::abs(y - from) < std::abs(nearest - from)) nearest = y;
        }
        places.push_back({middle, nearest});
      }
      if (places.size() < static_cast<std::size_t>(kFewestPlaces) ||
          places.back().first - places.front().first < shortest) {
        continue;
      }
      const Fit fit = FitLine(places);
      if (fit.stray <= stray) {
        lines_.push_back(
            {std::atan(fit.slope) * 180 / kPi, places.back().first - places.front().first});
      }
    }
    start = end;
  }
}

bool RowLineSlopes::Turn(double* degrees) const {
  // The longest lines tell the turn best: a line's slope is told to a
  // pixel and a half over its span, and shorter ones, in greater number,
  // would outweigh them. Where they tell none, all lines are heard.
  double longest = 0;
  for (const Slope& l : lines_) longest = std::max(longest, l.span);
  std::vector<Slope> longer;
  for (const Slope& l : lines_) {
    if (l.span >= kLongLine * longest) longer.push_back(l);
  }
  return TurnOf(std::move(longer), degrees) || TurnOf(lines_, degrees);
}

bool RowLineSlopes::TurnOf(std::vector<Slope> lines, double* degrees) {
  if (lines.size() < static_cast<std::size_t>(kFewestLines)) return false;
  std::sort(lines.begin(), lines.end(),
            [](const Slope& a, const Slope& b) { return a.degrees < b.degrees; });
  double total = 0;
  for (const Slope& l : lines) total += l.span * l.span;
  double below = 0, middle = lines.back().degrees;
  for (const Slope& l : lines) {
    below += l.span * l.span;
    if (2 * below >= total) {
      middle = l.degrees;
      break;
    }
  }
  int alike = 0;
  double alikeWeight = 0;
  for (const Slope& l : lines) {
    const double leeway = kAlikeDegrees + std::atan(kPixelsTold / l.span) * 180 / kPi;
    if (std::abs(l.degrees - middle) > leeway) continue;
    ++alike;
    alikeWeight += l.span * l.span;
  }
  if (alike < kFewestLines || 2 * alikeWeight < total) return false;
  *degrees = middle;
  return true;
}

bool TurnMovesBoxes(double degrees, const MarkPoint& mark, const std::vector<BoxRect>& boxes,
                    int dpi) {
  if (!mark.found()) return false;
  const double turn = std::abs(degrees) * kPi / 180;
  for (const BoxRect& box : boxes) {
    const int narrower = std::min(box.right - box.left, box.bottom - box.top);
    const double most = std::min(kLeewayMm * dpi / 25.4, narrower / 4.0);
    for (const int x : {box.left, box.right}) {
      for (const int y : {box.top, box.bottom}) {
        if (std::hypot(x - mark.x, y - mark.y) * turn > most) return true;
      }
    }
  }
  return false;
}
