// The arithmetic of the reading road that needs no Windows API: 1-bit BMP
// sheet images, the sheet pixel matrix, the registration-mark search, the
// compensation of shift and scale, box rectangles and their ink density, and
// the conversion of marks into answer codes. It builds natively too, where
// its tests run under the sanitizers.
//
// Global state (defined in the .cpp named beside each):
//   the sheet pixel matrix           7000 x 7000 cells      (pixel_matrix.cpp)
//   g_markSearchSettings, g_markSearchParameters, g_cornerMarks
//                                                          (pixel_matrix.cpp)
// Workload: one A4 page a sheet, up to 400 dpi; every mark search unpacks the
// two mark bands, the page about to be measured is unpacked whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designer/registration_marks.h"

// ---------------------------------------------------------------------------
// Sheet images (sheet_bitmap.cpp)

// The image descriptor of the reading road, laid out as the recognition
// library's image record.
struct SheetBitmap {
  int16_t width = 0;          // pixels; a multiple of 32 once loaded
  int16_t height = 0;
  uint16_t bitsPerPixel = 1;
  int16_t bytesPerLine = 0;   // row y starts at bits + y x bytesPerLine
  int16_t dpi = 0;            // the run's resolution, never the file's
  uint16_t polarity = 0;      // 0: bit value 0 is black; 1: bit value 1 is
  uint8_t* bits = nullptr;    // rows top first; the caller's buffer
};
static_assert(offsetof(SheetBitmap, polarity) == 10 && offsetof(SheetBitmap, bits) % 8 == 0,
              "SheetBitmap keeps the layout of the recognition library's image record");

// What reading or writing a sheet image file came to.
enum class SheetFileStatus {
  kOk,
  kNotBmp,       // the extension is not "bmp" (no message of its own)
  kOpen,         // "画像ファイル“%s”をオープンできません。"
  kHeader,       // "ヘッダ情報をセットできません。"
  kBitDepth,     // "１画素が１ビットで表現されていません。..."
  kColours,      // "色数が２色以外です。"
  kTruncated,    // the pixel rows end early (no message of its own)
  kTooSmall,     // the caller's buffer cannot hold the image
  kWriteFailed,  // the file could not be written completely
};
// The message of a status, with "%s" for the path where it names one; empty
// for the statuses that have none (the caller's own message follows).
const char* SheetFileMessage(SheetFileStatus status);

// The last three characters of `path` in lower case into `out` (room for 4).
// 1, or 0 when the path is shorter than 3 characters.
int GetImageExtension(const char* path, char* out);
// For a "bmp" path, the bytes its pixel rows need in memory. 1 with `size`
// set; 0 for another extension or a file whose headers cannot be read, are
// out of range or promise rows the file does not hold (nothing is set then).
int GetBmpImageSize(const char* path, long* size);
// The bytes the rows of a sheet image file need (kOk with `size` set), or
// why it has none: kTruncated for rows the file does not hold, else the
// reason ReadSheetBmp gives. Allocates nothing.
SheetFileStatus SheetImageBytes(const char* path, long* size);
// Reads a 1-bit BMP into `bitmap`, whose buffer of `capacity` bytes the
// caller owns: width rounded up to a multiple of 32 (the pixels beyond the
// file's width white), rows top first, polarity from the darker palette
// entry, `dpi` the run's resolution. `fileWidth` and `fileDpi` (may be
// null) receive the width the file gives and the resolution it states
// (dots per inch rounded, 0 for none). Shows nothing.
SheetFileStatus ReadSheetBmp(const char* path, int dpi, SheetBitmap* bitmap,
                             std::size_t capacity, int* fileWidth = nullptr, int* fileDpi = nullptr);
// Makes the file at `path` hold exactly `size` bytes, writing over what is
// there rather than emptying it first. False when it could not be opened or
// written. Shows nothing.
bool WriteFileOver(const char* path, const void* bytes, std::size_t size);
// Writes `bitmap` as a 1-bit BMP: 62 bytes of headers, the palette by the
// polarity, rows bottom-up padded with white bytes. Shows nothing.
SheetFileStatus SaveSheetBitmap(const char* path, const SheetBitmap& bitmap);
// SaveSheetBitmap for a path ending in "bmp": 1 written, 0 not (another
// extension, including "tif", is refused rather than skipped).
int WriteSheetImageFile(const char* path, const SheetBitmap& bitmap);

// A sheet image with a buffer of its own.
struct SheetImage {
  SheetBitmap bitmap;
  int fileWidth = 0;
  int fileDpi = 0;  // the resolution the file states, 0 when it states none
  std::vector<uint8_t> pixels;
};
// Pixel buffers of pages come from a store of spare ones and go back to it,
// so that each page of a run reuses the memory of the pages before it
// instead of allocating (and touching afresh) a megabyte or two. A taken
// buffer holds `size` zero bytes; it may throw std::bad_alloc.
std::vector<uint8_t> TakePixelBuffer(std::size_t size);
void GiveBackPixelBuffer(std::vector<uint8_t>&& pixels);
// Sizes, allocates and reads a sheet image file. Shows nothing.
SheetFileStatus LoadSheetImageFile(const char* path, int dpi, SheetImage* image);
// `source` turned by `hundredths` of a degree, anticlockwise as the page is
// seen, about its centre, as the imaging library turns a page file: the
// canvas grows to hold the turned page, each pixel takes the nearest source
// pixel, uncovered ones are white. The result is the page as the turned
// file reads back (width rounded up to a multiple of 32, `fileWidth` the
// canvas's). kHeader when the turned page would be too large for a sheet
// image, kTooSmall when there is no memory for it.
SheetFileStatus TurnSheetImage(const SheetImage& source, int hundredths, SheetImage* turned);

// A width limit at or beyond an image's width counts its full width.
constexpr int kInkFullWidth = 1 << 30;
// Black pixels of a sheet image inside a margin of 3 pixels on every side
// and left of column `widthLimit`.
int CountSheetInk(const SheetBitmap& bitmap, int widthLimit);
// CountSheetInk of a 1-bit BMP file, up to its own width; -1 when the file
// cannot be read as one.
int MeasureSheetImageInk(const char* path, int widthLimit);

// The largest speck the noise eraser removes at a noise size (1 to 7) and a
// resolution; 0 for no erasure.
int SpeckSizeForNoise(int noiseSize, int dpi);

// ---------------------------------------------------------------------------
// The sheet pixel matrix (pixel_matrix.cpp)

// Square, so that the largest paper a sheet is printed on (A3, 297 x 420 mm)
// fits at 400 dpi either way round, turned straight by a few degrees too:
// rows beyond the matrix would read as empty boxes.
constexpr int kMatrixColumns = 7000;
constexpr int kMatrixRows = 7000;
constexpr char kCellBlack = '1';
constexpr char kCellWhite = '0';
constexpr char kCellEmpty = 0;  // nothing unpacked here

// Cell (x, y); kCellEmpty outside the matrix.
char SheetCell(int x, int y);
// Row y's cells (kMatrixColumns of them), for the loops that measure boxes;
// y must lie inside the matrix.
const char* SheetCellRow(int y);
// Sets the cells of a rectangle (clipped to the matrix), for tests and for
// callers that fill the matrix themselves.
void FillSheetCells(int left, int top, int width, int height, char value);
// The largest speck the noise eraser took from the page in the matrix (0:
// none taken). The specks it left are the pieces of printed lines, kept
// for finding the print; a box's measure counts none of them as a mark.
void SetSheetSpeckSize(int pixels);
int SheetSpeckSize();
// Empties every cell written since the last clearing (a new page: where the
// fields of the last one found their outlines is forgotten).
void ClearSheetCells();
// The columns and rows written since the last clearing: no cell beyond
// them is black.
struct MatrixExtent {
  int columns = 0, rows = 0;
};
MatrixExtent WrittenSheetExtent();

// Whether any cell within 1 or 2 cells of a place either way is black, for
// every place of the matrix as it stands, built on the first question
// (reading/ink_near.cpp): the survey of a page's scale asks it of thousands
// of places at every scale it tries, a page without outlines never.
class InkNearTable {
 public:
  static constexpr int kFarthest = 2;
  InkNearTable() = default;
  InkNearTable(const InkNearTable&) = delete;
  InkNearTable& operator=(const InkNearTable&) = delete;
  ~InkNearTable();  // its memory kept for the next table
  // `within` 1 or 2 cells.
  bool BlackNear(int x, int y, int within) {
    if (!built_) Build();
    const int t = x + kFarthest, r = y + kFarthest;
    if (t < 0 || r < 0 || t >= width_ || r >= height_) return false;
    return near_[static_cast<std::size_t>(r) * width_ + t] >> (within - 1) & 1;
  }
  // How many of the places from `from` to `to`, `step` apart, along row
  // `at` (`down`: column `at`) have ink within `within` cells: the survey
  // samples each side of an outline so, a row or column of the table in
  // hand.
  int CountNear(bool down, int at, int from, int to, int step, int within);

 private:
  void Build();
  bool built_ = false;
  int width_ = 0, height_ = 0;  // from (-kFarthest, -kFarthest)
  std::vector<unsigned char> near_;  // bit `within` - 1: black within
};

// Unpack modes.
constexpr int kUnpackMarkBands = 1;
constexpr int kUnpackWholeImage = 2;

// What the mark search is set up with from the sheet's paper settings and the
// command line.
struct MarkSearchSettings {
  int compensationMode = 0;  // 0 none, 1 one mark, 2 two, 3 three
  int markSizeOption = 0;    // the number after "2H" (200 dpi only)
  int areaX1 = 0, areaY1 = 0;  // 補正Ｘ/Ｙエリア１ as stored (x 8 pixels)
  int areaX2 = 0, areaY2 = 0;  // 補正Ｘ/Ｙエリア２
  // Rows from the top-left mark's outer corner down to the bottom-left
  // one's on the page the sheet is compared with (BottomMarkDrop); 0
  // unknown.
  int bottomMarkDrop = 0;
};
extern MarkSearchSettings g_markSearchSettings;

// Search parameters for one resolution, set by UnpackSheetImage.
struct MarkSearchParameters {
  int markSize = 0;          // n, pixels
  int horizontalWindow = 0;  // columns searched inward from either side
  int verticalWindow = 0;    // rows searched inward from the top and bottom
  int margin = 0;            // rows left out at the top and bottom
};
extern MarkSearchParameters g_markSearchParameters;
MarkSearchParameters MarkSearchParametersFor(int dpi, const MarkSearchSettings& settings);

// Clears the matrix and unpacks `bitmap` into it: the mark bands only
// (kUnpackMarkBands) or every row between the margins (kUnpackWholeImage),
// up to column 6999 and row 4999. Sets g_markSearchParameters first.
void UnpackSheetImage(const SheetBitmap& bitmap, int mode);
// Unpacks rows `first` to `last` of `bitmap` (those of the image and the
// matrix), margins or not, beside what is unpacked already.
void UnpackSheetRows(const SheetBitmap& bitmap, int first, int last);

// ---------------------------------------------------------------------------
// A feeder's glass streak (glass_streaks.cpp)

// A thin line that dirt on the scanner's glass draws down the whole image
// of a page: on the matrix, x + slope * y at row y, `width` cells across.
struct GlassStreak {
  double x = 0;
  double slope = 0;  // the lean the page's turn straight gave it
  int width = 0;
  int runs = 0;      // of the rows looked at, those it runs thin through
};
// Finds the streaks on the page unpacked whole into the matrix (`page` the
// image unpacked) and clears them but where ink runs on across them, so
// that the boxes they run through read as without them. A streak is a thin
// line upright in the image as scanned (leaning on a page turned straight
// since) that runs from its top to its foot, a millimetre or two broken
// off at most; a printed line stops short of the page's margins.
std::vector<GlassStreak> ClearGlassStreaks(const SheetBitmap& page);

// ---------------------------------------------------------------------------
// Registration marks (mark_search.cpp)

constexpr int kNotFound = -1;

struct MarkPoint {
  int x = kNotFound;
  int y = kNotFound;
  bool found() const { return x != kNotFound && y != kNotFound; }
};

// What the last search found on its page.
struct CornerMarkPositions {
  MarkPoint topLeft, topRight, bottomLeft, bottomRight;
  int upsideDown = 0;     // 1: the page lies upside down
  double tilt = 0;        // degrees
  int secondMark = 0;     // 1: a mark below the top-left one (back side)
  int width = 0, height = 0;
};
extern CornerMarkPositions g_cornerMarks;

enum class RunDirection { kRight, kLeft, kDown, kUp };  // "x+", "x-", "y+", "y-"
// 1 when the n cells from (x, y) on in `direction` are all black (the start
// counts); a cell outside the matrix ends the run as not black.
int RunIsBlack(int x, int y, int n, RunDirection direction);

// One corner each, over the current matrix and search parameters.
MarkPoint FindTopLeftMark(int width, int height);
MarkPoint FindTopRightMark(int width, int height);
MarkPoint FindBottomLeftMark(int width, int height);
MarkPoint FindBottomRightMark(int width, int height);
// The bottom-left mark of a page whose image runs on below its paper, or
// ends within the band searched at its foot: searched where the top-left
// mark found and g_markSearchSettings.bottomMarkDrop put it, half the
// vertical window either way, margins or not, its rows unpacked first. A
// mark the image's foot cuts (no row of the image below it) is none.
MarkPoint FindBottomLeftMarkBelow(const SheetBitmap& bitmap, const MarkPoint& topLeft);
// 1 when a second mark starts n + 1 to 3n rows below the top of the
// top-left mark (the back side of a two-sided sheet).
int FindSecondMarkBelow(const MarkPoint& topLeft);

// The corner-mark search of a page: unpacks its bands and fills
// g_cornerMarks. Pass 1 is the first search of a page, pass 2 the search
// after it was turned. Returns 0.
int FindCorrectionMarks(const SheetBitmap& bitmap, int pass);

// Holds the marks of a page read as side 1 or 2 of a paired scan to the
// side's printing: the back side carries a second mark below the top-left
// one and the front none, and a page turned straight leans no more than the
// turn leaves. A top-left mark that does not agree (the back mark taken for
// it, a front page read as the back) is dropped, so that the page is
// refused as one whose top-left mark is lost. Other sides (0) are left
// alone.
void HoldMarksToSide(CornerMarkPositions* marks, int side, bool turned);

// ---------------------------------------------------------------------------
// Compensation (compensation.cpp)

// Reference positions registered for one side and resolution, and the
// scale of the sheet's grid.
struct ReferenceMarks {
  int x1 = kNotFound, y1 = kNotFound;  // top-left mark
  int x2 = kNotFound, y2 = kNotFound;  // top-right mark
  int x3 = kNotFound, y3 = kNotFound;  // bottom-left mark
  double dotsX = 0, dotsY = 0;         // pixels per grid unit
  int gridShiftX = 0, gridShiftY = 0;  // 横シフト, 縦シフト in grid units
  // Where the sheet prints its marks at the run's resolution (the outer
  // corners the search finds): the reference of a side with none
  // registered.
  MarkPoint printedTopLeft, printedTopRight, printedBottomLeft;
};

// The marks a page is compared with: the registered ones, or the printed
// places of the marks when the top-left one is not registered.
struct ComparedMarks {
  MarkPoint topLeft, topRight, bottomLeft;
};
ComparedMarks ComparedWith(const ReferenceMarks& references);
// Rows from the top-left mark down to the bottom-left one of the marks
// compared with; 0 when either is unknown.
int BottomMarkDrop(const ReferenceMarks& references);

// Sets the printed places of the marks from the squares a sheet of
// compensation `mode` prints (in millimetres, the top-left one first, then
// the top-right and the bottom-left ones as the mode has them): their outer
// corners in pixels at `dpi`. A mark the mode does not print stays not
// found.
void SetPrintedMarkPlaces(int mode, const std::vector<RegistrationSquare>& squares, int dpi,
                          ReferenceMarks* references);

// Shift and scale of the page being read. A page scanned larger or smaller
// grows from its top-left mark, not from the corner of the image: the
// ratios scale a place's distance from the registered mark (originX,
// originY), and the shift moves it to where that mark was found.
struct ImageCompensation {
  int shiftX = 0, shiftY = 0;
  double widthRatio = 1.0, heightRatio = 1.0;
  int originX = 0, originY = 0;  // the registered top-left mark, when a ratio is used

  // Where a place of the registered page (pixels) lies on the page read.
  double PlaceX(double x) const { return (x - originX) * widthRatio + originX + shiftX; }
  double PlaceY(double y) const { return (y - originY) * heightRatio + originY + shiftY; }
};

// Dots per grid unit of a stored ratio: 0 means dpi / 100 in whole pixels
// (2, 3 or 4), a hundredth of an inch, the unit the sheets print their grid
// in. Definitions stored with 0 read as they always did.
double DotsPerUnit(double stored, int dpi);
// Millimetres on the page as pixels at a resolution, rounded.
int MmToPixels(double mm, int dpi);

// The corner mark whose absence stops compensation: a mark the mode uses
// that the page is compared with (registered, or where the sheet prints it
// when the top-left one is not registered) and not found on the page. A
// blank page misses its top-left mark whether or not it is registered.
enum class MissingMark { kNone, kTopLeft, kTopRight, kBottomLeft };
MissingMark FindMissingMark(int mode, const CornerMarkPositions& found,
                            const ReferenceMarks& references);

// Shift and ratios of a page by mode (0 leaves `current` as it is), against
// the registered references, or the printed places of the marks when the
// top-left one is not registered. A ratio whose references do not span
// (equal coordinates) stays 1.0, and so does every ratio the mode's marks do
// not measure: across one mark, down one or two.
ImageCompensation ComputeCompensationValues(int mode, const CornerMarkPositions& found,
                                            const ReferenceMarks& references,
                                            const ImageCompensation& current);
// `compensation` with its ratios set, each scaling from the top-left mark
// the page is compared with (registered, or where the sheet prints it).
ImageCompensation ScaledCompensation(ImageCompensation compensation, const ReferenceMarks& references,
                                     double widthRatio, double heightRatio);

// ---------------------------------------------------------------------------
// Boxes and their ink (field_boxes.cpp)

// One field as the box reader needs it, from the sheet's field definition.
struct SheetFieldSpec {
  std::string name;
  char editLetter = 'L';      // 'C' check field, 'D', 'Z', 'R', ...
  char inputLetter = 'X';     // 'F', 'Z' or another
  std::string typeMask = "1000000000";
  int column = 0, row = 0;    // grid position of the first box
  int boxWidth = 0, boxHeight = 0;  // grid units, times the grid unit
  int boxCount = 0;
  int pitch = 0;              // grid units; negative: pixels, as it is
  int arrayRows = 0;          // 配列: rows of boxes
  int arrayDirection = 0;     // 2 row by row, 3 column by column
  int rowStep = 0;            // grid units
  int threshold = 0;          // per mille (square) or percent (oval); -1 not read
  int markType = 0;           // 0 square, other oval
  int checkKind = 1;          // 1, 2, 3 (two states with labels)
  int boxShape = 0;           // 23 and 24: the marks drawn in the box
  std::string condition;      // 変換条件
  std::string codePattern;    // 重ね文字: one code a box, or an edit pattern
  int patternWidth = 0;       // 1: two bytes a box in an edit pattern
  int decimals = 0;
};

// Pixel geometry of a field's boxes after compensation.
struct FieldBoxLayout {
  double x = 0, y = 0;
  double boxWidth = 0, boxHeight = 0;
  double pitch = 0;
  int arrayRows = 0, arrayDirection = 0;
  double rowStep = 0;
  int densityKind = 0;        // 3 square marks, 4 oval marks, 0-2 write-in
  int threshold = 0;          // compared with the density in per mille
  int checkFlag = 0;
  bool skipped = false;       // a check field without a threshold
  int recognitionMask = 0;    // character types handed to a recogniser
};

// How the sheet's grid maps to pixels.
struct SheetScale {
  double dotsX = 0, dotsY = 0;
  int gridShiftX = 0, gridShiftY = 0;
  int unit = 4;               // dots per grid unit of the sheet canvas
};
FieldBoxLayout ComputeFieldLayout(const SheetFieldSpec& field, const SheetScale& scale,
                                  const ImageCompensation& compensation);

// Inclusive pixel rectangle of one box.
struct BoxRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// The rectangles of a field's boxes as printed (their outlines), box by box.
std::vector<BoxRect> OuterFieldBoxes(const FieldBoxLayout& layout, int boxCount);
// The rectangles ReadFieldBoxes measures, box by box.
std::vector<BoxRect> LayoutFieldBoxes(const FieldBoxLayout& layout, int boxCount, int dpi);
// How far the printed outlines of boxes stand from `outer` on the matrix,
// searched within `reach` pixels either way; (0, 0) where no outline is
// clearly found, as for boxes printed in a drop-out colour. Solid, dotted
// or dashed lines alike, on a page of `dpi`.
struct OutlineOffset {
  int dx = 0, dy = 0;  // of the boxes' tops and left sides
  int stretchY = 0;    // of their bottoms beyond dy: a row scanned taller or shorter
  bool found = false;  // lines held both ways
};
OutlineOffset FindPrintedOutlines(const std::vector<BoxRect>& outer, int reach, int dpi);
// The rectangles ReadFieldBoxes measures for square check boxes: as
// LayoutFieldBoxes, moved onto the boxes' printed outlines where the page's
// registration leaves them off (a scan stretched down the page, which two
// marks do not measure): the first row within 0.5 mm of where the fields
// read before on the page found theirs or of its own place, or within 3 mm
// where it is not found so near, each row of a grid below it within 0.5 mm
// of the one above. Fields read from the top of the page down follow its
// drift furthest. `held` (may be null) tells whether the boxes stand on
// outlines found (the first row and most rows held them).
std::vector<BoxRect> PlaceOnPrintedOutlines(const FieldBoxLayout& layout, int boxCount, int dpi,
                                            bool* held = nullptr);
// The rectangles ReadFieldBoxes measures for ovals, which print no line
// to hold on to: as LayoutFieldBoxes, each box moved as far as the page
// drifts at its place by the outlines the fields above it found. `held`
// (may be null) tells whether any field of the page found them.
std::vector<BoxRect> FollowPageDrift(const FieldBoxLayout& layout, int boxCount, int dpi,
                                     bool* held = nullptr);
// Forgets where the fields of the page read before found their outlines;
// each unpacking of a page into the matrix and each clearing of it does.
void ForgetPageDrift();
// Keeps what the fields read before on the page found of its drift as it
// is while it lives: a field read again elsewhere leaves none of its own
// for the fields after it.
class PageDriftKept {
 public:
  PageDriftKept();
  ~PageDriftKept();
  PageDriftKept(const PageDriftKept&) = delete;
  PageDriftKept& operator=(const PageDriftKept&) = delete;

 private:
  std::size_t held_;
};
// Pixels by which a square check box is measured inside each side of
// `side` pixels at a resolution (the sides of a box in a row; all four in
// a grid): about 0.38 mm, never more than an eighth of the side, so an
// outline shared with a touching box stays out of its count.
int CheckSideInset(int dpi, int side);

// Black and counted cells of a box of the matrix (cells outside the matrix
// or not unpacked count neither way); `oval` counts only the cells inside
// the inscribed ellipse.
struct BoxInk {
  long black = 0;
  long counted = 0;
};
BoxInk MeasureBoxInk(const BoxRect& box, bool oval);
// The densities in per mille of a field's square check boxes measured on
// `boxes`, inset `across` cells from the sides of the boxes as laid out and
// `down` from their tops and bottoms (own_box_ink.cpp): each box's own ink
// in its measure, or where that leaves it below the layout's threshold, its
// own ink anywhere in the box (a cell short of a side on the line it shares
// with a box beside) over the same measure. Not a box's own are ink that
// crosses the line it shares with the box beside it and reaches further
// into that box, and outlines: where the field stands on its outlines
// (`outlined`) those beside the boxes as the sheet print puts them, else
// straight lines on their sides, and wherever they stand about the boxes
// (a field placed on outlines that stand closer to its boxes than the
// sheet print's may have them inside) lines printed alike about most of
// the field's boxes, solid, dotted or dashed. Given `doubts`, tells for
// each box whether it may hold no more than what an eraser left of a fill,
// and why.
enum class RubbedOut : uint8_t {
  kNo,
  kCrumbs,       // marked by crumbs alone (MayBeAFillRubbedOut)
  kOutlineKept,  // its outline alone kept by ink over it (OutlinesKeptByInkOverThem)
};
std::vector<int> SquareBoxDensities(const FieldBoxLayout& layout, const std::vector<BoxRect>& boxes,
                                    int across, int down, int dpi, bool outlined,
                                    std::vector<RubbedOut>* doubts = nullptr);
// black / counted, 0 when nothing was counted.
double BoxDensity(int left, int top, int right, int bottom, int oval);
// The density in per mille, rounded half up exactly: to 3 decimals for
// square marks (kind 3), to 2 for oval marks (kind 4).
int DensityPerMille(const BoxInk& ink, int densityKind);

struct FieldBoxReading {
  std::string value;      // one mark character a box ("1" or " "), or
                          // "　" a box for write-in fields
  std::string densities;  // "%d" a box, "," between
  std::vector<BoxRect> boxes;
  bool onOutlines = false;  // placed on printed outlines found (ovals: on the
                            // drift that fields with outlines found)
  int rubbedOutBox = -1;    // the first box neither marked nor empty for
                            // what may be an erased fill (a square box), or -1
  RubbedOut rubbedOutBy = RubbedOut::kNo;  // and what it holds
};
// Measures every box of a field on the current matrix.
FieldBoxReading ReadFieldBoxes(const FieldBoxLayout& layout, int boxCount, int dpi);

// ---------------------------------------------------------------------------
// The page's image: what of the sheet it holds (scan_area.cpp)

// A page's image as scanned and how far it was turned straight before its
// fields were read: turned, it lies on a larger canvas (RotatedSize of its
// rows' width, padded to 32 pixels, and its height), about its middle.
struct ScanArea {
  int width = 0, height = 0;  // the image's own width and height; 0 unknown
  double turnedDegrees = 0;   // anticlockwise as the page is seen
};

// Whether (x, y) of the page read lies on the image as scanned; true
// where the image is unknown.
bool InScanArea(const ScanArea& area, double x, double y);

// Whether every box lies on the page's image, `slack` pixels in from each
// side: on the image as scanned and on cells of the matrix unpacked (a box
// in the rows the reader leaves out at the top and foot of a page, or
// beyond the matrix, is not).
bool BoxesOnImage(const std::vector<BoxRect>& boxes, const ScanArea& area, int slack);

// Pixels a box may reach beyond the image and still be read: about
// 0.25 mm.
int ImageEdgeSlack(int dpi);

// Whether the mark `missing` that the page does not show stands where its
// image ends: where the marks compared with put it from a top mark found
// (down the page at the scale across the top marks measure), a mark's size
// out from its outer corner, across or up or down the page, lies beyond
// the image.
bool MarkBeyondImage(MissingMark missing, const CornerMarkPositions& found,
                     const ReferenceMarks& references, const ScanArea& area, int markSize);

// ---------------------------------------------------------------------------
// The page's scale where its marks do not measure it (page_scale.cpp)

// What a page's scale along one axis was taken from.
enum class ScaleWitness {
  kNone,       // nothing: the sheet's own 1.0
  kMarks,      // the distance between its registration marks
  kOutlines,   // the printed outlines of its fields' boxes
  kImageSize,  // its image's size against the paper's at the run's resolution
  kMarkSize,   // the size of a registration mark measured over its ink
  kCopy,       // the scale its marks find across, which a copy has down it too
};

// The scale of a page along one axis: the one its fields are placed at,
// and one it may have that they were not placed at, with what shows each.
// Where the page shows only scales it may have (its image, its mark, or
// its scale across, which a copy has down it too), the fields are placed
// halfway between the lowest of them and the printed 1.0 and the highest,
// and the one further from 1.0 is possible.
struct AxisScale {
  double placed = 1.0;
  ScaleWitness placedBy = ScaleWitness::kNone;
  double possible = 1.0;  // == placed when nothing shows another
  ScaleWitness possibleBy = ScaleWitness::kNone;
};

// How far a box may stand off the place it is read at: touching boxes
// filled in heavy ink still read as filled 0.8 mm off their places on
// generated pages, but an empty one read 0.66 mm into the box below, filled
// in heavy ink, took it for a mark at the designer's threshold of 10.
constexpr double kLeewayMm = 0.5;

struct PageScale {
  AxisScale x, y;
  // True when the outlines of the page's fields show its scale on every
  // axis its marks leave open: a field that holds its own outlines stands
  // on its boxes.
  bool outlinesShown = false;
  // Pixels by which a box may stand off the place it is read at: 0.5 mm,
  // at which an empty box beside a heavy fill still reads empty.
  int leeway = 0;
};

// What the page shows beside its marks.
struct PageEvidence {
  int mode = 0;                      // compensation mode
  int dpi = 0;
  ScanArea image;                    // the page's image as scanned, and its turn
  int paperWidthMm = 0, paperHeightMm = 0;  // 0 unknown
  int markSizeMm = 0;                // side of the printed marks; 0 unknown
  int marksApart = 0;                // pixels between the marks found across; 0 unknown
  // The outlines of the square check boxes where the page's compensation
  // (the shift, and the ratios its marks measure) puts them: where the
  // sheet print draws them, and on the boxes' own rectangles (where another
  // program's print, or a print shop's, draws them).
  std::vector<BoxRect> outlines, boxOutlines;
};

// Pixels between the top-left and top-right marks found; 0 when either is
// not.
int MarksApart(const CornerMarkPositions& marks);

// The scale of a page whose compensation from its marks is `compensation`,
// from what the page shows on the axes its marks leave open (down the page
// with two marks, both ways with one): the outlines of its fields, where
// the sheet print draws them or else on the boxes, place them. Else, with two marks, an image scaled across as the marks measure
// the page (as scanned, or as it holds the page turned by its skew) places
// them at its length; an image as wide as its paper shows nothing of the
// page's scale down it, and the page may have its printed scale, the
// image's length, or (a copy) its scale across. With one mark the image's
// scale along each axis it is off its paper (the page stretched that way,
// or a scan area of another size), else the size of its top-left mark when
// that is plainly off its printed size, is a scale the page may have.
// Reads the sheet matrix (the page unpacked whole).
PageScale JudgePageScale(const PageEvidence& evidence, const ImageCompensation& compensation,
                         const MarkPoint& topLeft);

// What a field was laid out from: its definition, the sheet's scale, and
// the page's compensation at its placed scale from `references`.
struct FieldPlacing {
  const SheetFieldSpec& field;
  const SheetScale& sheet;
  const ImageCompensation& compensation;
  const ReferenceMarks& references;
};
// Whether a check field read as `reading` may stand off its boxes: it does
// not follow its outlines (with one mark, only outlines that showed the
// page's scale are followed), and the page's possible scale puts its boxes
// further off where they were placed than a quarter of a box or the page's
// leeway, counted from the top-left mark `anchor`; or any scale the page
// may have (the ends of its spread along each axis, and the printed 1.0
// between them) moves them a pixel or more and reads the field otherwise.
bool FieldStandsOffThePage(const PageScale& scale, int mode, const FieldPlacing& placing,
                           const FieldBoxLayout& layout, const FieldBoxReading& reading,
                           const MarkPoint& anchor, int dpi);

// The scale along an axis at which printed outlines of boxes lie on lines
// of the sheet matrix, searched between 1 - kFarScale and 1 + kFarScale.
constexpr double kFarScale = 0.05;
struct OutlineScale {
  bool found = false;
  double x = 1.0, y = 1.0;
  double share = 0;  // of the outlines' places on lines at the scale found
};
// `outlines` (rectangles at scale 1) scaled from `anchor`: down the page
// (`across` false; x stays 1) or both ways (`across` true). Found only where
// one scale clearly puts the outlines on lines better than any other.
OutlineScale SurveyOutlineScale(const std::vector<BoxRect>& outlines, const MarkPoint& anchor,
                                bool across, InkNearTable& ink);
// The rectangles the outlines of a square check field's boxes are printed
// on, as the sheet print draws them.
std::vector<BoxRect> PrintedOutlineRects(const FieldBoxLayout& layout, int boxCount, int dpi);

// ---------------------------------------------------------------------------
// Marks into codes and the value edits (mark_codes.cpp)

// The value of a check field and its mark pattern ("*" then "1" or "_" a
// box) from its mark string.
struct CheckConversion {
  std::string value;
  std::string pattern;
  // A grid of lines that print the same codes (a digit of a number each)
  // with two marks on one line: its codes read as a number no one marked.
  bool lineMarkedTwice = false;
};
CheckConversion ConvertCheckMarks(const SheetFieldSpec& field, const std::string& marks);

// The edits every read value gets, in order: the sheet's replacement list
// (may be empty), the rules of its character-type mask, trailing blanks and
// the edit letter.
std::string PostProcessValue(const SheetFieldSpec& field, const std::string& typeMask,
                             const std::string& value, const std::string& replacements);
// The edit pattern (code pattern) of a field that is not a check field.
std::string ApplyEditPattern(const SheetFieldSpec& field, int densityKind,
                             const std::string& value);

// The code of the single marked box of a comma-separated code list; "^"
// codes are skipped; "*" when more than one box is marked.
std::string MarksToCode(const std::string& pattern, const std::string& codes);
// The marks of a value that holds several: its comma-separated entries
// when it has a comma, else its characters, one mark each ("" gives none).
std::vector<std::string> SplitMarks(const std::string& value);
// Inserts "." before the last `decimals` digits of `value`. 0, or -1 with
// the value kept when it holds "." already.
int InsertDecimalPoint(std::string* out, const std::string& value, int decimals);
