// Field reading on the canvas items of the sheet: every field's boxes laid
// over the aligned page, measured, and turned into the field's value, its
// densities and its mark pattern.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "designer/sheet_settings.h"
#include "foundation/msgbox.h"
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

// Two marks measure the page's scale across it, not down it. A page they
// find scaled across (scanned at another resolution than it is read at,
// copied larger or smaller) is as much scaled down it, which only the
// printed outlines of its fields can follow: boxes placed without them
// stand that far off where the page has them. How far (pixels) the boxes
// of a field read without their outlines may stand from the page's own:
// 0 where the marks measure the scale both ways, or find it within what a
// printer and a scanner stray by (kStrayScale, taken down the page too).
double UnfollowedScaleOffset(const FieldBoxReading& reading) {
  const ImageCompensation& c = CurrentCompensation();
  if (g_sheetSettings.compensationMode != 2 || std::abs(c.widthRatio - 1) <= kStrayScale ||
      reading.onOutlines) {
    return 0;
  }
  int bottom = 0;
  for (const BoxRect& box : reading.boxes) bottom = std::max(bottom, box.bottom);
  const int from = g_cornerMarks.topLeft.found() ? g_cornerMarks.topLeft.y : 0;
  return std::abs(bottom - from) * std::abs(c.widthRatio - 1);
}

// Refuses the sheet whose field `item` would be read at the wrong place
// (the message, its line in the error log, nothing of the page kept in
// the fields): -1, or 0 when the field stands where it was read.
int RefuseUnfollowedScale(int item, const FieldBoxLayout& layout, const FieldBoxReading& reading) {
  if (UnfollowedScaleOffset(reading) <= layout.boxHeight / 4) return 0;
  const double percent = CurrentCompensation().widthRatio * 100;
  const char* name = Item(item).name.c_str();
  ShowWorkbenchMessage("",
                       "補正マークの間隔から、シートが“%.1f％”の大きさで読み取られていますが、"
                       "「%s」の枠が見つからないため、欄の位置を合わせられません。\n"
                       "読み取りを中断します。\nスキャナの解像度がUSER.INIのDPIと同じか、"
                       "拡大・縮小されていないか確認してください。",
                       percent, name);
  char cause[256];
  std::snprintf(cause, sizeof cause,
                "「%s」の枠が見つからず、補正マークの示す大きさ“%.1f％”に欄を合わせられません。\n", name,
                percent);
  RefuseSheet(cause);
  ClearFieldResults();
  return -1;
}

// Reads one field into its item and result: 0, or -1 when the sheet is
// refused (RefuseUnfollowedScale).
int ReadOneField(int item, const SheetScale& scale) {
  ScreenItem& it = Item(item);
  FieldResult& result = FieldResultOf(item);
  SheetFieldSpec spec = SheetFieldSpecOf(item);
  if (IsKeyField(item)) spec.typeMask = kDigitsMask;
  const FieldBoxLayout layout = ComputeFieldLayout(spec, scale, CurrentCompensation());
  result.recognitionMask = IsKeyField(item) ? 1 : layout.recognitionMask;
  if (layout.skipped) return 0;
  const FieldBoxReading reading = ReadFieldBoxes(layout, spec.boxCount, g_readingRun.dpi);
  if (layout.checkFlag == 1 && RefuseUnfollowedScale(item, layout, reading) != 0) return -1;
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
  for (int item : items) {
    if (KeyIsNumbered() && IsKeyField(item)) continue;
    if (ReadOneField(item, scale) != 0) return -1;
  }
  return 0;
}
