#include "screen/choice_label_fit.h"

#include <algorithm>

int ChoiceLabelRoom(int boxShape, int boxWidth, int gap, int clearance) {
  if (boxShape == 1 || boxShape == 2) return gap - 2 * clearance;
  if (boxShape == 3 || boxShape == 4) return boxWidth + gap - 2 * clearance;
  return boxWidth - 2 * clearance;
}

int FittedLabelHeight(int height, int width, int room, int least) {
  if (width <= room || width <= 0) return height;
  const int smaller = static_cast<int>(static_cast<long long>(height) * std::max(0, room) / width);
  return smaller < std::max(2, least) ? 0 : smaller;
}

bool LabelIsOneByte(int labelPosition, bool overlayHasComma, int boxCount) {
  // Commas part the labels wherever they stand, inside the boxes too.
  return !overlayHasComma && (labelPosition == 23 || labelPosition == 24 || boxCount > 1);
}

bool LabelStandsWhole(int labelPosition, bool overlayHasComma) {
  return labelPosition == 23 || (labelPosition == 24 && !overlayHasComma);
}

LabelScale WholeLabelScale(unsigned char firstByte) {
  if (firstByte == 0xDE || firstByte == 0xDF) return {12, 5};
  if (firstByte >= 0xB1 && firstByte <= 0xDD) return {6, 5};
  return {1, 1};
}
