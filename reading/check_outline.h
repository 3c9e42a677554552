// Where a square check box's printed outline stands: the sheet print draws
// it, the reading run looks for it there and the sheet generator draws it
// there too, so a box is measured inside the outline it was printed with.
#pragma once

#include <algorithm>

// Hundredths of a millimetre between a box and the middle of its outline:
// the outline's half width and the pixels by which the reading run's
// rectangle of a box in a grid reaches beyond the box at 200 dpi.
constexpr int kCheckOutlineClearance = 40;

// The clearance along one axis, in the unit of `clearance` (the 0.4 mm):
// halfway to the next box where it stands closer than twice that (boxes
// that touch share one line on their edge), the whole where the box has no
// neighbour that way (`gap` negative).
template <typename Length>
constexpr Length CheckOutlineClearance(Length clearance, Length gap) {
  return gap < 0 ? clearance : std::min(clearance, gap / 2);
}
