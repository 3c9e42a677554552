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
