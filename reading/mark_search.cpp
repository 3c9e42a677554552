// The registration-mark search: solid squares near the corners of a page,
// found in the sheet pixel matrix by runs of black cells. A corner search
// scans its window from the sheet's edge inward and takes the first cell
// whose runs frame a square of side n + 1 to 2n - 1 with white around it, so
// the mark nearest the corner wins and bars, lines and specks do not.
//
// A page turned straight keeps the steps of its skewed scan: a mark's edge
// may end in a row (or column) that is black only in part, one pixel deep.
// Such a row neither makes the square shorter nor is its corner: the far
// edge may lie one row nearer when the row beyond holds black of the step,
// and a near row that the next row outreaches by more than a pixel is a
// step, not the mark's edge. Down the side, the edge column may step a pixel
// into the mark over some rows (a dent): it is still the mark's edge while
// it is black over most of the square.
#include <algorithm>
#include <cmath>

#include "reading/sheet_core.h"

namespace {

// The corner being searched: which way is inward (away from its side) and
// into the sheet (away from its edge).
struct Corner {
  int inwardX;  // +1 for the left corners, -1 for the right ones
  int intoY;    // +1 for the top corners, -1 for the bottom ones
};

RunDirection Horizontal(int step) { return step > 0 ? RunDirection::kRight : RunDirection::kLeft; }
RunDirection Vertical(int step) { return step > 0 ? RunDirection::kDown : RunDirection::kUp; }

// Whether a row of n cells from x inward is black, its first cell allowed
// to lie in a dent of the side (white, the next one black).
bool FarRowIsBlack(int x, int y, int n, RunDirection inward) {
  const int step = inward == RunDirection::kRight ? 1 : -1;
  if (SheetCell(x, y) != kCellBlack) return RunIsBlack(x + step, y, n - 1, inward);
  return RunIsBlack(x, y, n, inward);
}

// The far edge of a square whose near edge is row y: row y + n black for
// n cells from x, or row y + n - 1 so with some black of a step in row y + n.
bool FarEdgeIsBlack(int x, int y, int n, int intoY, RunDirection inward) {
  const int far = y + n * intoY;
  if (FarRowIsBlack(x, far, n, inward)) return true;
  if (!FarRowIsBlack(x, far - intoY, n, inward)) return false;
  const int step = inward == RunDirection::kRight ? 1 : -1;
  for (int i = 0, cx = x; i < n; ++i, cx += step) {
    if (SheetCell(cx, far) == kCellBlack) return true;
  }
  return false;
}

// Whether row y, where a corner was found at x, is a step on the mark's
// near edge: the next row into the sheet reaches more than a pixel further
// out than row y's black does. A column step of one pixel is the mark's own
// edge.
bool IsStepRow(int x, int y, int n, const Corner& c) {
  int outer = x;  // the outermost black of row y joined to x
  for (int i = 0; i < n && SheetCell(outer - c.inwardX, y) == kCellBlack; ++i) {
    outer -= c.inwardX;
  }
  const int next = y + c.intoY;
  return SheetCell(outer - c.inwardX, next) == kCellBlack &&
         SheetCell(outer - 2 * c.inwardX, next) == kCellBlack;
}

// Whether the side of a square runs n cells into the sheet from (x, y):
// every cell black, or white in a dent with the cell beside it inward
// black, in fewer than half the rows. A column white over most of them is
// no edge: the mark's edge is the column beside it.
bool SideIsBlack(int x, int y, int n, const Corner& c) {
  int dented = 0;
  for (int i = 0; i < n; ++i, y += c.intoY) {
    if (SheetCell(x, y) == kCellBlack) continue;
    if (SheetCell(x + c.inwardX, y) != kCellBlack) return false;
    ++dented;
  }
  return 2 * dented < n;
}

bool IsMarkCorner(int x, int y, int n, const Corner& c) {
  const RunDirection inward = Horizontal(c.inwardX);
  const RunDirection outward = Horizontal(-c.inwardX);
  const RunDirection into = Vertical(c.intoY);
  const RunDirection out = Vertical(-c.intoY);
  const int qy = y + n * c.intoY;   // n cells into the sheet
  const int rx = x + n * c.inwardX;  // n cells inward
  // The near edges and the far edge of the square are black ...
  if (SheetCell(x, y) != kCellBlack || !RunIsBlack(x, y, n, inward) || !SideIsBlack(x, y, n, c) ||
      !FarEdgeIsBlack(x, y, n, c.intoY, inward)) {
    return false;
  }
  // ... the black does not go on beyond the square outward or inward ...
  if (RunIsBlack(x, y, n, outward) || RunIsBlack(x, qy, n, outward) ||
      RunIsBlack(rx, y, n, inward)) {
    return false;
  }
  // ... nor beyond it into or out of the sheet. The last test looks down from
  // (x + n, y + n) for every corner alike.
  return !RunIsBlack(x, qy, n, into) && !RunIsBlack(x, y, n, out) &&
         !RunIsBlack(x + n, y + n, n, RunDirection::kDown) && !IsStepRow(x, y, n, c);
}

// The last row of the band searched at the top of an image, and at its
// foot.
int TopBandEnd(int height) {
  return std::min({g_markSearchParameters.verticalWindow, height, kMatrixRows}) - 1;
}
int BottomBandEnd(int height) {
  return std::max(height - g_markSearchParameters.verticalWindow, 0);
}
bool ColumnInLeftBand(int x, int width) {
  return x < width && x < g_markSearchParameters.horizontalWindow && x < kMatrixColumns;
}
bool ColumnInRightBand(int x, int width) {
  return x > width - g_markSearchParameters.horizontalWindow - 1 && x >= 0;
}

// The first corner of a mark facing `c` on rows `first` to `last`, which
// run into the sheet, each row searched from the side inward within its
// band of columns, where `holds` (x, y) as well.
template <typename Holds>
MarkPoint SearchCorner(int first, int last, int width, const Corner& c, Holds holds) {
  const int n = g_markSearchParameters.markSize;
  for (int y = first; (last - y) * c.intoY >= 0; y += c.intoY) {
    if (c.inwardX > 0) {
      for (int x = 0; ColumnInLeftBand(x, width); ++x) {
        if (IsMarkCorner(x, y, n, c) && holds(x, y)) return {x, y};
      }
    } else {
      for (int x = width - 1; ColumnInRightBand(x, width); --x) {
        if (IsMarkCorner(x, y, n, c) && holds(x, y)) return {x, y};
      }
    }
  }
  return {};
}

bool Anywhere(int, int) { return true; }

// Whether the image goes on beyond the edge of a mark whose corner is
// (x, y), `outY` rows a step: a white cell within three rows (a turned
// page's step may lie between), not the image's end. A mark the image's
// edge cuts has none.
bool WhiteBeyond(int x, int y, int outY) {
  for (int k = 1; k <= 3; ++k) {
    const char cell = SheetCell(x, y + k * outY);
    if (cell == kCellWhite) return true;
    if (cell != kCellBlack) return false;
  }
  return false;
}

// A top mark in the rows left out at the top of the image (a page fed high
// in the scan area), searched there when the band below holds none.
MarkPoint FindTopMarkInMargin(const SheetBitmap& bitmap, const Corner& c) {
  const int margin = g_markSearchParameters.margin;
  UnpackSheetRows(bitmap, 0, margin - 1);
  return SearchCorner(1, margin - 1, bitmap.width, c,
                      [](int x, int y) { return WhiteBeyond(x, y, -1); });
}

// How far a page turned straight may still lean, in degrees: the turn
// leaves a pixel or two across the page (under 0.1 degree at 200 dpi); a
// top-left mark taken from the square 4 or 5 mm below it leans it by about
// a degree.
constexpr double kStraightenedTilt = 0.25;

// Columns left of the top-left corner where the back mark may begin.
constexpr int kBackMarkSlack = 3;

double TiltDegrees(const MarkPoint& from, const MarkPoint& to) {
  // The divisor is 3.14, as the stored reference tilts were computed.
  return std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14;
}

}  // namespace

int RunIsBlack(int x, int y, int n, RunDirection direction) {
  int dx = 0, dy = 0;
  switch (direction) {
    case RunDirection::kRight: dx = 1; break;
    case RunDirection::kLeft: dx = -1; break;
    case RunDirection::kDown: dy = 1; break;
    case RunDirection::kUp: dy = -1; break;
  }
  for (int i = 0; i < n; ++i, x += dx, y += dy) {
    if (SheetCell(x, y) != kCellBlack) return 0;
  }
  return 1;
}

MarkPoint FindTopLeftMark(int width, int height) {
  return SearchCorner(g_markSearchParameters.margin, TopBandEnd(height), width, {+1, +1}, Anywhere);
}

MarkPoint FindTopRightMark(int width, int height) {
  return SearchCorner(g_markSearchParameters.margin, TopBandEnd(height), width, {-1, +1}, Anywhere);
}

MarkPoint FindBottomLeftMark(int width, int height) {
  return SearchCorner(height - g_markSearchParameters.margin - 1, BottomBandEnd(height), width,
                      {+1, -1}, Anywhere);
}

MarkPoint FindBottomRightMark(int width, int height) {
  return SearchCorner(height - g_markSearchParameters.margin - 1, BottomBandEnd(height), width,
                      {-1, -1}, Anywhere);
}

MarkPoint FindBottomLeftMarkBelow(const SheetBitmap& bitmap, const MarkPoint& topLeft) {
  const int drop = g_markSearchSettings.bottomMarkDrop;
  if (!topLeft.found() || drop <= 0) return {};
  const MarkSearchParameters& p = g_markSearchParameters;
  const int n = p.markSize;
  const int expected = topLeft.y + drop;
  const int lowest = std::min(expected + p.verticalWindow / 2, bitmap.height - 2);
  const int highest = std::max(expected - p.verticalWindow / 2, 0);
  // The square above each corner searched and the runs below it.
  UnpackSheetRows(bitmap, highest - 2 * n, lowest + n);
  return SearchCorner(lowest, highest, bitmap.width, {+1, -1},
                      [](int x, int y) { return WhiteBeyond(x, y, +1); });
}

int FindSecondMarkBelow(const MarkPoint& topLeft) {
  if (!topLeft.found()) return 0;
  const int n = g_markSearchParameters.markSize;
  // The second mark is printed with its top 1.6 to 2 mark sizes below the
  // first one's: rows from 2n on would find it only on a page scanned at
  // exactly its size, so the search starts right below where n black rows
  // of the first mark could reach. A start inside the first mark finds
  // nothing there: n rows down run into the white gap between the marks.
  // The top-left corner may have been taken a pixel or two inside its mark
  // (a step of the scan), and the back mark is printed no wider than the
  // search's run: its left column may lie a few pixels left of that corner.
  for (int y = topLeft.y + n + 1; y <= topLeft.y + 3 * n; ++y) {
    for (int x = std::max(0, topLeft.x - kBackMarkSlack); x <= topLeft.x + n; ++x) {
      if (SheetCell(x, y) == kCellBlack && RunIsBlack(x, y, n, RunDirection::kRight) &&
          RunIsBlack(x, y, n, RunDirection::kDown) &&
          FarEdgeIsBlack(x, y, n, +1, RunDirection::kRight)) {
        return 1;
      }
    }
  }
  return 0;
}

int FindCorrectionMarks(const SheetBitmap& bitmap, int pass) {
  UnpackSheetImage(bitmap, kUnpackMarkBands);
  const int width = bitmap.width;
  const int height = bitmap.height;
  // Every position starts unknown, so nothing of an earlier page remains.
  CornerMarkPositions& marks = g_cornerMarks;
  marks = CornerMarkPositions{};
  marks.topLeft = FindTopLeftMark(width, height);
  if (!marks.topLeft.found()) marks.topLeft = FindTopMarkInMargin(bitmap, {+1, +1});
  marks.secondMark = FindSecondMarkBelow(marks.topLeft);

  if (!marks.topLeft.found()) {
    marks.bottomRight = FindBottomRightMark(width, height);
    if (marks.bottomRight.found()) {
      if (g_markSearchSettings.compensationMode == 1) {
        marks.upsideDown = 1;
        marks.tilt = 0;
      } else {
        marks.bottomLeft = FindBottomLeftMark(width, height);
        if (marks.bottomLeft.found()) {
          marks.upsideDown = 1;
          marks.tilt = TiltDegrees(marks.bottomLeft, marks.bottomRight);
        }
      }
    }
  }
  if (!marks.upsideDown) {
    marks.topRight = FindTopRightMark(width, height);
    if (!marks.topRight.found()) marks.topRight = FindTopMarkInMargin(bitmap, {-1, +1});
    marks.tilt = marks.topLeft.found() && marks.topRight.found()
                     ? TiltDegrees(marks.topLeft, marks.topRight)
                     : 0;
    if (pass != 1 || marks.tilt == 0) {
      marks.bottomLeft = FindBottomLeftMark(width, height);
      // Not at the foot of the image: a scan area longer than the paper,
      // or one that ends in the band or its margin.
      if (!marks.bottomLeft.found() && g_markSearchSettings.compensationMode == 3) {
        marks.bottomLeft = FindBottomLeftMarkBelow(bitmap, marks.topLeft);
      }
    }
  }
  marks.width = width;
  marks.height = height;
  return 0;
}

void HoldMarksToSide(CornerMarkPositions* marks, int side, bool turned) {
  if ((side != 1 && side != 2) || !marks->topLeft.found()) return;
  const bool backMark = marks->secondMark == 1;
  const bool leans = turned && marks->topRight.found() && std::fabs(marks->tilt) > kStraightenedTilt;
  if (backMark != (side == 2) || leans) marks->topLeft = MarkPoint{};
}
