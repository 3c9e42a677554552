// Keeping a generated screen in step with its sheet: a sheet whose items
// changed only in their lengths, decimals and ranges brings its screen
// rows and output columns up to date; any other change asks for a rebuild.
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "entry/entry.h"
#include "entry/screen_rows.h"
#include "entry/sheet_fields.h"
#include "foundation/db.h"
#include "foundation/msgbox.h"
#include "screen/screen.h"

namespace {

// Any type word other than int, long or double, an empty one included, is taken as a text column.
int ColumnTypeOfWord(const std::string& word) {
  if (word == "int") return kColumnShort;
  if (word == "long") return kColumnLong;
  if (word == "double") return kColumnDouble;
  return kColumnText;
}

// Short, long and double count as numeric; only a move between numeric and text rewrites the row's
// edit and input type below.
bool IsNumericType(int type) { return type == kColumnShort || type == kColumnLong || type == kColumnDouble; }

const char* ScreenNameOf(int form) { return form == 2 ? "カード形式画面" : "一覧表形式画面"; }

// Brings one element's row and output column up to date: 0, or -1 after
// the message.
int ReconcileElement(int form, int fieldSlot, int outputSlot, const SheetFieldDef& def, const std::string& name,
                     const OutputColumnDef& column) {
  // db_search leaves fieldSlot on the element's row, so every later read and write here acts on
  // that row; a missing row stops the update with a message instead of adding one.
  if (db_search(fieldSlot, name.c_str(), "FLDNAME") != 0) {
    ShowInfoMessage("", "“%s”は、入力画面に存在しません。\n「シートフォーマットをもとに再構築」にチェックして"
                        "〔実行〕を押してください。",
                    name.c_str());
    return -1;
  }
  // Only the card (form 2) turns a flag item into a GCHK group field; a mismatch either way
  // changes the screen's shape, which this update cannot repair, so a rebuild is asked for.
  const bool flagGroup = form == 2 && def.charType == "ﾌﾗｸﾞ";
  const bool wasFlagGroup = std::string(GetColumnText(fieldSlot, "FLDTYPE")) == "GCHK";
  if (flagGroup != wasFlagGroup) {
    ShowInfoMessage("", "チェック欄“%s”の内容が変更されています。\n「シートフォーマットをもとに再構築」にチェックして"
                        "〔実行〕を押してください。",
                    name.c_str());
    return -1;
  }
  // Decimals and the min/max texts are set on every found element, changed or not; they reach the
  // table only through the db_update at the end.
  SetColumnInt(fieldSlot, "FLDDEC", column.decimals);
  const FieldLimits limits = FieldValueLimits(def);
  SetColumnText(fieldSlot, "FLDMIN", limits.minText.c_str());
  SetColumnText(fieldSlot, "FLDMAX", limits.maxText.c_str());

  const int newType = ColumnTypeOfWord(column.type);
  // An outputSlot of 0 or below gives -1, and every column alteration below is then skipped.
  const int oldType = outputSlot > 0 ? GetColumnTypeQuiet(outputSlot, name.c_str()) : -1;
  // The sheet's last key item is matched by name; it keeps its declared width and never has its
  // column type changed here.
  const bool keyField = name == g_sheetKeys.lastKeyName;
  // A digit field of a screen made before digit fields were typed as
  // digits becomes one (a code filled with zeros keeps its own edit).
  if (!keyField && def.IsDigitField() && std::string(GetColumnText(fieldSlot, "FLDTYPE")) == "半角" &&
      std::string(GetColumnText(fieldSlot, "FLDEDT")) != "ZERO") {
    SetColumnText(fieldSlot, "FLDTYPE", kDigitTextType);
  }
  // FLDSMSU, the shown width, is raised to the new length but never lowered: with an old length of
  // 6 and a new one of 10, a width of 8 becomes 10 and a width of 12 stays.
  const int oldLength = GetColumnInt(fieldSlot, "FLDRMSU");
  // The key keeps the width its records are numbered to (its column's).
  const int length = keyField ? DeclaredKeyWidth(name, def.count) : column.size;
  if (oldLength != length) {
    SetColumnInt(fieldSlot, "FLDRMSU", length);
    if (GetColumnInt(fieldSlot, "FLDSMSU") < length) SetColumnInt(fieldSlot, "FLDSMSU", length);
    // Only a wider column: stored texts are never cut.
    if (oldType == kColumnText && newType == kColumnText &&
        GetColumnLength(outputSlot, name.c_str()) < length &&
        AlterTextColumnLength(outputSlot, name.c_str(), length) != 0) {
      // A failed alteration returns before db_update, so the row's new length is not written
      // either.
      return -1;
    }
    // Only a key's change of length is reported; other elements change without a message.
    if (keyField) {
      ShowInfoMessage("", "%sのキー項目“%s”の文字数を“%d”から“%d”に変更しました。", ScreenNameOf(form), name.c_str(),
                      oldLength, length);
    }
  }
  // A move between numeric and text changes the alignment (right for numbers, left for text), the
  // input type and the column; a change between two numeric types, such as short to long, alters
  // only the column.
  if (!keyField && oldType >= 0 && IsNumericType(oldType) != IsNumericType(newType)) {
    SetColumnText(fieldSlot, "FLDEDT", IsNumericType(newType) ? "右詰" : "左詰");
    SetColumnText(fieldSlot, "FLDTYPE", IsNumericType(newType) ? "数字" : def.IsDigitField() ? kDigitTextType : "半角");
    if (AlterTableColumnType(outputSlot, name.c_str(), newType, column.size) != 0) return -1;
  } else if (!keyField && oldType >= 0 && IsNumericType(oldType) && oldType != newType &&
             AlterTableColumnType(outputSlot, name.c_str(), newType, column.size) != 0) {
    return -1;
  }
  // db_update's result is returned, so any nonzero value counts as a failure in
  // ReconcileScreenRows.
  return db_update(fieldSlot);
}

}  // namespace

// Counts the rows that are not pictures (names starting with IMG and edited as BMAP), then
// subtracts the key items and adds one: 12 rows and 3 key items give 10; -1 if the rows cannot be
// opened.
int CountScreenDataFields(const std::string& screenCode) {
  const int slot = OpenScreenFieldRows(kFieldTable, screenCode);
  if (slot < 0) return -1;
  int count = 0;
  for (int rc = db_toppos(slot, "FLDCODE"); rc == 0; rc = db_nread(slot)) {
    const std::string name = GetColumnText(slot, "FLDNAME");
    const bool picture = name.compare(0, 3, "IMG") == 0 && std::string(GetColumnText(slot, "FLDEDT")) == "BMAP";
    if (!picture) ++count;
  }
  db_close(slot);
  return count - static_cast<int>(g_sheetKeys.items.size()) + 1;
}

// Mode 0 only counts elements and opens no table; mode 1 also reconciles each one. The result is
// the element count, or -1.
int ReconcileScreenRows(int form, int mode) {
  std::vector<SheetFieldDef> defs;
  if (ReadSheetFieldDefs(&defs) != 0 || LoadSheetKeyItems() != 0) return -1;
  if (defs.empty()) {
    ShowInfoMessage("", "“%s”の読み取り項目は定義されていません。", g_sheetSettings.outputTable.c_str());
    return -1;
  }
  int fieldSlot = -1, outputSlot = -1;
  if (mode == 1) {
    fieldSlot = OpenScreenFieldRows(kFieldTable, EntryScreenCode(form));
    if (fieldSlot < 0) return -1;
    const CurrentSheet& sheet = g_currentSheet;
    const char* table = g_sheetSettings.outputTable.c_str();
    outputSlot = db_open_nocreate(sheet.outputFolder.c_str(), sheet.outputDatabase.c_str(), table, sheet.outputKind,
                                  table, "", "");
  }
  int elements = 0;
  int rc = 0;
  for (const SheetFieldDef& def : defs) {
    if (rc != 0) break;
    // Unnamed items and checks whose threshold is -1 are neither counted nor reconciled.
    if (def.name.empty() || (def.IsCheck() && def.threshold == -1)) continue;
    const OutputColumnDef column = DeriveOutputColumn(def);
    // One definition can yield several elements, each counted and reconciled separately; the first
    // failure sets rc, which ends both loops.
    for (const std::string& name : def.ElementNames()) {
      ++elements;
      if (mode == 1 && ReconcileElement(form, fieldSlot, outputSlot, def, name, column) != 0) {
        rc = -1;
        break;
      }
    }
  }
  if (outputSlot > 0) db_close(outputSlot);
  if (fieldSlot > 0) db_close(fieldSlot);
  return rc == 0 ? elements : -1;
}

int CheckSheetChangedSinceScreens(int form, int messageKind, int mode) {
  if (LoadSheetKeyItems() != 0) return -1;
  const int screenFields = CountScreenDataFields(EntryScreenCode(form));
  // With no screen rows there is nothing to compare, unless mode is 2, where the check goes on.
  if (screenFields < 0 || (screenFields == 0 && mode != 2)) return 0;
  const int sheetFields = ReconcileScreenRows(form, 0);
  if (sheetFields < 0) return -1;
  // A date and a time column each add one screen field that the sheet's elements lack: with 10
  // elements, a date column and no time column, the screen must hold 11.
  const int stamps = !g_sheetSettings.dateColumn.empty() + !g_sheetSettings.timeColumn.empty();
  // Equal counts are taken as a change in lengths, decimals and ranges only, so the rows are
  // updated in place; otherwise mode 2 fails without a message, and other modes show the text that
  // messageKind selects.
  if (screenFields == sheetFields + stamps) return ReconcileScreenRows(form, 1) < 0 ? -1 : 0;
  if (mode == 2) return -1;
  ShowInfoMessage("", messageKind == 2
                          ? "ＯＣＲシートの内容が変更されています。\n"
                            "「カード形式画面」および「一覧表形式画面」の再構築を行ってください。"
                          : "ＯＣＲシートの内容が変更されています。\n"
                            "「シートフォーマットをもとに再構築」にチェックして〔実行〕を押してください。");
  return -1;
}
