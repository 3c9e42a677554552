// A page of one mark is read as it lies: its mark tells where the page
// stands, not whether it was fed turned. Turned, its fields stand off
// their boxes the further from the mark they lie, by 0.9 mm at 200 mm for
// a quarter of a degree. Where the page prints its boxes' outlines, the
// lines along its rows of boxes show the turn: they slope.
#pragma once

#include <vector>

#include "reading/sheet_core.h"

// The slopes of the printed lines along a page's rows of square boxes,
// gathered field by field from the current matrix.
class RowLineSlopes {
 public:
  // Follows the lines along the top and the bottom of every row of a
  // field's boxes (as read), box by box, and keeps the slope of each line
  // followed far enough. A fill or a text is no line: thicker than one,
  // or straying off the line the others make. Only on a page of one mark
  // (compensation `mode` 1), of a check field of square boxes (`layout`):
  // a page of more marks is turned straight by them.
  void AddField(int mode, const FieldBoxLayout& layout, const std::vector<BoxRect>& boxes, int dpi);
  // The page's turn in degrees (positive: the lines rise to the right),
  // where enough lines slope alike; false where the page shows none (a
  // drop-out print, too few rows).
  bool Turn(double* degrees) const;

 private:
  struct Slope {
    double degrees = 0, span = 0;  // span in pixels
  };
  // The middle of `lines` by weight, where enough of them slope alike.
  static bool TurnOf(std::vector<Slope> lines, double* degrees);
  std::vector<Slope> lines_;
};

// Whether a page turned by `degrees` about its mark at `mark` puts a box
// of `boxes` more than 0.5 mm (or a quarter of its narrower side) off the
// place it was read at.
bool TurnMovesBoxes(double degrees, const MarkPoint& mark, const std::vector<BoxRect>& boxes,
                    int dpi);
