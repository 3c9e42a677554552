// Copies of the sheet's items from the canvas menu. A copy takes the lowest
// free code of its item's range; a field's copy also takes a name of its
// own, since its name is a column of the output table. It stands right of
// its item (as far as the item's row says the item reaches, or just clear
// of all it draws), else below it, within the paper and clear of every item
// and ruled line of the sheet; with no such place it is refused. A field's
// copy is titled by its new name, as a new field is, so that no two
// questions of the survey print one title.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/area_codes.h"
#include "designer/field_editor.h"
#include "designer/sheet_settings.h"
#include "foundation/db.h"
#include "foundation/msgbox.h"
#include "screen/screen.h"

namespace {

constexpr int kCopySpacing = 20;  // pixels between an item and its copy
constexpr size_t kNameRoom = 30;  // bytes of 領域名

// The strips a ruled line draws: itself, or the four sides of a frame,
// each as wide as the thickest pen a line is drawn with.
void AddRuledLineAreas(const RuledLine& line, std::vector<RECT>* areas) {
  constexpr int kReach = 3;
  const int left = std::min(line.x1, line.x2), right = std::max(line.x1, line.x2);
  const int top = std::min(line.y1, line.y2), bottom = std::max(line.y1, line.y2);
  const auto strip = [&](int x1, int y1, int x2, int y2) {
    areas->push_back(RECT{x1 - kReach, y1 - kReach, x2 + kReach + 1, y2 + kReach + 1});
  };
  if (right > left && bottom > top) {
    strip(left, top, right, top);
    strip(left, bottom, right, bottom);
    strip(left, top, left, bottom);
    strip(right, top, right, bottom);
  } else {
    strip(left, top, right, bottom);
  }
}

// What the sheet's items and ruled lines of the canvas slot draw, each.
std::vector<RECT> SheetTakenAreas(const WindowSlot& s) {
  std::vector<RECT> areas;
  for (int i = s.firstItem; s.itemCount > 0 && i <= s.lastItem; ++i) {
    if (Item(i).itemClass == kItemClassSheet && Item(i).state != kItemHidden) areas.push_back(ItemDrawnRect(i));
  }
  for (int k = s.firstLine; k < s.firstLine + s.lineCount && k < kMaxRuledLines; ++k) {
    if (k >= 0 && g_ruledLines[k].kind != 0) AddRuledLineAreas(g_ruledLines[k], &areas);
  }
  return areas;
}

// What the item of `code` draws with its repeated members.
RECT ExtentOf(const WindowSlot& s, const std::string& code) {
  RECT extent{0, 0, 0, 0};
  for (int i = s.firstItem; s.itemCount > 0 && i <= s.lastItem; ++i) {
    if (Item(i).code != code || Item(i).itemClass != kItemClassSheet) continue;
    const RECT drawn = ItemDrawnRect(i), before = extent;
    UnionRect(&extent, &before, &drawn);
  }
  return extent;
}

// How far right the item's row says a copy goes: a text or a picture by
// its frame, a field by the boxes of a row (choices in rows: of its first
// row) and a title on its left.
int RowWidth(int t, const ScreenItem& item) {
  if (item.code.compare(0, 1, "T") == 0 || item.code.compare(0, 1, "B") == 0) return item.pixelWidth + kCopySpacing;
  const int gap = std::max(GetColumnInt(t, "Ｂサイズ"), 0);
  int boxes = GetColumnInt(t, "文字数");
  const std::string arrangement = GetColumnText(t, "タイプ");
  const int rows = std::min(GetColumnInt(t, "配列個数"), boxes);
  if ((arrangement == "Ｘ" || arrangement == "Ｙ") && rows >= 1) boxes = (boxes + rows - 1) / rows;
  return (boxes + gap) * GetColumnInt(t, "横幅") * SheetDotsPerGridUnit() + LeftTitleWidth(t);
}

// The shift that puts the copy of the item of the row beside it: right of
// it by its row's width, or by what it draws and again as far as the paper
// goes, then below it likewise; false when every such place leaves the
// paper or lies on an item or a ruled line.
bool FindCopyShift(int canvasSlot, int t, const ScreenItem& item, POINT* shift) {
  const WindowSlot& s = Slot(canvasSlot);
  const RECT extent = ExtentOf(s, item.code);
  const std::vector<RECT> areas = SheetTakenAreas(s);
  const int dots = SheetDotsPerGridUnit();
  const RECT paper{0, 0, g_sheetSettings.widthMm * dots, g_sheetSettings.heightMm * dots};
  const int across = extent.right - extent.left + kCopySpacing, down = extent.bottom - extent.top + kCopySpacing;
  std::vector<POINT> shifts = {{RowWidth(t, item), 0}};
  for (int x = across; extent.right + x <= paper.right; x += across) shifts.push_back({x, 0});
  for (int y = down; extent.bottom + y <= paper.bottom; y += down) shifts.push_back({0, y});
  for (const POINT& by : shifts) {
    RECT copy = extent;
    OffsetRect(&copy, by.x, by.y);
    if (by.x <= 0 && by.y <= 0) continue;
    if (copy.right > paper.right || copy.bottom > paper.bottom) continue;
    const auto covers = [&copy](const RECT& area) {
      RECT both;
      return IntersectRect(&both, &copy, &area) != 0;
    };
    if (std::any_of(areas.begin(), areas.end(), covers)) continue;
    *shift = by;
    return true;
  }
  return false;
}

// A field's copy is named after it, and titled by that name: 0, or -1
// after the message.
int NameCopiedField(int t, const std::string& description) {
  std::vector<std::string> taken;
  if (!ReadTakenColumns("", "", true, &taken)) return -1;
  const std::string name = CopyFieldName(GetColumnText(t, "領域名"), GetColumnInt(t, "配列開始"),
                                         GetColumnInt(t, "配列個数"), taken, kNameRoom);
  if (name.empty()) {
    ShowInfoMessage("", "“%s”の複製に付ける名前がありません。", description.c_str());
    return -1;
  }
  SetColumnText(t, "領域名", name.c_str());
  SetColumnText(t, "タイトル", name.c_str());
  return 0;
}

}  // namespace

bool ReadTakenColumns(const std::string& sheetCode, const std::string& areaCode, bool keyItems,
                      std::vector<std::string>* taken) {
  const int t = OpenReadItemRows();
  if (t < 0) return false;
  for (int rc = db_toppos(t, "ＯＣＲコード,領域コード"); rc == 0; rc = db_nread(t)) {
    if (sheetCode == GetColumnText(t, "ＯＣＲコード") && areaCode == GetColumnText(t, "領域コード")) continue;
    for (const std::string& name :
         FieldColumnNames(GetColumnText(t, "領域名"), GetColumnInt(t, "配列開始"), GetColumnInt(t, "配列個数"))) {
      taken->push_back(name);
    }
  }
  db_close(t);
  if (keyItems) {
    for (const SheetKeyItem& key : g_sheetKeys.items) taken->push_back(key.name);
  }
  const SheetSettings& s = g_sheetSettings;
  for (const std::string* column : {&s.dateColumn, &s.timeColumn, &s.imageNameColumn}) {
    if (!column->empty()) taken->push_back(*column);
  }
  return true;
}

int DuplicateSheetItem(int canvasSlot, int item, const std::string& description) {
  if (!IsValidSlot(canvasSlot)) return -1;
  const ScreenItem& original = Item(item);
  // Each kind keeps to its range: texts "T", pictures "B", fields "0".
  const char range = original.code[0] == 'T' || original.code[0] == 'B' ? original.code[0] : '0';
  const std::string copy = NextFreeSheetCode(range);
  if (copy.empty()) {
    ShowInfoMessage("", "シートの項目は %d 個までです。", 999);
    return -1;
  }
  const int t = OpenSheetItemRow(original.code);
  if (t < 0) return -1;
  POINT shift{};
  int rc = -1;
  if (!FindCopyShift(canvasSlot, t, original, &shift)) {
    ShowInfoMessage("", "“%s”の複製を置く場所が、用紙の中にありません。\n"
                        "右か下に空きを作ってから、もう一度複製してください。",
                    description.c_str());
  } else if (range != '0' || NameCopiedField(t, description) == 0) {
    SetColumnInt(t, "Ｘ座標", GetColumnInt(t, "Ｘ座標") + shift.x);
    SetColumnInt(t, "Ｙ座標", GetColumnInt(t, "Ｙ座標") + shift.y);
    SetColumnText(t, "領域コード", copy.c_str());
    rc = db_add(t);
  }
  db_close(t);
  return rc == 0 ? RebuildWindowItems(canvasSlot, 1) : -1;
}
