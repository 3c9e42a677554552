// Field reading on the canvas items of the sheet: every field's boxes laid
// over the aligned page, measured, and turned into the field's value, its
// densities and its mark pattern.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designer/registration_marks.h"
#include "designer/sheet_settings.h"
#include "foundation/msgbox.h"
#include "reading/page_turn.h"
#include "reading/print_check.h"
#include "reading/reading.h"
#include "screen/screen.h"

namespace {

constexpr char kDigitsMask[] = "1000000000";
constexpr char kCheckMask[] = "1100000000";

bool IsKeyField(int item) { return Item(item).name == g_sheetKeys.lastKeyName; }

SheetScale CurrentScale() {
  const ReferenceMarks& r = CurrentReferences();
  SheetScale scale;
  scale.dotsX = DotsPerUnit(r.dotsX, g_readingRun.dpi);
  scale.dotsY = DotsPerUnit(r.dotsY, g_readingRun.dpi);
  scale.gridShiftX = r.gridShiftX;
  scale.gridShiftY = r.gridShiftY;
  scale.unit = SheetDotsPerGridUnit();
  return scale;
}

// The scale of the page being read along the axes its marks leave open,
// and what shows it.
PageScale g_pageScale;

// The outlines of the square check boxes of `items`, where the page's
// compensation puts them: where the sheet print draws them (`printed`) and
// on the boxes' own rectangles (`onBoxes`).
void CheckBoxOutlines(const std::vector<int>& items, const SheetScale& scale,
                      std::vector<BoxRect>* printed, std::vector<BoxRect>* onBoxes) {
  for (int item : items) {
    if (KeyIsNumbered() && IsKeyField(item)) continue;
    const SheetFieldSpec spec = SheetFieldSpecOf(item);
    const FieldBoxLayout layout = ComputeFieldLayout(spec, scale, CurrentCompensation());
    if (layout.skipped || layout.checkFlag != 1 || layout.densityKind != 3) continue;
    const std::vector<BoxRect> rects = PrintedOutlineRects(layout, spec.boxCount, g_readingRun.dpi);
    printed->insert(printed->end(), rects.begin(), rects.end());
    const std::vector<BoxRect> boxes = OuterFieldBoxes(layout, spec.boxCount);
    onBoxes->insert(onBoxes->end(), boxes.begin(), boxes.end());
  }
}

// Takes the page's scale along the axes its marks leave open from what the
// page shows, and places the fields at it.
void JudgeScaleOfPage(const std::vector<int>& items, const SheetScale& scale) {
  const SheetSettings& s = g_sheetSettings;
  PageEvidence evidence;
  evidence.mode = s.compensationMode;
  evidence.dpi = g_readingRun.dpi;
  evidence.image = CurrentScanArea();
  evidence.marksApart = MarksApart(g_cornerMarks);
  evidence.paperWidthMm = s.widthMm;
  evidence.paperHeightMm = s.heightMm;
  const std::vector<RegistrationSquare> marks = RegistrationSquares(
      s.compensationMode, s.widthMm, s.heightMm, s.markMarginX, s.markMarginY, false);
  evidence.markSizeMm = marks.empty() ? 0 : marks.front().size;
  if (s.compensationMode == 1 || s.compensationMode == 2) {
    CheckBoxOutlines(items, scale, &evidence.outlines, &evidence.boxOutlines);
  }
  g_pageScale = JudgePageScale(evidence, CurrentCompensation(), g_cornerMarks.topLeft);
  if (s.compensationMode == 1 || s.compensationMode == 2) {
    CurrentCompensation() = ScaledCompensation(CurrentCompensation(), CurrentReferences(),
                                               g_pageScale.x.placed, g_pageScale.y.placed);
  }
}

// What showed the page's scale that a field could not follow, for the
// message ("補正マークの間隔から") and the error log ("補正マークの示す"), and
// the scale as the message gives it.
struct ScaleShown {
  const char* from;
  const char* by;
  std::string size;
};
ScaleShown ShownScale() {
  const AxisScale& x = g_pageScale.x;
  const AxisScale& y = g_pageScale.y;
  const AxisScale& off = y.possible != y.placed ? y : x;
  char size[96];
  if (off.possibleBy == ScaleWitness::kCopy) {
    std::snprintf(size, sizeof size, "“%.1f％”", off.possible * 100);
    return {"補正マークの間隔から", "補正マークの示す大きさ", size};
  }
  std::snprintf(size, sizeof size, "横“%.1f％”、縦“%.1f％”", x.possible * 100, y.possible * 100);
  if (off.possibleBy == ScaleWitness::kMarkSize) {
    return {"補正マークの大きさから", "補正マークの大きさの示す", size};
  }
  return {"イメージの大きさから", "イメージの大きさの示す", size};
}

// Refuses the sheet whose field `item` would be read where the page may
// not have its boxes (the message, its line in the error log, nothing of
// the page kept in the fields): -1. The message tells what shows the
// scale, what to check at the scanner, and how a sheet shows its scale
// down the page: three marks, or its boxes' outlines printed in black.
int RefuseUnfollowedScale(int item) {
  const ScaleShown shown = ShownScale();
  const char* name = Item(item).name.c_str();
  const char* oneMark = g_sheetSettings.compensationMode == 1
                            ? "補正マークが１つのシートは、100％の大きさで読み取ってください。\n"
                            : "";
  char cause[256];
  std::snprintf(cause, sizeof cause, "「%s」の枠が見つからず、%s%sに欄を合わせられません。\n", name,
                shown.by, shown.size.c_str());
  // Refused first: the canvas shows nothing of the page behind the message.
  RefuseSheet(cause);
  ShowWorkbenchMessage("",
                       "%s、シートが%sの大きさで読み取られていますが、"
                       "「%s」の枠が見つからないため、欄の位置を合わせられません。\n"
                       "読み取りを中断します。\n%sスキャナの解像度がUSER.INIのDPIと同じか、"
                       "読み取る大きさが用紙と同じか、拡大・縮小されていないか確認してください。\n"
                       "拡大・縮小したシートも読み取るには、ＯＣＲシート定義の【補正マーク】を"
                       "「３点 (左上･右上･左下)」にするか、【印字カラー】を「黒」にして"
                       "枠を印刷してください。\n(%s)",
                       shown.from, shown.size.c_str(), name, oneMark, PageName().c_str());
  return -1;
}

// Refuses the sheet whose field `item` has a box beyond the page's image
// (a scan area smaller than the sheet's paper, or the sheet fed askew in
// it), rather than read the box as empty: -1, as RefuseUnfollowedScale.
int RefuseFieldBeyondImage(int item) {
  const ScanArea image = CurrentScanArea();
  const char* name = Item(item).name.c_str();
  char cause[256];
  std::snprintf(cause, sizeof cause, "「%s」の枠がイメージ（%d×%dドット）の外か端にかかっています。\n",
                name, image.width, image.height);
  RefuseSheet(cause);
  ShowWorkbenchMessage("",
                       "「%s」の枠がイメージ（%d×%dドット）の外か端にかかっていますので、"
                       "読み取りを中断します。\n%s\n(%s)",
                       name, image.width, image.height, ScanAreaAdvice().c_str(),
                       PageName().c_str());
  return -1;
}

// Refuses the sheet whose field `item` found its printed outlines off the
// place the scale they showed puts them (a scale that laid the outlines on
// the boxes beside their own), rather than store what the field read
// there: -1, as RefuseUnfollowedScale.
int RefuseFieldOffItsPrint(int item) {
  const char* name = Item(item).name.c_str();
  const double x = g_pageScale.x.placed * 100, y = g_pageScale.y.placed * 100;
  char cause[256];
  std::snprintf(cause, sizeof cause,
                "「%s」の枠が、枠から求めた大きさ（横“%.1f％”、縦“%.1f％”）で置かれる位置にありません。\n",
                name, x, y);
  RefuseSheet(cause);
  ShowWorkbenchMessage("",
                       "シートの枠から大きさを横“%.1f％”、縦“%.1f％”と求めましたが、"
                       "「%s」の枠がその大きさで置かれる位置にないため、欄を正しく読み取れません。\n"
                       "読み取りを中断します。\nシートが拡大・縮小されていないか、"
                       "スキャナの解像度がUSER.INIのDPIと同じか確認してください。\n"
                       "拡大・縮小したシートは、100％に戻してから読み取ってください。\n(%s)",
                       x, y, name, PageName().c_str());
  return -1;
}

// Refuses the sheet whose field `item` holds in its box `box` (from 0) ink
// that may be no more than what an eraser left of a fill (`by`: crumbs, or
// its outline kept by ink over it), rather than store a mark nobody may
// have meant, or lose one: -1, as RefuseUnfollowedScale.
int RefuseRubbedOutFill(int item, int box, RubbedOut by) {
  const char* name = Item(item).name.c_str();
  char cause[256];
  std::snprintf(cause, sizeof cause,
                "「%s」の%d番目の枠のマークが、消した跡か記入か判別できません。\n", name, box + 1);
  RefuseSheet(cause);
  const char* what = by == RubbedOut::kCrumbs ? "しきい値をわずかに超えるだけの細かなインクの跡"
                                              : "枠線に重なるインクの跡だけ";
  ShowWorkbenchMessage("",
                       "「%s」の%d番目の枠に、%sがあり、"
                       "消したマークの跡か記入したマークか判別できないため、読み取りを中断します。\n"
                       "シートを確認し、マークをはっきり塗りつぶすか、きれいに消してから"
                       "読み取ってください。\n(%s)",
                       name, box + 1, what, PageName().c_str());
  return -1;
}

// Refuses the sheet of one mark whose rows' printed lines show it turned
// by `degrees`, so far that field `item`'s boxes stand off the place its
// mark gives them, rather than store what they read there: -1, as
// RefuseUnfollowedScale.
int RefuseTurnedPage(int item, double degrees) {
  const char* name = Item(item).name.c_str();
  char cause[256];
  std::snprintf(cause, sizeof cause,
                "シートが“%.2f度”傾いており、「%s」の枠が読み取る位置にありません。\n", degrees,
                name);
  RefuseSheet(cause);
  ShowWorkbenchMessage(
      "",
      "シートの枠の線から、シートが“%.2f度”傾いて読み取られたと求めました。"
      "マークが１つのシートは傾きを補正しないため、「%s」の枠を正しく読み取れません。\n"
      "読み取りを中断します。\nシートをまっすぐに置いて読み取り直すか、"
      "傾いて読み取られるシートには“２点補正”を使ってください。\n(%s)",
      degrees, name, PageName().c_str());
  return -1;
}

// The first field and box (from 0) that may hold no more than what an
// eraser left of a fill, and what it holds; -1 none.
struct CrumbsFound {
  int item = -1, box = -1;
  RubbedOut by = RubbedOut::kNo;
};

// Reads one field into its item and result: 0, or -1 when the sheet is
// refused (RefuseFieldBeyondImage, RefuseUnfollowedScale,
// RefuseFieldOffItsPrint). A box of crumbs is noted in `crumbs`, the first
// one kept.
int ReadOneField(int item, const SheetScale& scale, CrumbsFound* crumbs, RowLineSlopes* slopes) {
  ScreenItem& it = Item(item);
  FieldResult& result = FieldResultOf(item);
  SheetFieldSpec spec = SheetFieldSpecOf(item);
  if (IsKeyField(item)) spec.typeMask = kDigitsMask;
  const FieldBoxLayout layout = ComputeFieldLayout(spec, scale, CurrentCompensation());
  result.recognitionMask = IsKeyField(item) ? 1 : layout.recognitionMask;
  if (layout.skipped) return 0;
  const FieldBoxReading reading = ReadFieldBoxes(layout, spec.boxCount, g_readingRun.dpi);
  if (!BoxesOnImage(reading.boxes, CurrentScanArea(), ImageEdgeSlack(g_readingRun.dpi))) {
    return RefuseFieldBeyondImage(item);
  }
  const FieldPlacing placing{spec, scale, CurrentCompensation(), CurrentReferences()};
  if (FieldStandsOffThePage(g_pageScale, g_sheetSettings.compensationMode, placing, layout, reading,
                            g_cornerMarks.topLeft, g_readingRun.dpi)) {
    return RefuseUnfollowedScale(item);
  }
  if (FieldLeavesItsPrint(g_pageScale, g_sheetSettings.compensationMode, layout, spec.boxCount,
                          reading.boxes, g_readingRun.dpi)) {
    return RefuseFieldOffItsPrint(item);
  }
  if (reading.rubbedOutBox >= 0 && crumbs->item < 0) {
    *crumbs = {item, reading.rubbedOutBox, reading.rubbedOutBy};
  }
  slopes->AddField(g_sheetSettings.compensationMode, layout, reading.boxes, g_readingRun.dpi);
  result.boxes = reading.boxes;
  it.readValues = reading.densities;
  const bool check = spec.editLetter == 'C';
  const std::string typeMask = check ? kCheckMask : spec.typeMask;
  std::string value =
      PostProcessValue(spec, typeMask, reading.value, g_readingPlaces.replacements);
  if (check) {
    const CheckConversion converted = ConvertCheckMarks(spec, value);
    value = converted.value;
    result.markPattern = converted.pattern;
    result.lineMarkedTwice = converted.lineMarkedTwice;
  } else {
    value = ApplyEditPattern(spec, layout.densityKind, value);
  }
  it.displayText = value;
  return 0;
}

}  // namespace

SheetFieldSpec SheetFieldSpecOf(int item) {
  const ScreenItem& it = Item(item);
  const bool check = it.edit == 'C';
  SheetFieldSpec spec;
  spec.name = it.name;
  spec.editLetter = it.edit;
  spec.inputLetter = it.kind;
  spec.typeMask = it.validChars.empty() ? kDigitsMask : it.validChars;
  spec.column = it.column;
  spec.row = it.row;
  spec.boxWidth = it.boxWidth;
  spec.boxHeight = it.boxHeight;
  spec.boxCount = it.width;
  spec.pitch = it.bSize;
  spec.threshold = it.threshold;
  spec.markType = it.markType;
  spec.checkKind = it.charType;
  spec.boxShape = it.boxShape;
  spec.condition = it.conversionText;
  spec.codePattern = it.overlayText;
  spec.patternWidth = it.fullWidth == 1 ? 1 : 0;
  if (check) {
    spec.arrayDirection = it.recordCode == 2 || it.recordCode == 3 ? it.recordCode : 0;
    spec.arrayRows = it.groupSize > 0 ? it.groupSize : 0;
    spec.rowStep = it.rowGap;
  } else {
    spec.decimals = it.count;
  }
  return spec;
}

std::vector<int> CanvasFieldItems() {
  std::vector<int> items;
  const int slot = g_currentSheet.canvasSlot;
  if (slot < 0 || slot >= kWindowSlotCount) return items;
  for (int i = Slot(slot).firstItem; i <= Slot(slot).lastItem && i >= 0; ++i) {
    if (!Item(i).code.empty() && Item(i).code[0] == '0') items.push_back(i);
  }
  return items;
}

bool KeyIsNumbered() { return g_sheetSettings.keyNumbering == 2; }

ScanArea CurrentScanArea() {
  const ReadingRun& run = g_readingRun;
  if (run.pageWidth > 0) return {run.pageWidth, run.pageHeight, run.rotation};
  return {g_currentPage.fileWidth, g_currentPage.bitmap.height};
}

std::string ScanAreaAdvice() {
  char advice[512];
  std::snprintf(advice, sizeof advice,
                "スキャナの読み取る範囲（用紙サイズ）がシートの用紙（%d×%dmm）より小さくないか、"
                "シートがずれて給紙されていないか確認してください。"
                "スキャナの用紙サイズは、シートの用紙と同じにしてください。",
                g_sheetSettings.widthMm, g_sheetSettings.heightMm);
  return advice;
}

void ClearFieldResults() {
  for (int item : CanvasFieldItems()) {
    if (KeyIsNumbered() && IsKeyField(item)) continue;
    Item(item).displayText.clear();
    Item(item).readValues.clear();
    FieldResultOf(item) = FieldResult();
  }
}

int ReadSheetFields() {
  const int compensated = ComputeImageCompensation();
  if (compensated != 0) return compensated;
  ClearFieldResults();
  const SheetScale scale = CurrentScale();
  // From the top of the page down: a field is looked for where the fields
  // above it found their printed outlines.
  std::vector<int> items = CanvasFieldItems();
  std::stable_sort(items.begin(), items.end(),
                   [](int a, int b) { return Item(a).row < Item(b).row; });
  JudgeScaleOfPage(items, scale);
  CrumbsFound crumbs;
  RowLineSlopes slopes;
  for (int item : items) {
    if (KeyIsNumbered() && IsKeyField(item)) continue;
    if (ReadOneField(item, scale, &crumbs, &slopes) != 0) return -1;
  }
  // Once every field stood where its print puts it: a page read off its
  // place is refused for that, whatever its boxes hold. A page of one mark
  // fed turned stands off it the further from its mark.
  double turn = 0;
  if (slopes.Turn(&turn)) {
    for (int item : items) {
      if (TurnMovesBoxes(turn, g_cornerMarks.topLeft, FieldResultOf(item).boxes,
                         g_readingRun.dpi)) {
        return RefuseTurnedPage(item, turn);
      }
    }
  }
  if (crumbs.item >= 0) return RefuseRubbedOutFill(crumbs.item, crumbs.box, crumbs.by);
  return 0;
}
