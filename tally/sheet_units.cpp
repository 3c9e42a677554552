// Where the parts of a printed OCR sheet go: the item's place in report and
// device units, its boxes, the sizes of box characters and labels, the
// grade of a read mark, the guide of a write-in box and the place of the
// title. Integer arithmetic only, so it builds and is tested natively too.
#include <algorithm>

#include "tally/tally.h"

namespace {

// Floor division for any sign of the numerator; the denominator is above 0.
long long FloorDivide(long long numerator, long long denominator) {
  // C++ division truncates toward zero; a negative inexact quotient is stepped down. -7 / 2 gives
  // -3 with remainder -1, so the result is -4.
  const long long q = numerator / denominator;
  return (numerator % denominator != 0 && numerator < 0) ? q - 1 : q;
}

// The registration shift of one axis.
int RegistrationShift(int extent, int unitDivisor) {
  // extent / ud - 5, with a divisor of at least 1: extent 40 with ud 4 gives 5, and extent 0 gives
  // -5.
  return extent != 0 ? extent / std::max(1, unitDivisor) - 5 : -5;
}

// PlaceSheetTitle uses this to choose the pitch-based inset and skip the frame adjustments.
bool IsOvalLabel(int labelPosition) { return labelPosition == 23 || labelPosition == 24; }

}  // namespace

int RoundHalfUpRatio(long long numerator, long long denominator) {
  // floor((2n + d) / 2d) equals floor(n/d + 1/2): 5/2 gives floor(12/4) = 3, and -5/2 gives
  // floor(-6/4) = -2.
  return static_cast<int>(FloorDivide(2 * numerator + denominator, 2 * denominator));
}

int SheetMmToLogical(int mm, int scale) {
  // An inch is 25.4 mm and 25 report units (kSheetLogicalUnitsPerInch / 100).
  return RoundHalfUpRatio(static_cast<long long>(mm) * scale * kSheetLogicalUnitsPerInch, 2540);
}

SheetItemPlace PlaceSheetItem(int x, int y, int width, int height, int xExtent, int yExtent,
                              const SheetPrintUnits& units) {
  const int s = units.scale;
  const int gu = std::max(1, units.gridUnit);
  SheetItemPlace p;
  p.dx = RegistrationShift(xExtent, units.unitDivisor);
  p.dy = RegistrationShift(yExtent, units.unitDivisor);
  // Report coordinates round x and x + width separately, while the bottom adds the rounded height.
  // With x 6, width 10 and gu 4, left is 2 and right is 4.
  p.left = RoundHalfUpRatio(x, gu) + p.dx;
  p.top = RoundHalfUpRatio(y, gu) + p.dy;
  p.right = RoundHalfUpRatio(static_cast<long long>(x) + width, gu) + p.dx;
  p.bottom = p.top + RoundHalfUpRatio(height, gu);
  // Device coordinates scale before dividing, keeping part-steps: x 6 with s 10 and gu 4 gives 15,
  // plus dx × 10.
  p.deviceLeft = RoundHalfUpRatio(static_cast<long long>(x) * s, gu) + p.dx * s;
  p.deviceRight = p.deviceLeft + RoundHalfUpRatio(static_cast<long long>(width) * s, gu);
  p.deviceTop = RoundHalfUpRatio(static_cast<long long>(y) * s, gu) + p.dy * s;
  p.deviceBottom = p.deviceTop + RoundHalfUpRatio(static_cast<long long>(height) * s, gu);
  return p;
}

SheetBoxSize SizeSheetBoxes(int boxWidth, int boxHeight, int pitch, int boxCount, bool sharedWidth,
                            int scale) {
  SheetBoxSize size;
  // A negative pitch counts as no gap.
  size.gap = std::max(0, pitch);
  size.height = boxHeight;
  // The shared width is boxWidth less the gaps, divided among the boxes. For 45, 4 boxes and gap
  // 2, shared is 39, width is 9, and deviceWidth at scale 10 is 97 rather than 90. A count of 0
  // takes the plain branch.
  if (sharedWidth && boxCount > 0) {
    const int shared = boxWidth - (boxCount - 1) * size.gap;
    size.width = shared / boxCount;
    size.deviceWidth = shared * scale / boxCount;
  } else {
    size.width = boxWidth;
    size.deviceWidth = boxWidth * scale;
  }
  size.step = size.width + size.gap;
  return size;
}

std::vector<PrintedBox> LayoutSheetBoxes(const SheetItemPlace& place, const SheetBoxSize& size,
                                         const SheetBoxLayout& layout, int scale) {
  std::vector<PrintedBox> boxes;
  const int s = scale;
  // A grid applies only to check fields with a direction above 1 and at least one row; perRow is
  // the ceiling of boxCount / arrayRows.
  const bool grid = layout.check && layout.arrayDirection > 1 && layout.arrayRows > 0;
  const int perRow =
      grid ? std::max(1, (layout.boxCount + layout.arrayRows - 1) / layout.arrayRows) : 0;
  int column = 0, row = 0;
  for (int p = 1; p <= layout.boxCount; ++p) {
    PrintedBox box;
    box.top = place.deviceTop;
    box.bottom = place.deviceBottom;
    if (!layout.check && !layout.answerFrames) {
      // Write-in boxes step by the device width, so shared-width fields keep their fractions.
      box.left = place.deviceLeft + (size.gap * s + size.deviceWidth) * (p - 1);
      box.right = box.left + size.deviceWidth;
    } else if (grid) {
      box.left = place.deviceLeft + size.step * s * column;
      box.top = place.deviceTop + (size.height + layout.rowStep) * s * row;
      box.right = box.left + size.width * s;
      box.bottom = box.top + size.height * s;
      if (layout.arrayDirection == 2) {
        // Row by row: 7 boxes in 2 rows gives perRow 4, with boxes 1–4 on row 0 and 5–7 on row 1.
        if (p % perRow != 0) {
          ++column;
        } else {
          column = 0;
          ++row;
        }
      } else if (layout.arrayDirection == 3) {
        // Column by column: arrayRows boxes fill each column before the next one starts.
        if (p % layout.arrayRows != 0) {
          ++row;
        } else {
          row = 0;
          ++column;
        }
      }
    } else {
      box.left = place.deviceLeft + size.step * s * (p - 1);
      box.right = box.left + size.width * s;
    }
    boxes.push_back(box);
  }
  return boxes;
}

int SheetBoxCharHeight(int printOption, int boxWidth, int boxHeight, int scale) {
  const int side = std::min(boxWidth, boxHeight);
  // Blank sheets use the smaller side less 1, plus 5 when that is 4 or less. Side 5 at scale 10
  // gives 45.
  if (printOption == kSheetPrintBlank) return (side - 1) * scale + (side - 1 <= 4 ? 5 : 0);
  // Other options use a floor of 360: side 20 at scale 10 gives 150, so the result is 360.
  return std::max(360, (side - 5) * scale);
}

int SheetLabelHeight(int fontSize, unsigned char labelByte, const SheetPrintUnits& units) {
  const long long scaled = static_cast<long long>(fontSize) * units.scale;
  const int ud = std::max(1, units.unitDivisor);
  const LabelScale k = WholeLabelScale(labelByte);
  // A whole scale truncates: fs 9, s 10 and ud 4 give 22. Fractional scales round half up.
  if (k.denominator == 1) return static_cast<int>(scaled / ud);
  return RoundHalfUpRatio(scaled * k.numerator, static_cast<long long>(k.denominator) * ud);
}

AnswerMark GradeAnswerMark(int markType, int densityPerMille, int threshold) {
  AnswerMark mark;
  mark.oval = markType == 1;
  if (mark.oval) {
    // Per mille becomes percent, half up. 625 gives 63, and with threshold 50 the grey is 200 - 13
    // × 3 = 161.
    mark.density = RoundHalfUpRatio(densityPerMille, 10);
    mark.grey = 200 - (mark.density - threshold) * 3;
  } else {
    mark.density = densityPerMille;
    // Square boxes halve the excess in integers: 130 against threshold 100 gives 15 steps, so the
    // grey is 140.
    mark.grey = 200 - ((mark.density - threshold) / 2) * 4;
  }
  // A box read as marked below its threshold (a changed threshold, a value
  // typed in) would give a level above white; both ends stay in range.
  mark.grey = std::clamp(mark.grey, 0, 255);
  return mark;
}

bool IsUnclearMark(const AnswerMark& mark, int threshold, int unclearMargin) {
  // A margin below 1 turns the check off. Density 55, threshold 50 and margin 5 is unclear.
  return unclearMargin >= 1 && mark.density - threshold <= unclearMargin;
}

WriteInGuide ChooseWriteInGuide(const WriteInGuideCase& c) {
  const bool dashBox = c.typeMask.size() >= 10 && c.typeMask[9] == '1';
  // The dash-box and overlay checks come first and suppress every guide, dots included.
  if (dashBox && c.box == 4) return WriteInGuide::kNone;
  if (c.overlayHasChar) return WriteInGuide::kNone;
  if (c.valueEmpty && c.guideFigures == 1 && !IsMonochromePrint(c.printColour)) {
    bool figure;
    // Key numbering 1 forces the figure and 2 suppresses it; other fields decide by their type
    // mask.
    if (c.keyField && c.keyNumbering == 1) {
      figure = true;
    } else if (c.keyField && c.keyNumbering == 2) {
      figure = false;
    } else {
      figure = c.typeMask == "1000000000" || c.typeMask == "1100000000" || dashBox;
    }
    if (!figure) return WriteInGuide::kNone;
    // With maximum "199" over 3 boxes, box 1 gets the bar and boxes 2 and 3 get figure 8.
    const bool barFirst = c.box == 1 && static_cast<int>(c.maximum.size()) == c.boxCount &&
                          !c.maximum.empty() && c.maximum[0] == '1';
    return barFirst ? WriteInGuide::kBar : WriteInGuide::kFigure8;
  }
  // Dots are reached only when the figure branch was not taken.
  if (c.strokeWeight == 1 && c.valueEmpty) return WriteInGuide::kDots;
  return WriteInGuide::kNone;
}

SheetTitleRect PlaceSheetTitle(const SheetTitleCase& c) {
  SheetTitleRect r;
  const int s = c.scale;
  const bool framed = c.shading == 0 || c.shading == 2;  // g2
  const bool oval = IsOvalLabel(c.labelPosition);
  // Ovals are inset by half a scaled pitch, other items by one grid unit.
  const int inset = oval ? c.pitch * s / 2 : c.gridUnit;
  int left = c.deviceLeft - inset;
  int right = c.deviceRight - inset;
  int top = 0, bottom = 0;
  // The text box is padded by 2s in each direction.
  int textWidth = c.textWidth + 2 * s;
  const int textHeight = c.textHeight + 2 * s;
  switch (c.titlePosition) {
    case 1:
      // Position 1 ends at the item's inset left, one s further out when framed, and extends
      // leftward by the text width.
      if (!oval && framed) left -= s;
      right = left;
      left = right - textWidth;
      top = c.deviceTop;
      bottom = c.deviceBottom;
      if (framed) top -= s, bottom += s;
      break;
    case 2:
      if (!oval) {
        if (!c.textItem) textWidth = c.textWidth + 4 * s;
        right = c.deviceRight + (c.titleFrame != 0 ? s : 0) + (framed ? s : 0);
      }
      left = right;
      right = left + textWidth;
      top = c.deviceTop;
      bottom = c.deviceBottom;
      if (!oval && framed) top -= s, bottom += s;
      break;
    case 4:
      // Position 4 starts 2s below the item and keeps the inset sides unless framed.
      top = c.deviceBottom + 2 * s;
      bottom = top + textHeight;
      if (!oval && framed) left = c.deviceLeft - s, right = c.deviceRight + s;
      break;
    case 3:
      top = c.deviceTop - s;
      if (oval) {
        // Ovals rise by (rowStep - 2) extra steps, with rowStep 3 when it is unset, so one step.
        top -= s * ((c.rowStep > 0 ? c.rowStep : 3) - 2);
      } else if (framed) {
        left = c.deviceLeft - s;
        right = c.deviceRight + s;
        top -= s;
      }
      // Position 3 grows upward: the computed top becomes the bottom.
      bottom = top;
      top = bottom - textHeight;
      break;
    default: return r;  // 5 and any other position: no title
  }
  r.shown = true;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}
