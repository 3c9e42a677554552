// Where a choice's label goes beside its box, how small it may get and how
// it is broken into lines: the one rule the canvas and the printed sheet
// share, so the canvas shows the labels as the sheet will print them.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The room a label has by the label position (背景色 1–4 beside, above or
// below the box; else inside it): the gap to the next box, the box's width
// and the gap, or the box's width, less `clearance` on each side.
int ChoiceLabelRoom(int boxShape, int boxWidth, int gap, int clearance);

// The lines a label may take by its position: one above or below its box
// (the rows of a grid stand close), a few beside or in it.
int ChoiceLabelMaxLines(int boxShape);

// The least height a label beside its box is drawn at, in tenths of a
// millimetre: smaller, the printed sheet and the canvas could not be read.
constexpr int kLeastLabelTenthsMm = 25;

// A label as it is drawn beside or in its box: its lines, top to bottom, at
// `height` (0: left out, with no lines).
struct FittedLabel {
  int height = 0;
  std::vector<std::string> lines;
};

// Fits a label of its own `height` into a room `roomWidth` wide: on one line
// at that height when it fits; else broken between characters into the
// lines (up to `maxLines`, all within `roomHeight`) that let it be drawn
// largest, fewer lines first, made smaller in proportion where even they do
// not fit; left out when that would be under `least`. `widthOf` measures a
// text at `height`. Lengths in any one unit (pixels, dots).
FittedLabel FitChoiceLabel(const std::string& label, int height, int roomWidth, int roomHeight, int maxLines,
                           int least, const std::function<int(const std::string&)>& widthOf);

// Where the labels of a check field's boxes stand, in the units of one
// drawing (canvas pixels, printer units): the label position (背景色), a
// box, the gap to the next box, and the units of a sheet millimetre.
struct ChoiceLabelSpace {
  int boxShape = 0;
  int boxWidth = 0, boxHeight = 0, gap = 0;
  int unitsPerMm = 1;
};

// The room a label's ink keeps from each box as it is drawn: half a sheet
// millimetre.
int ChoiceLabelClearance(int unitsPerMm);

// How far a square check box as the sheet prints it reaches out of its
// size on every side, in hundredths of a sheet millimetre: its outline
// stands 0.4 mm out (where the reading run looks for it), and half its
// 0.1 mm line beyond.
constexpr int kPrintedBoxReach = 45;
// kPrintedBoxReach in units of which `unitsPerMm` make a sheet millimetre,
// rounded up.
int PrintedBoxReach(int unitsPerMm);

// The one rule by which the canvas draws a label, the field editor names
// those made smaller or left out, and the printed sheet prints it: its ink
// (`widthOf` measures a text's ink, MeasureTextInk) fitted (FitChoiceLabel)
// into the room its position leaves clear of the boxes, on as many lines
// as that position takes, and left out below kLeastLabelTenthsMm of a
// sheet millimetre, whatever the drawing's scale, rather than drawn over a
// box or too small to be read. Beside its box a label stands between the
// outlines of two boxes as they print, which the canvas draws at their
// size: both take the room the print leaves.
FittedLabel FitChoiceLabelInSpace(const std::string& label, int height, const ChoiceLabelSpace& space,
                                  const std::function<int(const std::string&)>& widthOf);

// Whether a fitted label is drawn as it was given: on one line at its own
// height.
bool LabelKeptWhole(const FittedLabel& fitted, int height);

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
