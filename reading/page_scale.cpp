// The scale of a page along the axes its registration marks do not
// measure: down the page with two marks, both ways with one. It is taken
// from what the page shows (its fields' printed outlines, its image's size,
// the size of its mark), never assumed from the scale across. Where the
// page shows only scales it may have, its fields are placed halfway between
// them and its printed scale, and a field whose boxes either would put off
// their place, or that reads otherwise at either, is refused.
#include <algorithm>
#include <cmath>
#include <vector>

#include "reading/sheet_core.h"

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPi = 3.14159265358979323846;

// Scanners deliver a page a few pixels larger or smaller than its paper.
constexpr double kImageSlack = 0.003;

// The page's length along an axis against its paper's at the resolution; 0
// when either is unknown.
double ImageScale(double pixels, int mm, int dpi) {
  if (pixels <= 0 || mm <= 0 || dpi <= 0) return 0;
  return pixels / (mm * dpi / kMmPerInch);
}

bool Off(double scale, double slack) { return std::abs(scale - 1) > slack; }

// The page's image against its paper, both ways; 0 and 0 unknown.
struct ImageSize {
  double x = 0, y = 0;
  // Within kFarScale of the paper, and a scanner's slack beyond: an image
  // far larger or smaller was not scanned as this page (another scan area,
  // or another resolution, which the marks tell).
  bool Near() const {
    const double reach = kFarScale + kImageSlack;
    return x > 0 && y > 0 && !Off(x, reach) && !Off(y, reach);
  }
};

ImageSize ScannedSize(const PageEvidence& e) {
  return {ImageScale(e.image.width, e.paperWidthMm, e.dpi), ImageScale(e.image.height, e.paperHeightMm, e.dpi)};
}

// The page an image holds whole, skewed as it was turned straight: wider
// and longer than the page by the skew (W' = W cos t + H sin t, H' = W sin t
// + H cos t). 0 and 0 for a page that was not turned.
ImageSize GrownSize(const PageEvidence& e) {
  // A page upside down was turned half a turn more.
  const double skew = std::abs(std::remainder(e.image.turnedDegrees, 180.0)) * kPi / 180;
  const double c = std::cos(skew), s = std::sin(skew), d = c * c - s * s;
  if (s <= 0 || d <= 0) return {};
  const double w = e.image.width, h = e.image.height;
  return {ImageScale((w * c - h * s) / d, e.paperWidthMm, e.dpi),
          ImageScale((h * c - w * s) / d, e.paperHeightMm, e.dpi)};
}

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

void Placed(AxisScale* axis, double scale, ScaleWitness by) {
  *axis = {scale, by, scale, by};
}

// The scales an axis may have: its printed 1.0 and those the page shows.
class Spread {
 public:
  void Add(double scale, ScaleWitness by) {
    if (scale < low_) low_ = scale, lowBy_ = by;
    if (scale > high_) high_ = scale, highBy_ = by;
  }
  // Places `axis` halfway between the lowest scale and the highest, so
  // that neither puts a box further off than half their spread; the one
  // further from 1.0 is possible.
  void Settle(AxisScale* axis) const {
    if (high_ == low_) return;
    const bool highFurther = high_ - 1 >= 1 - low_;
    const ScaleWitness by = highFurther ? highBy_ : lowBy_;
    *axis = {(low_ + high_) / 2, by, highFurther ? high_ : low_, by};
  }

 private:
  double low_ = 1, high_ = 1;
  ScaleWitness lowBy_ = ScaleWitness::kNone, highBy_ = ScaleWitness::kNone;
};

// Two marks measure the page across; down it, an image scanned with the
// page (scaled across as the marks measure it) tells a length it may have
// (below: the scan area's may be the image's length too). An image
// as wide as its paper shows nothing of the page's scale down it: the page
// may have its printed scale (a sheet feeder's stray across), its image's
// length (a page stretched down, or a scan area longer than the paper) or
// its scale across (a copy), however little that is off 100 %. A page
// narrowed across and held whole in its image comes out as wide as its
// paper at a skew that makes up for its scale, and longer than its paper
// by the skew alone: that length is never the page's.
void JudgeDownTwoMarks(const PageEvidence& e, double across, PageScale* scale) {
  // The marks' places are whole pixels: a pixel and a half over their
  // distance either way.
  const double measured = e.marksApart > 0 ? 1.5 / e.marksApart : 0;
  const auto showsAcross = [&](const ImageSize& image) {
    return Off(image.x, kImageSlack) && std::abs(image.x - across) <= kImageSlack + measured;
  };
  // The image as scanned; unless that is as wide as its paper (the scan
  // area, however skewed the page), also the page it may hold whole.
  std::vector<ImageSize> images;
  const ImageSize scanned = ScannedSize(e);
  const ImageSize grown = GrownSize(e);
  const bool paperWide = scanned.Near() && !Off(scanned.x, kImageSlack);
  if (scanned.Near()) images.push_back(scanned);
  if (!paperWide && grown.Near()) images.push_back(grown);
  // However little the image is off its paper's length, the page may be
  // that much off its printed one: no band of lengths is taken for 100 %.
  // An image cut to the page across may yet owe its length to the scan
  // area (longer or shorter than the paper, or wider, so that the page
  // turned whole seems as long as it): unless it is as long as the paper
  // or as a copy at the scale across, the page may have its printed
  // length too. A scan area that makes it so is not told from the page.
  for (const ImageSize& image : images) {
    if (showsAcross(image)) {
      if (Off(image.y, kImageSlack) && std::abs(image.y - across) > kImageSlack + measured) {
        Spread down;
        down.Add(image.y, ScaleWitness::kImageSize);
        down.Settle(&scale->y);
      } else {
        Placed(&scale->y, image.y, ScaleWitness::kImageSize);
      }
      return;
    }
  }
  Spread down;
  for (const ImageSize& image : images) {
    if (!Off(image.x, kImageSlack)) {
      // An image as wide as its paper but longer, and as large as the page
      // turned whole at its scale across, owes its length to the skew: the
      // page it holds has the turned page's length, and in a scan area the
      // page's own printed length or a copy's (both in the spread) are left.
      // One of its paper's own size is taken for the scan area.
      const bool heldWhole =
          paperWide && Off(image.y, kImageSlack) && grown.Near() && showsAcross(grown);
      down.Add(heldWhole ? grown.y : image.y, ScaleWitness::kImageSize);
      break;
    }
  }
  down.Add(across, ScaleWitness::kCopy);
  down.Settle(&scale->y);
}

// One mark measures nothing: the image's size, else a mark plainly off its
// printed size, shows scales the page may have. Along each axis its image
// is off its paper, the page may have the image's scale (scanned larger or
// smaller, or stretched that way by a feeder) or its printed one (a scan
// area of another width or length).
void JudgeOneMark(const PageEvidence& e, const MarkPoint& topLeft, PageScale* scale) {
  Spread across, down;
  const ImageSize image = ScannedSize(e);
  if (image.Near()) {
    across.Add(image.x, ScaleWitness::kImageSize);
    down.Add(image.y, ScaleWitness::kImageSize);
  }
  const bool shown = image.Near() && (Off(image.x, kImageSlack) || Off(image.y, kImageSlack));
  if (!shown && e.markSizeMm > 0 && e.dpi > 0) {
    // The mark measured over its ink: its edges fall on whole pixels and
    // its print spreads, so only a mark plainly off its printed size tells.
    const double printed = e.markSizeMm * e.dpi / kMmPerInch;
    const MarkInk ink = MeasureMarkInk(topLeft, printed);
    const double slack = std::max(2 / printed, 0.1);
    const double mx = ink.width / printed, my = ink.height / printed;
    if (ink.width > 0 && Off(mx, slack) && Off(my, slack) && (mx > 1) == (my > 1)) {
      across.Add(mx, ScaleWitness::kMarkSize);
      down.Add(my, ScaleWitness::kMarkSize);
    }
  }
  across.Settle(&scale->x);
  down.Settle(&scale->y);
}

}  // namespace

int MarksApart(const CornerMarkPositions& marks) {
  if (!marks.topLeft.found() || !marks.topRight.found()) return 0;
  return std::abs(marks.topRight.x - marks.topLeft.x);
}

PageScale JudgePageScale(const PageEvidence& e, const ImageCompensation& compensation,
                         const MarkPoint& topLeft) {
  PageScale scale;
  if (e.dpi > 0) scale.leeway = MmToPixels(kLeewayMm, e.dpi);
  if (e.mode >= 2) Placed(&scale.x, compensation.widthRatio, ScaleWitness::kMarks);
  if (e.mode == 3) Placed(&scale.y, compensation.heightRatio, ScaleWitness::kMarks);
  const bool acrossOpen = e.mode == 1;
  if ((e.mode != 1 && e.mode != 2) || !topLeft.found()) return scale;

  // Outlines where the sheet print draws them, or on the boxes: those that
  // lie on lines the better.
  InkNearTable ink;
  OutlineScale outlines = SurveyOutlineScale(e.outlines, topLeft, acrossOpen, ink);
  const OutlineScale onBoxes = SurveyOutlineScale(e.boxOutlines, topLeft, acrossOpen, ink);
  if (onBoxes.found && (!outlines.found || onBoxes.share > outlines.share)) outlines = onBoxes;
  if (outlines.found) {
    if (acrossOpen) Placed(&scale.x, outlines.x, ScaleWitness::kOutlines);
    Placed(&scale.y, outlines.y, ScaleWitness::kOutlines);
    scale.outlinesShown = true;
    return scale;
  }
  if (e.mode == 2) {
    JudgeDownTwoMarks(e, compensation.widthRatio, &scale);
  } else {
    JudgeOneMark(e, topLeft, &scale);
  }
  return scale;
}

namespace {

// How far a field's boxes reach from the top-left mark `anchor` (the page's
// origin where it is not found), across and down.
struct FieldReach {
  double across = 0, down = 0;
};
FieldReach ReachOf(const std::vector<BoxRect>& boxes, const MarkPoint& anchor) {
  const MarkPoint from = anchor.found() ? anchor : MarkPoint{0, 0};
  int across = 0, down = 0;
  for (const BoxRect& box : boxes) {
    across = std::max({across, std::abs(box.left - from.x), std::abs(box.right - from.x)});
    down = std::max({down, std::abs(box.top - from.y), std::abs(box.bottom - from.y)});
  }
  return {static_cast<double>(across), static_cast<double>(down)};
}

// The scales an axis may have: the ends of its spread (the placed scale
// itself where nothing shows another) and its printed 1.0 between them.
std::vector<double> ScalesOf(const AxisScale& axis) {
  std::vector<double> scales{axis.possible};
  const double otherEnd = 2 * axis.placed - axis.possible;
  if (axis.possible != axis.placed) scales.push_back(otherEnd);
  if ((axis.possible - 1) * (otherEnd - 1) < 0) scales.push_back(1.0);
  return scales;
}

// Whether a scale the page may have moves the field's boxes a pixel or
// more off where they were read and reads it otherwise: a page copied,
// stretched or scanned in another area reads it as one of them does, and
// placed between them it may read as neither.
bool ReadsOtherwiseAtAPossibleScale(const PageScale& scale, const FieldPlacing& placing,
                                    const FieldBoxReading& reading, const FieldReach& reach,
                                    int dpi) {
  if (scale.x.possible == scale.x.placed && scale.y.possible == scale.y.placed) return false;
  const PageDriftKept kept;
  for (const double x : ScalesOf(scale.x)) {
    for (const double y : ScalesOf(scale.y)) {
      const double moved = std::max(reach.across * std::abs(x - scale.x.placed),
                                    reach.down * std::abs(y - scale.y.placed));
      if (moved < 1) continue;
      const ImageCompensation at =
          ScaledCompensation(placing.compensation, placing.references, x, y);
      const FieldBoxLayout layout = ComputeFieldLayout(placing.field, placing.sheet, at);
      if (ReadFieldBoxes(layout, placing.field.boxCount, dpi).value != reading.value) return true;
    }
  }
  return false;
}

}  // namespace

bool FieldStandsOffThePage(const PageScale& scale, int mode, const FieldPlacing& placing,
                           const FieldBoxLayout& layout, const FieldBoxReading& reading,
                           const MarkPoint& anchor, int dpi) {
  if (layout.checkFlag != 1) return false;
  if (reading.onOutlines && (mode >= 2 || scale.outlinesShown)) return false;
  const FieldReach reach = ReachOf(reading.boxes, anchor);
  const auto leeway = [&scale](double side) {
    return scale.leeway > 0 ? std::min(side / 4, static_cast<double>(scale.leeway)) : side / 4;
  };
  return reach.across * std::abs(scale.x.possible - scale.x.placed) > leeway(layout.boxWidth) ||
         reach.down * std::abs(scale.y.possible - scale.y.placed) > leeway(layout.boxHeight) ||
         ReadsOtherwiseAtAPossibleScale(scale, placing, reading, reach, dpi);
}
