// Specks that are pieces of a printed line. A line printed dotted or
// dashed, or printed solid and broken by a light scan into pieces a pixel
// thin, is a row of specks along a thin straight band: print, not noise.
// Scanner noise lies about at random and makes no such row. Portable.
#pragma once

#include <vector>

// A component of black pixels: its bounding box, inclusive, and whether
// it is small enough to be a speck.
struct InkPiece {
  int minX, maxX, minY, maxY;
  bool speck;
};

// Marks in `inLine` (one flag for each piece) the specks that lie in a row
// along a line, down the page or across it: three pieces at least, each
// thin across the line (0.45 mm), no further than 1.5 mm
// from the next along it, together 1.5 mm long or longer, about one straight
// line that is tilted no more than a skewed scan tilts it (3 degrees).
// Measures are taken at `dpi`.
void FindLineSpecks(const std::vector<InkPiece>& pieces, int dpi, std::vector<char>* inLine);
