// The scale of a page along the axes its registration marks do not
// measure: down the page with two marks, both ways with one. It is taken
// from what the page shows (its fields' printed outlines, its image's size,
// the size of its mark), never assumed from the scale across; where nothing
// shows it, the sheet's 1.0 holds.
#include <algorithm>
#include <cmath>

#include "reading/sheet_core.h"

namespace {

constexpr double kMmPerInch = 25.4;

// Scanners deliver a page a few pixels larger or smaller than its paper.
constexpr double kImageSlack = 0.003;

// The page's length along an axis against its paper's at the resolution; 0
// when either is unknown.
double ImageScale(int pixels, int mm, int dpi) {
  if (pixels <= 0 || mm <= 0 || dpi <= 0) return 0;
  return pixels / (mm * dpi / kMmPerInch);
}

bool Off(double scale, double slack) { return std::abs(scale - 1) > slack; }

// Width and height of the ink of the mark whose outer corner is `topLeft`,
// from the spread of its black cells (a solid square of side w has the
// variance (w² - 1) / 12 along each axis); 0 and 0 when it holds none.
struct MarkInk {
  double width = 0, height = 0;
};
MarkInk MeasureMarkInk(const MarkPoint& topLeft, double printed) {
  const int reach = static_cast<int>(std::lround(printed * 1.6));
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
  for (int y = topLeft.y; y <= topLeft.y + reach; ++y) {
    for (int x = topLeft.x; x <= topLeft.x + reach; ++x) {
      if (SheetCell(x, y) != kCellBlack) continue;
      n += 1, sx += x, sy += y, sxx += static_cast<double>(x) * x, syy += static_cast<double>(y) * y;
    }
  }
  if (n == 0) return {};
  const double vx = sxx / n - (sx / n) * (sx / n), vy = syy / n - (sy / n) * (sy / n);
  return {std::sqrt(12 * vx + 1), std::sqrt(12 * vy + 1)};
}

void Possible(AxisScale* axis, double scale, ScaleWitness by) {
  axis->possible = scale;
  axis->possibleBy = by;
}

void Placed(AxisScale* axis, double scale, ScaleWitness by) {
  *axis = {scale, by, scale, by};
}

}  // namespace

PageScale JudgePageScale(const PageEvidence& e, const ImageCompensation& compensation,
                         const MarkPoint& topLeft) {
  PageScale scale;
  if (e.mode >= 2) Placed(&scale.x, compensation.widthRatio, ScaleWitness::kMarks);
  if (e.mode == 3) Placed(&scale.y, compensation.heightRatio, ScaleWitness::kMarks);
  const bool acrossOpen = e.mode == 1;
  if ((e.mode != 1 && e.mode != 2) || !topLeft.found()) return scale;

  const OutlineScale outlines = SurveyOutlineScale(e.outlines, topLeft, acrossOpen);
  if (outlines.found) {
    if (acrossOpen) Placed(&scale.x, outlines.x, ScaleWitness::kOutlines);
    Placed(&scale.y, outlines.y, ScaleWitness::kOutlines);
    scale.outlinesShown = true;
    return scale;
  }

  const double ix = ImageScale(e.imageWidth, e.paperWidthMm, e.dpi);
  const double iy = ImageScale(e.imageHeight, e.paperHeightMm, e.dpi);
  // An image far larger or smaller than its paper was not scanned as this
  // page: another scan area, or another resolution, which the marks tell.
  const bool imageNear = ix > 0 && iy > 0 && !Off(ix, kFarScale) && !Off(iy, kFarScale);
  if (e.mode == 2) {
    // An image that follows the page across as its marks measure it
    // follows it down too.
    if (imageNear && std::abs(ix - compensation.widthRatio) <= kImageSlack) {
      if (Off(iy, kImageSlack)) Placed(&scale.y, iy, ScaleWitness::kImageSize);
      return scale;
    }
    // A copy is scaled down as across; a sheet feeder scales across only.
    // Within what printers and scanners stray by, the sheet's 1.0 holds.
    if (Off(compensation.widthRatio, kStrayScale)) {
      Possible(&scale.y, compensation.widthRatio, ScaleWitness::kCopy);
    }
    return scale;
  }

  // One mark: the image's size, which may be another scan area as well,
  // only tells the fields they may stand off.
  if (imageNear && (Off(ix, kImageSlack) || Off(iy, kImageSlack))) {
    Possible(&scale.x, ix, ScaleWitness::kImageSize);
    Possible(&scale.y, iy, ScaleWitness::kImageSize);
    return scale;
  }
  // The mark measured over its ink: its edges fall on whole pixels and its
  // print spreads, so only a mark plainly off its printed size tells.
  if (e.markSizeMm > 0 && e.dpi > 0) {
    const double printed = e.markSizeMm * e.dpi / kMmPerInch;
    const MarkInk ink = MeasureMarkInk(topLeft, printed);
    const double slack = std::max(2 / printed, 0.1);
    const double mx = ink.width / printed, my = ink.height / printed;
    if (ink.width > 0 && Off(mx, slack) && Off(my, slack) && (mx > 1) == (my > 1)) {
      Possible(&scale.x, mx, ScaleWitness::kMarkSize);
      Possible(&scale.y, my, ScaleWitness::kMarkSize);
    }
  }
  return scale;
}

bool FieldStandsOffThePage(const PageScale& scale, int mode, const FieldBoxLayout& layout,
                           const FieldBoxReading& reading, const MarkPoint& anchor) {
  if (layout.checkFlag != 1) return false;
  if (reading.onOutlines && (mode >= 2 || scale.outlinesShown)) return false;
  const MarkPoint from = anchor.found() ? anchor : MarkPoint{0, 0};
  int across = 0, down = 0;
  for (const BoxRect& box : reading.boxes) {
    across = std::max({across, std::abs(box.left - from.x), std::abs(box.right - from.x)});
    down = std::max({down, std::abs(box.top - from.y), std::abs(box.bottom - from.y)});
  }
  return across * std::abs(scale.x.possible - scale.x.placed) > layout.boxWidth / 4 ||
         down * std::abs(scale.y.possible - scale.y.placed) > layout.boxHeight / 4;
}
