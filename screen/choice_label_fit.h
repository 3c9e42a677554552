// Where a choice's label goes beside its box and how small it may get: the
// one rule the canvas and the printed sheet share, so the canvas shows the
// labels the sheet will print. Lengths in any one unit (pixels, dots).
#pragma once

// The room a label has by the label position (背景色 1–4 beside, above or
// below the box; else inside it): the gap to the next box, the box's width
// and the gap, or the box's width, less `clearance` on each side.
int ChoiceLabelRoom(int boxShape, int boxWidth, int gap, int clearance);

// The height a label of `width` at `height` is drawn at to stay within
// `room`: `height` when it fits, smaller in proportion when not, and 0
// (not drawn) when that would be under `least` (half a millimetre): boxes
// that touch leave no room beside them.
int FittedLabelHeight(int height, int width, int room, int least);

// Whether a check field's box P takes the P-th byte of the overlay text as
// its label (else the next comma-separated token): only an overlay without
// commas is read a byte a box.
bool LabelIsOneByte(int labelPosition, bool overlayHasComma, int boxCount);

// Whether the labels are drawn inside their boxes whole, at their own
// size, never made smaller: in a mark ("Ｍ", 23), or centred ("Ｃ", 24) a
// byte a box. Centred labels of a comma list fit in their boxes as those
// beside do.
bool LabelStandsWhole(int labelPosition, bool overlayHasComma);

// A label standing whole is drawn at its font size times this, by its
// first byte: the voiced marks ﾞ and ﾟ at 12/5, half-width katakana at 6/5,
// so they fill the box as full-width characters do. Beside their boxes
// labels are drawn a unit smaller than the font size.
struct LabelScale {
  int numerator, denominator;
};
LabelScale WholeLabelScale(unsigned char firstByte);
