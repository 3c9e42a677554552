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
