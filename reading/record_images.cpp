// Images of a read record: the field images shown beside fields on the card
// form, the area images of the sheet's cut-out frames (their paths stored in
// the record), and pages turned to the paper's orientation as they load.
// Turned pages are saved under a name of their own first and replace the
// page only once saved.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/files.h"
#include "foundation/image_cache.h"
#include "foundation/imaging.h"
#include "foundation/msgbox.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "screen/screen.h"

namespace {

constexpr char kCaption[] = "";
// Rows of this table describe the frames drawn on a sheet, and ReadAreaFrames keeps its cut-out
// frames.
constexpr char kSheetLineTable[] = "MUPA_LIN";
// A LINSIZE value that marks a frame as an area to cut out.
constexpr int kCutFrameSize = 99;
// An area whose measured ink is between 0 and this value counts as blank.
constexpr int kBlankAreaInk = 120;

// Rounds half up: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The blank areas of the sheet being read, by number: those of the front of
// a paired scan wait for the back, which writes the record.
std::vector<int> g_blankAreas;

}  // namespace

// The cut-out frames of a side (MUPA_LIN rows of size 99 with a positive
// start): 0, or -1 when the rows cannot be read (reported).
int ReadAreaFrames(const char* side, std::vector<AreaFrame>* frames) {
  const SheetDefinitionRef& sheet = g_sheetDefinition;
  // The side code goes through SqlLiteral. A slot that cannot be opened returns -1 with `frames`
  // untouched.
  const int slot = db_open(sheet.folder.c_str(), sheet.database.c_str(), kSheetLineTable, sheet.kind,
                           kSheetSpecSet, kSheetLineTable, "select * from MUPA_LIN where ＯＣＲコード=%s",
                           SqlLiteral(side).c_str());
  if (slot < 0) return -1;
  for (int rc = db_toppos(slot, "ＯＣＲコード,LINCODE"); rc == 0; rc = db_nread(slot)) {
    const AreaFrame frame{GetColumnInt(slot, "LINX1"), GetColumnInt(slot, "LINY1"),
                          GetColumnInt(slot, "LINX2"), GetColumnInt(slot, "LINY2")};
    // Only x1 and y1 must be positive, and x2 and y2 are taken as they are. Frames are appended,
    // so the caller's vector should start empty.
    if (GetColumnInt(slot, "LINSIZE") == kCutFrameSize && frame.x1 > 0 && frame.y1 > 0) {
      frames->push_back(frame);
    }
  }
  db_close(slot);
  return 0;
}

namespace {

int FirstAreaNumber() {
  // Area numbers of sheet code "0002" continue after the frames of sheet "0001", so the two sheets
  // never share an image name or IMG column. With 3 frames on "0001", the first area of "0002" is
  // 4.
  return g_sheetDefinition.sheetCode == "0002" ? CountFirstSideAreas() : 0;
}

std::string AreaFolder() {
  return CutOutFolder(g_readingPlaces.cutImageFolder, g_currentSheet.outputFolder,
                      g_readingPlaces.imageFolder);
}

std::string RecordKey() {
  const ReadingRun& run = g_readingRun;
  // Test scans, align-only runs and design scanner runs name their images "TEST" instead of the
  // record's key.
  const bool testRead = run.testScan || run.subMode == kAlignOnlyRun ||
                        (g_currentSheet.projectMode == kDesignMode && run.subMode == kScanRun);
  return testRead ? std::string("TEST") : run.keyValue;
}

// For example, key "A01" and area 4 give IMG_A01_04.BMP in the cut-out folder.
std::string AreaPath(int number) {
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s\\%s_%s_%02d.BMP", AreaFolder().c_str(), "IMG",
                RecordKey().c_str(), number);
  return path;
}

// For example, area 4 gives column "IMG04", and numbers from 100 up take three digits.
std::string AreaColumn(int number) {
  char column[16];
  std::snprintf(column, sizeof column, "IMG%02d", number);
  return column;
}

// These are extra pixels added above and below a field image other than a check field: 4 at 300
// dpi, 6 at 400 dpi, and 3 otherwise.
int EdgeMargin(int dpi) { return dpi == 300 ? 4 : dpi == 400 ? 6 : 3; }

// Scales enlargePixels by dpi with integer division. For example, 5 pixels give 7 at 300 dpi, 10
// at 400 dpi, and 5 otherwise.
int EnlargeAmount(int dpi) {
  const int p = g_readingPlaces.enlargePixels;
  return dpi == 300 ? p * 3 / 2 : dpi == 400 ? p * 2 : p;
}

// The rectangle of a field's image in page pixels.
RECT FieldImageRect(const ScreenItem& it, const ReferenceMarks& r, const ImageCompensation& c,
                    int dpi) {
  const double dx = DotsPerUnit(r.dotsX, dpi);
  const double dy = DotsPerUnit(r.dotsY, dpi);
  const int unit = SheetDotsPerGridUnit();
  const int pitch = it.bSize < 0 ? 0 : it.bSize;
  // Grid positions become pixels: the column is taken one further and the reference's grid shift
  // is subtracted before scaling.
  double x = (it.column + 1 - r.gridShiftX) * dx;
  double y = (it.row - r.gridShiftY) * dy;
  int width = 0, height = 0, margin = 0;
  if (it.edit == 'C') {
    // A check field's boxes are spread over groupSize rows. For example, 7 boxes in 2 rows give 4
    // boxes per row, and the height covers 2 rows and 1 row gap.
    const int rows = it.groupSize >= 2 ? it.groupSize : 1;
    const int perRow = (it.width + rows - 1) / rows;
    height = rows * Round(it.boxHeight * unit * dy) + (rows - 1) * Round(it.rowGap * unit * dy);
    width = Round((it.boxWidth + pitch) * perRow * unit * dx);
  } else {
    // A 'Z' field is one box wide; other fields count every box plus the pitch between boxes.
    width = it.kind == 'Z' ? Round(it.boxWidth * unit * dx)
                           : Round((it.boxWidth * it.width + (it.width - 1) * pitch) * unit * dx);
    height = Round(it.boxHeight * unit * dy);
    margin = EdgeMargin(dpi);
  }
  x = c.PlaceX(x);
  y = c.PlaceY(y);
  // When a side's scale is not 1, the position is rounded first and the size scaled by the ratio.
  if (c.widthRatio != 1.0) {
    x = Round(x);
    width = Round(width * c.widthRatio);
  }
  if (c.heightRatio != 1.0) {
    y = Round(y);
    height = Round(height * c.heightRatio);
  }
  RECT rect{Round(x), Round(y) - margin, 0, 0};
  height += 2 * margin;
  // Only write-in fields are enlarged when enlargePixels is positive: bSize -1, or kind 'F' or
  // 'Z'. They grow by the same amount on all four sides.
  const bool writeIn = it.bSize == -1 || it.kind == 'F' || it.kind == 'Z';
  if (g_readingPlaces.enlargePixels > 0 && writeIn) {
    const int p = EnlargeAmount(dpi);
    rect.left -= p;
    rect.top -= p;
    width += 2 * p;
    height += 2 * p;
  }
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  return rect;
}

// Saves an image turned by `angle` degrees under `path`, replacing the file
// only once the turned image is saved. 0 / -1 (reported).
int RotateImage90(HANDLE image, const char* path, int angle) {
  // RotateImage takes the angle in hundredths of a degree.
  HANDLE turned = RotateImage(image, angle * 100);
  const std::string temporary = std::string(path) + ".~turn";
  // The turned image is saved only if the turn succeeded, and moved over `path` only if the save
  // did. The page therefore stays as it was until the move succeeds.
  const bool saved = turned && IkBmpFileSave(temporary.c_str(), turned) &&
                     MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING);
  if (!saved) {
    // On failure the temporary file and the turned image are freed, and `image` stays the caller's
    // to free.
    DeleteFileA(temporary.c_str());
    if (turned) IkFreeMemory(turned);
    ShowWorkbenchMessage(kCaption, "イメージファイルを90度回転できません。");
    return -1;
  }
  if (!IkFreeMemory(turned)) {
    ShowWorkbenchMessage(kCaption, "イメージファイル・メモリーを解放できません。");
    return -1;
  }
  return 0;
}

}  // namespace

// A portrait sheet's page that is wider than tall, or a landscape sheet's page that is taller than
// wide, is turned and saved back over `path`. The turn is 270 degrees for side 2 of a paired scan
// and 90 otherwise. A square page is never turned. The loaded image is freed in every case, and
// only then is a turn failure returned.
int LoadImageFile(const char* path) {
  HANDLE image = LoadImageUncached(path);
  if (!image) {
    ShowWorkbenchMessage(kCaption, "イメージファイルをロードできません。");
    return -1;
  }
  int width = 0, height = 0;
  GetImageSize(image, &width, &height);
  const bool landscape = g_sheetSettings.orientation == "横";
  int rc = 0;
  if ((!landscape && width > height) || (landscape && height > width)) {
    const bool backSide = g_readingRun.scanType == kScanPaired && g_readingRun.currentSide == 2;
    rc = RotateImage90(image, path, backSide ? 270 : 90);
  }
  if (!IkFreeMemory(image)) {
    ShowWorkbenchMessage(kCaption, "イメージファイル・メモリーを解放できません。");
    return -1;
  }
  return rc;
}

// Cuts the image of each canvas field whose validChars has '1' at index 10. The numbered key field
// is skipped. Images go to the image folder when comparisonFolder is 0, and to the sheet
// definition's folder otherwise.
int SaveRecordImage(HANDLE image, int mode) {
  if (mode != 1) return 0;
  const ReadingRun& run = g_readingRun;
  const std::string folder = g_sheetSettings.comparisonFolder == 0 ? g_readingPlaces.imageFolder
                                                                   : g_sheetDefinition.folder;
  int rc = 0;
  for (int item : CanvasFieldItems()) {
    const ScreenItem& it = Item(item);
    if (KeyIsNumbered() && it.name == g_sheetKeys.lastKeyName) continue;
    if (it.validChars.size() < 11 || it.validChars[10] != '1') continue;
    const RECT r = FieldImageRect(it, CurrentReferences(), CurrentCompensation(), run.dpi);
    char path[MAX_PATH];
    // For example, key "A01" and field "NAME" give A01_NAME.BMP.
    std::snprintf(path, sizeof path, "%s\\%s_%s.BMP", folder.c_str(), RecordKey().c_str(),
                  it.name.c_str());
    // A field that cannot be cut makes the result -1, but the remaining fields are still cut.
    if (DrawImageRect(image, r.left, r.top, r.right - r.left, r.bottom - r.top, path) != 0) {
      rc = -1;
    }
  }
  return rc;
}

int CountFirstSideAreas() {
  std::vector<AreaFrame> frames;
  // Returns 0 also when the frame rows cannot be read.
  return ReadAreaFrames("0001", &frames) == 0 ? static_cast<int>(frames.size()) : 0;
}

int IsAreaImageBlank(const char* path) {
  const int ink = MeasureSheetImageInk(path, kInkFullWidth);
  // Returns -1 for a blank area. A negative measure counts as inked, so the area is kept.
  return ink >= 0 && ink <= kBlankAreaInk ? -1 : 0;
}

// Runs only with ruledLines set to 1. It writes each area's path into the IMG column of the row
// being built, before the record is stored. A missing column stops the record with a message;
// CutFieldImages empties the columns of areas later found blank.
int StoreAreaImageNames() {
  if (g_sheetSettings.ruledLines != 1) return 0;
  std::vector<AreaFrame> frames;
  if (ReadAreaFrames(g_sheetDefinition.sheetCode.c_str(), &frames) != 0) return -1;
  const int slot = g_resultLogs.outputSlot;
  int number = FirstAreaNumber();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ++number;
    const std::string column = AreaColumn(number);
    if (GetColumnTypeQuiet(slot, column.c_str()) < 0) {
      ShowInfoMessage(kCaption, "出力テーブル作成後に「イメージ切り取り」が定義されています。\n"
                                "カード形式入力画面表示で、「ｼｰﾄﾌｫｰﾏｯﾄをもとに再構築」にチェック"
                                "して、〔実行〕を押してください。");
      return -1;
    }
    SetColumnText(slot, column.c_str(), AreaPath(number).c_str());
  }
  return 0;
}

int CutFieldImages(HANDLE image) {
  const ReadingRun& run = g_readingRun;
  std::vector<AreaFrame> frames;
  if (ReadAreaFrames(g_sheetDefinition.sheetCode.c_str(), &frames) != 0) return -1;
  const ReferenceMarks& r = CurrentReferences();
  const ImageCompensation& c = CurrentCompensation();
  const double dx = DotsPerUnit(r.dotsX, run.dpi);
  const double dy = DotsPerUnit(r.dotsY, run.dpi);
  const bool blankCheck = g_sheetSettings.int9 == 1;
  const bool paired = run.scanType == kScanPaired;
  // The blank list is cleared except on side 2 of a paired scan, so the blank areas found on side
  // 1 are emptied together with side 2's in one record.
  if (!paired || run.currentSide != 2) g_blankAreas.clear();
  int number = FirstAreaNumber();
  for (const AreaFrame& f : frames) {
    ++number;
    // Frames are turned into page pixels in the same way as field positions in FieldImageRect,
    // with the compensation applied to each corner.
    const int left = Round(c.PlaceX((f.x1 - r.gridShiftX) * dx));
    const int right = Round(c.PlaceX((f.x2 - r.gridShiftX) * dx));
    const int top = Round(c.PlaceY((f.y1 - r.gridShiftY) * dy));
    const int bottom = Round(c.PlaceY((f.y2 - r.gridShiftY) * dy));
    const std::string path = AreaPath(number);
    DrawImageRect(image, left, top, right - left, bottom - top, path.c_str());
    // The cached copy of an earlier image under the same name is forgotten, so the ink measure and
    // later loads see the area just cut.
    ForgetCachedImage(path.c_str());
    if (blankCheck && IsAreaImageBlank(path.c_str()) != 0) {
      DeleteFileChecked(path.c_str());
      g_blankAreas.push_back(number);
    }
  }
  // Only a record this sheet wrote has its area columns emptied: a test
  // read wrote none, and the row of its key belongs to another sheet.
  if (!blankCheck || g_blankAreas.empty() || !run.written || (paired && run.currentSide == 1)) {
    return 0;
  }
  const int slot = g_resultLogs.outputSlot;
  // FindWrittenRecord puts the slot on the stored row, and db_update writes the emptied columns
  // back.
  if (FindWrittenRecord() != 0) return -1;
  for (int area : g_blankAreas) SetColumnText(slot, AreaColumn(area).c_str(), "");
  return db_update(slot) == 0 ? 0 : -1;
}
