// What of the sheet a page's image holds. A scanner set to a paper smaller
// than the sheet's (Letter for an A4 sheet) ends the image above the
// sheet's foot or short of its right side: boxes there hold no pixels and
// would be read as empty, and a mark there is not lost but never scanned.
#include <algorithm>
#include <cmath>

#include "platform/raster.h"
#include "reading/sheet_core.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The page read is the image as scanned unless it was turned: then a point
// of the turned canvas comes from the point of the image the turn takes it
// from (as RotateRaster takes it, about the middles of both).
struct SourcePoint {
  double x, y;
};
SourcePoint FromTurnedPage(const ScanArea& area, double x, double y) {
  const int hundredths = static_cast<int>(std::lround(area.turnedDegrees * 100));
  if (hundredths == 0) return {x, y};
  // The run turns the image's rows as loaded, padded to 32 pixels.
  const int rowWidth = (area.width + 31) / 32 * 32;
  int width = 0, height = 0;
  RotatedSize(rowWidth, area.height, hundredths, &width, &height);
  const double radians = hundredths * kPi / 18000;
  const double c = std::cos(radians), s = std::sin(radians);
  const double u = x + 0.5 - width / 2.0, v = y + 0.5 - height / 2.0;
  return {rowWidth / 2.0 + u * c - v * s, area.height / 2.0 + u * s + v * c};
}

}  // namespace

bool InScanArea(const ScanArea& area, double x, double y) {
  if (area.width <= 0 || area.height <= 0) return true;
  const SourcePoint p = FromTurnedPage(area, x, y);
  return p.x >= 0 && p.y >= 0 && p.x < area.width && p.y < area.height;
}

bool BoxesOnImage(const std::vector<BoxRect>& boxes, const ScanArea& area, int slack) {
  // The part of the page read is convex (the image, turned or not, within
  // the rows and columns unpacked): a box lies on it when its corners do.
  for (const BoxRect& box : boxes) {
    const int left = box.left + slack, right = box.right - slack;
    const int top = box.top + slack, bottom = box.bottom - slack;
    for (const MarkPoint& corner : {MarkPoint{left, top}, MarkPoint{right, top},
                                     MarkPoint{left, bottom}, MarkPoint{right, bottom}}) {
      if (SheetCell(corner.x, corner.y) == kCellEmpty || !InScanArea(area, corner.x, corner.y)) {
        return false;
      }
    }
  }
  return true;
}

int ImageEdgeSlack(int dpi) { return std::max(1, MmToPixels(0.25, dpi)); }

bool MarkBeyondImage(MissingMark missing, const CornerMarkPositions& found,
                     const ReferenceMarks& references, const ScanArea& area, int markSize) {
  const ComparedMarks compared = ComparedWith(references);
  // The missing mark is placed from a top mark found (the top-left one from
  // the top-right one, the others from the top-left one) as the marks
  // compared with stand; its outer corner faces out along outX and outY.
  const bool fromTopRight = missing == MissingMark::kTopLeft;
  const MarkPoint& from = fromTopRight ? found.topRight : found.topLeft;
  const MarkPoint& comparedFrom = fromTopRight ? compared.topRight : compared.topLeft;
  const MarkPoint* comparedMissing = nullptr;
  int outX = -1, outY = -1;
  switch (missing) {
    case MissingMark::kTopLeft: comparedMissing = &compared.topLeft; break;
    case MissingMark::kTopRight: comparedMissing = &compared.topRight, outX = +1; break;
    case MissingMark::kBottomLeft: comparedMissing = &compared.bottomLeft, outY = +1; break;
    default: return false;
  }
  if (!from.found() || !comparedFrom.found() || !comparedMissing->found()) return false;
  // Down to the bottom mark at the scale the top marks measure across,
  // where they do: a copy is scaled both ways.
  double down = 1;
  if (missing == MissingMark::kBottomLeft && found.topRight.found() && compared.topRight.found() &&
      compared.topRight.x != compared.topLeft.x) {
    down = static_cast<double>(found.topRight.x - found.topLeft.x) /
           (compared.topRight.x - compared.topLeft.x);
  }
  const double x = from.x + comparedMissing->x - comparedFrom.x;
  const double y = from.y + (comparedMissing->y - comparedFrom.y) * down;
  return !InScanArea(area, x + outX * markSize, y) || !InScanArea(area, x, y + outY * markSize);
}
