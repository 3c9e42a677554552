// The S_SCREEN records of the generated entry screens, the list's line
// count against the item table, and the rebuild that empties the output
// table after asking.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "entry/entry.h"
#include "entry/screen_rows.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/msgbox.h"
#include "reading/reading.h"
#include "screen/screen.h"

namespace {

constexpr int kDefaultListLines = 20;
// LimitListLineCount keeps the last canvas item, plus the fields for one line more than are shown,
// plus 30, below this.
constexpr int kItemTableLimit = 2100;
constexpr int kCardLinePitch = 24;
constexpr int kMinCardLinePitch = 20, kMaxCardLinePitch = 49;
constexpr int kCardCharSize = 9;

// When set, it is called once the output table has opened, before its rows are counted; null calls
// nothing.
OutputTableOpenedHook g_outputTableOpened = nullptr;

// The key names, comma-joined in g_sheetKeys order, become SCRKEYFLD; the result is empty when
// there are no keys.
std::string JoinedKeyItems() {
  std::string joined;
  for (const SheetKeyItem& key : g_sheetKeys.items) joined += (joined.empty() ? "" : ",") + key.name;
  return joined;
}

// The read items of the sheet: over both sides for a two-sided sheet, else
// the fields of the canvas. -1 after the message.
int CountSheetFields() {
  // A paired scan returns whatever BuildReadItemList gives, its -1 included; otherwise canvas
  // items whose code begins with '0' are counted.
  if (g_sheetSettings.scanType == kScanPaired) {
    std::vector<std::string> names;
    return BuildReadItemList(&names);
  }
  int count = 0;
  const int slot = g_currentSheet.canvasSlot;
  // A canvas slot out of range counts as no fields.
  if (slot < 0 || slot >= kWindowSlotCount) return 0;
  for (int i = Slot(slot).firstItem; i <= Slot(slot).lastItem && i >= 0; ++i) {
    if (!Item(i).code.empty() && Item(i).code[0] == '0') ++count;
  }
  return count;
}

int LastCanvasItem() {
  const int slot = g_currentSheet.canvasSlot;
  return slot >= 0 && slot < kWindowSlotCount ? Slot(slot).lastItem : 0;
}

// SCRTITLE, SCRDBS, SCRTBL, SCRKEYFLD and the list's LINCNT of the sheet.
void ApplyScreenRecordSettings(int slot, int form, int lines) {
  SetColumnText(slot, "SCRTITLE", g_sheetSettings.sheetName.c_str());
  SetColumnText(slot, "SCRDBS", g_currentSheet.outputDatabase.c_str());
  SetColumnText(slot, "SCRTBL", g_sheetSettings.outputTable.c_str());
  SetColumnText(slot, "SCRKEYFLD", JoinedKeyItems().c_str());
  // Only the list keeps its line count in LINCNT; on the card that column holds the image size set
  // in the layout dialog.
  if (form == 1) SetColumnInt(slot, "LINCNT", lines);
}

}  // namespace

// Starts from the requested count, or 20, and drops one line at a time. With last item 100 and 100
// fields, 20 lines give 100+2100+30=2230 and 19 give 2130, both too many; 18 give 2030, which
// fits.
int LimitListLineCount(int fields, int requested) {
  int lines = requested >= 1 ? requested : kDefaultListLines;
  while (lines > 0 && LastCanvasItem() + fields * (lines + 1) + 30 >= kItemTableLimit) --lines;
  // When not even one line fits, the error is reported and -1 returned.
  if (lines <= 0) {
    ShowInfoMessage("", "項目数が最大数の限界を超えました。");
    return -1;
  }
  // Only a cut in a count the operator set is reported; the default is cut without a message.
  if (requested >= 1 && lines < requested) {
    ShowInfoMessage("", "設定されている行数(%d)では項目数の制限を超えるため“%d行”に変更しました。", requested,
                    lines);
  }
  return lines;
}

// Returns 1 when, in operation mode, the record does not exist yet; -1 on failure; otherwise the
// result of db_add or db_update.
int WriteScreenRecord(int form) {
  const int fields = CountSheetFields();
  if (fields < 0) return -1;
  // The reading run's check reports its failure as 255.
  const int masters = CheckMasterOutputFields();
  // 255 is the check's failure code, and a negative result also stops the write.
  if (masters == 255 || masters < 0) return -1;
  if (WriteTableSpecFile() != 0) return -1;

  const std::string code = EntryScreenCode(form);
  const int slot = OpenScreenRecord(code);
  if (slot < 0) return -1;
  // SCRDBS is widened to 120 when it holds 40 or fewer, before any record is written.
  if (GetColumnLength(slot, "SCRDBS") <= 40 && AlterTextColumnLength(slot, "SCRDBS", 120) != 0) {
    db_close(slot);
    return -1;
  }
  const char* input = g_sheetSettings.keyNumbering == 2 ? "Ｎ" : "○";
  int rc = 0;
  // Without a record, one is created with defaults; an existing record keeps the operator's
  // settings except the ones refreshed below.
  if (db_toppos(slot, "SCRCODE") != 0) {
    if (g_currentSheet.projectMode == kOperationMode) {
      // The screens are made in the design's workbench: say where.
      ShowInfoMessage("", form == 2 ? "“%s”のカード型入力画面は作成されていません。\n"
                                      "〔シート設計・テスト読取〕の〔ｶｰﾄﾞ〕を押し、〔実 行〕で作成してください。"
                                    : "“%s”の一覧表型入力画面は作成されていません。\n"
                                      "〔シート設計・テスト読取〕の〔一覧〕を押し、〔実 行〕で作成してください。",
                      g_sheetSettings.sheetName.c_str());
      db_close(slot);
      return 1;
    }
    // A new list gets the default line count, limited to the item table; a card stores 0.
    const int lines = form == 1 ? LimitListLineCount(fields, 0) : 0;
    if (lines < 0) {
      db_close(slot);
      return -1;
    }
    // db_clear empties the buffer, so columns not set below start empty.
    db_clear(slot);
    SetColumnText(slot, "SCRCODE", code.c_str());
    SetColumnText(slot, "SCRNAME", code.c_str());
    SetColumnInt(slot, "SCRNO", 51);
    SetColumnText(slot, "CURMOV", "R");
    SetColumnText(slot, "SCREDT", "EDIT");
    SetColumnInt(slot, "SCRIDX", 0);
    SetColumnText(slot, "SCRPOS", "最大");
    SetColumnText(slot, "SCRINP", input);
    ApplyScreenRecordSettings(slot, form, lines);
    if (form == 1) {
      SetColumnInt(slot, "SCRLPCH", 24);
      SetColumnText(slot, "SCRTYPE", "ﾘｽﾄI");
      SetColumnInt(slot, "BORATE", 1);
      SetColumnInt(slot, "READER", 1);
      SetColumnInt(slot, "COMPORT", 0);
    } else {
      SetColumnInt(slot, "SCRLPCH", kCardLinePitch);
      SetColumnInt(slot, "SCRCSIZ", kCardCharSize);
      SetColumnText(slot, "SCRTYPE", "OCRｶｰﾄﾞ");
      SetColumnInt(slot, "LINCNT", 0);
    }
    rc = db_add(slot);
  } else {
    int lines = 0;
    if (form == 1) {
      lines = LimitListLineCount(fields, GetColumnInt(slot, "LINCNT"));
      if (lines < 0) {
        db_close(slot);
        return -1;
      }
    }
    SetColumnText(slot, "SCRINP", input);
    ApplyScreenRecordSettings(slot, form, lines);
    if (form == 2) {
      // A record of some other screen type becomes a card at maximum position, with its width and
      // height reset to 0.
      if (std::string(GetColumnText(slot, "SCRTYPE")) != "OCRｶｰﾄﾞ") {
        SetColumnText(slot, "SCRTYPE", "OCRｶｰﾄﾞ");
        SetColumnText(slot, "SCRPOS", "最大");
        SetColumnInt(slot, "SCRWID", 0);
        SetColumnInt(slot, "SCRHIG", 0);
      }
      // The card's line pitch is the operator's, set in the layout dialog
      // (20 to 49); one it could not have set goes back to the default.
      const int pitch = GetColumnInt(slot, "SCRLPCH");
      // A pitch of 0 or below is left alone; the layout dialog then shows 24 for it.
      if (pitch >= 1 && (pitch < kMinCardLinePitch || pitch > kMaxCardLinePitch)) {
        SetColumnInt(slot, "SCRLPCH", kCardLinePitch);
      }
    } else {
      SetColumnInt(slot, "BORATE", 1);
      // A list whose READER is 0 or below gets a heading height of 1, and COMPORT is reset to 0
      // with it.
      if (GetColumnInt(slot, "READER") <= 0) {
        SetColumnInt(slot, "READER", 1);
        SetColumnInt(slot, "COMPORT", 0);
      }
    }
    rc = db_update(slot);
  }
  db_close(slot);
  return rc;
}

void SetOutputTableOpenedHook(OutputTableOpenedHook hook) { g_outputTableOpened = hook; }

// Returns 1 when the operator keeps the data, 0 after the screen fields are regenerated, -1 on any
// failure.
int ResetOutputTableForScreens(int form, bool keepEdits) {
  const CurrentSheet& sheet = g_currentSheet;
  const char* table = g_sheetSettings.outputTable.c_str();
  const int slot = db_open_nocreate(sheet.outputFolder.c_str(), sheet.outputDatabase.c_str(), table,
                                    sheet.outputKind, table, "", "");
  // A failed open is accepted only when the table is missing; the table is then created anew.
  if (slot < 0 && !DbTableMissing()) return -1;
  if (slot > 0) {
    if (g_outputTableOpened) g_outputTableOpened();
    // A count that failed is no "no rows": the table is never dropped unasked.
    const int rows = db_count(slot);
    db_close(slot);
    if (rows < 0) return -1;
    // Only a table that holds rows asks first; an empty one is dropped without asking.
    if (rows > 0 && AskYesNo("", "“%ld”件のデータが登録されていますが、削除してもよろしいですか？",
                             static_cast<long>(rows)) != IDYES) {
      return 1;
    }
    if (DropTableByConnect(sheet.outputFolder.c_str(), sheet.outputDatabase.c_str(), table, sheet.outputKind) != 0) {
      return -1;
    }
  }
  if (CreateTableFromSpec(sheet.outputFolder.c_str(), sheet.outputDatabase.c_str(), table, sheet.outputKind, table,
                          "") != 0) {
    return -1;
  }
  // After the new table, the screen's position goes back to maximum with width and height 0; a
  // missing record is skipped.
  const int record = OpenScreenRecord(EntryScreenCode(form));
  if (record < 0) return -1;
  if (db_toppos(record, "SCRCODE") == 0) {
    SetColumnText(record, "SCRPOS", "最大");
    SetColumnInt(record, "SCRWID", 0);
    SetColumnInt(record, "SCRHIG", 0);
    if (db_update(record) != 0) {
      db_close(record);
      return -1;
    }
  }
  db_close(record);
  return GenerateEntryScreenFields(form, keepEdits) == 0 ? 0 : -1;
}
