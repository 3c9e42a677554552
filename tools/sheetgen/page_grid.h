// The grid of scanned pages the reader reads right or refuses with a
// message, never reads wrong: one, two and three registration marks; boxes
// printed in a drop-out colour or with their outlines (where this program
// prints them, or on each box's own rectangle, solid or dotted); the page
// scaled across and down apart from 97 to 103 % in steps of 0.1 %; skewed
// up to 2 degrees (but with one mark, whose page is read as it lies); its
// image the scan area (as long and wide as the paper, the page scaled on it
// as a copy is) or the page itself (holding it whole when skewed, or cut at
// its size); at 200, 300 and 400 dpi. The page is a sheet of touching boxes
// of 5 mm and of 4 x 3 mm from near its marks to the foot of the paper and
// two grids of digits, filled at random in light, normal and heavy ink, in
// each row of small boxes one box's scribble run over into the empty box
// beside it. The property test reads a fixed sample of the grid, the
// reading accuracy benchmark all of it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

enum class GridPrint {
  kDropOut,   // no outlines
  kOutlined,  // outlines where this program prints them
  kOnBoxes,   // outlines on each box's own rectangle, as another program prints them
  kDotted,    // the same dotted
};
enum class GridImage {
  kScanArea,  // the paper's size, the page scaled on it
  kPage,      // the page's size as scaled, holding the whole page when skewed
  kPageCut,   // the page's size as scaled, a skewed page's corners cut off
};

// The page: A4 with `marks` marks, rows of five touching boxes of 5 mm
// (Q1 to Q13) from 40 mm and of six touching boxes of 4 x 3 mm read at the
// threshold of 50 (S1 to S13) from 155 mm across, from 55 to 247 mm down, a
// grid of digits down the columns near the top (AGE) and one along the rows
// near the foot (YEAR) between them, as the designer lays them out. A4
// turned `landscape` holds nine rows of each, to 183 mm down, and YEAR at
// 150 mm.
SheetDefinition GridSheet(int marks, bool landscape = false);

struct GridPage {
  int marks = 2;
  GridPrint print = GridPrint::kDropOut;
  int scaleXPermille = 1000, scaleYPermille = 1000;  // 970 to 1030
  double skewDegrees = 0;                            // anticlockwise
  GridImage image = GridImage::kPage;
  int dpi = 300;
  uint32_t seed = 1;  // fills, ink, shift and specks
  // Beside the grid: the scan area runs on below and right of the image it
  // would have by these shares of the paper (negative: it ends short).
  double runOn = 0, runOnRight = 0;
  bool landscape = false;  // the sheet on A4 turned (GridSheet)
};

// Where the reader cannot tell the page's scale and must read it as
// printed, as docs/limits.md says: with one mark, a page scaled on an image
// of its paper's size shows no scale unless it carries printed outlines,
// where this program prints them or on the boxes' own rectangles, solid or
// dotted; with two marks and no outlines, on such an image, the page scaled
// down other than not at all (a sheet feeder's stray across) or as across
// (a copy).
bool GridPageBeyondItsEvidence(const GridPage& page);

// The number of pages of the whole grid, and its k-th page (0-based): each
// cell of marks, print, image and scales once, its resolution, skew and
// fills drawn from k; the first pages spread over the whole grid.
long GridPageCount();
GridPage NthGridPage(long k);

// What became of a page.
struct GridOutcome {
  GeneratedSheet generated;
  PageReading read;
  int wrongBoxes = 0;  // read otherwise than filled, on a page read
  // A page skewed and enlarged in an image of its paper's size, or cut at
  // its own, brings a registration mark within 3.5 mm of the image's edge,
  // where the mark search, which keeps off the edge and needs white beyond
  // the mark, may not find it: the page is refused with the message of the
  // mark it lacks.
  bool markAtImageEdge = false;
  // Read right, or refused with a message naming a field or mark.
  bool sound() const {
    if (read.read) return wrongBoxes == 0;
    return read.RefusedWithMessage() || (read.missing != MissingMark::kNone && markAtImageEdge);
  }
};
GridOutcome ReadGridPage(const GridPage& page);
// The same into `outcome`, the page drawn on the memory of the one it held.
void ReadGridPage(const GridPage& page, GridOutcome* outcome);

// "2 marks, drop-out, 99.3 x 100.8 %, skew 1.20, the page, 300 dpi, seed 7".
std::string DescribeGridPage(const GridPage& page);
const char* PrintName(GridPrint print);  // "drop-out", "outlined", ...
const char* ImageName(GridImage image);  // "the scan area", ...
