// Specks that are pieces of a printed line. A line printed dotted or
// dashed, or printed solid and broken by a light scan into pieces a pixel
// thin, is a row of specks along a thin straight band: print, not noise.
// Scanner noise and the grains of a fill rubbed out lie about at random:
// now and then three in a row, but with others beside. Portable.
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
// line that is tilted no more than a skewed scan tilts it (3 degrees). The
// grains of a fill rubbed out make no line: a piece of a row 10 mm long or
// longer one way counts for no shorter row the other way (specks beside a
// line borrow its dots to make one across it), and a row shorter than that
// whose pieces lie more than 0.4 mm apart on average keeps no piece that
// has a speck in no row beside it within 1.5 mm.
// Measures are taken at `dpi`.
void FindLineSpecks(const std::vector<InkPiece>& pieces, int dpi, std::vector<char>* inLine);
