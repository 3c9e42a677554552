// Master look-ups of a run: fields whose value is looked up in a master
// table of the output database (its column copied into another field), and
// postal codes looked up in the address table "全国住所". A field that names
// a master table but no key column of it is looked up by its own name, in
// a master that one of the sheet's own screens (codes from "0") lists with
// its columns: up to 250 masters of 250 columns, read once a run.
#include <algorithm>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/csv_token.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/files.h"
#include "foundation/msgbox.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "screen/screen.h"
#include "screen/screen_open.h"

namespace {

constexpr char kAddressTable[] = "全国住所";
constexpr char kCancelled[] = "　書込みをキャンセルしました。\n";

struct MasterSlot {
  std::string table;
  int slot;
};
std::vector<MasterSlot> g_masterSlots;
int g_addressSlot = -1;

bool IsAddressField(const ScreenItem& item) {
  // A field counts as an address field only when the tenth character of validChars is '1'; a
  // validChars shorter than ten characters never qualifies.
  return item.validChars.size() >= 10 && item.validChars[9] == '1';
}

// The two tests never both hold for the same field, and both need refTable. A blank keyItemName
// makes the field a by-name lookup, keyed on the field's own name.
bool HasMaster(const ScreenItem& item) { return !item.refTable.empty() && !item.keyItemName.empty(); }
bool HasMasterByName(const ScreenItem& item) { return !item.refTable.empty() && item.keyItemName.empty(); }

constexpr int kMaxMasterScreens = 250;
constexpr int kMaxMasterColumns = 250;
constexpr int kMasterColumnBytes = 40;

// A master table of the sheet's screens and the columns its screen lists,
// comma-separated as the screen's fields name them.
struct MasterScreen {
  std::string table;
  std::string columns;
};
// Filled by LoadMasterScreens and emptied by CloseMasterLookups. It is searched only by table
// name, so its order matters only when two screens name the same table.
std::vector<MasterScreen> g_masterScreens;

// Names are compared without regard to case, and the first match wins. A null result means none of
// the sheet's "0" screens names this table.
const MasterScreen* FindMasterScreen(const std::string& table) {
  for (const MasterScreen& master : g_masterScreens) {
    if (_stricmp(master.table.c_str(), table.c_str()) == 0) return &master;
  }
  return nullptr;
}

// The column list is split by SplitCsvFields, called with the 40-byte and 250-column limits.
std::vector<std::string> MasterColumns(const MasterScreen& master) {
  return SplitCsvFields(master.columns.c_str(), kMasterColumnBytes, kMaxMasterColumns);
}

// Matching here is case-sensitive, unlike FindMasterScreen. It returns -1 for a table never
// opened, which FindRow then treats as a row not found.
int MasterSlotOf(const std::string& table) {
  for (const MasterSlot& master : g_masterSlots) {
    if (master.table == table) return master.slot;
  }
  return -1;
}

int OpenOutputTable(const char* table) {
  const CurrentSheet& sheet = g_currentSheet;
  return db_open_nocreate(sheet.outputFolder.c_str(), sheet.outputDatabase.c_str(), table,
                          sheet.outputKind, "", "", "");
}

// A row of `slot` whose `column` holds `value`: true when found.
bool FindRow(int slot, const std::string& column, const std::string& value) {
  if (slot < 0) return false;
  const std::string condition = column + "=" + SqlLiteral(value.c_str());
  return db_search_where(slot, condition.c_str(), column.c_str()) == 0;
}

// The setter is chosen by the source column's type, so short, long and double values arrive as
// numbers; any other type is copied as text. When the field is also on the canvas, its displayText
// is refreshed so the screen shows the looked-up value.
void CopyIntoField(const std::string& field, int fromSlot, const std::string& column) {
  const int output = g_resultLogs.outputSlot;
  const char* name = field.c_str();
  switch (GetColumnTypeQuiet(fromSlot, column.c_str())) {
    case kColumnShort: SetColumnInt(output, name, GetColumnInt(fromSlot, column.c_str())); break;
    case kColumnLong: SetColumnLong(output, name, GetColumnLong(fromSlot, column.c_str())); break;
    case kColumnDouble:
      SetColumnDouble(output, name, GetColumnDouble(fromSlot, column.c_str()));
      break;
    default: SetColumnText(output, name, GetColumnText(fromSlot, column.c_str())); break;
  }
  const int item = FindCanvasField(field);
  if (item >= 0) Item(item).displayText = GetColumnAsText(fromSlot, column.c_str());
}

// Writes nothing when no error log is open. Unused arguments default to empty strings so the
// format can take up to three.
void LogError(const char* format, const char* a, const char* b = "", const char* c = "") {
  if (g_resultLogs.err != INVALID_HANDLE_VALUE) WriteTextCrLf(g_resultLogs.err, format, a, b, c);
}

// A master miss of a field (a value read, or a required field left
// blank): logged with its note; 0 go on, -1 stop (run error set).
int ReportMasterMiss(int item, const std::string& value) {
  ScreenItem& it = Item(item);
  ReadingRun& run = g_readingRun;
  const bool continueAfterFaults = g_sheetSettings.errorSetting == 2;
  // A value that the master lacks is logged and noted on the field's result. It stops the run only
  // when the field's masterError is 1 and the run is not a stored-page run.
  if (!value.empty()) {
    LogError("“%s”の“%s”は、マスターファイル“%s”に登録されていません。\n", it.name.c_str(),
             value.c_str(), it.refTable.c_str());
    FieldResultOf(item).errorNote = "Err：マスターファイル“" + it.refTable + "”に未登録";
    if (run.subMode != kStoredPageRun && it.masterError == 1) {
      LogError("%s", kCancelled);
      run.runError = kRunMasterMiss;
      run.errorField = it.name;
      run.errorValue = value;
      run.errorDetail = it.refTable;
      return -1;
    }
    return 0;
  }
  // A blank required field stops the run unless errorSetting is 2 or this is a stored-page run.
  // errorValue is cleared so that no earlier field's value is reported with it.
  if (run.subMode != kStoredPageRun && !continueAfterFaults) {
    LogError("%s", kCancelled);
    run.runError = kRunMasterMiss;
    run.errorField = it.name;
    run.errorValue.clear();
    run.errorDetail = it.refTable;
    return -1;
  }
  return 0;
}

}  // namespace

int CheckMasterOutputFields() {
  // With ruledLines 2 no field is checked, and multiValue is returned as for a sheet that passed.
  // Any failure below returns 255 instead.
  if (g_sheetSettings.ruledLines == 2) return g_readingRun.multiValue;
  for (int item : CanvasFieldItems()) {
    const ScreenItem& it = Item(item);
    // A field that fetches a master column must have its write target among the sheet's canvas
    // fields, or the copy would have nowhere to go.
    if (HasMaster(it) && !it.fetchItemName.empty() && !it.writeItemName.empty() &&
        FindCanvasField(it.writeItemName) < 0) {
      ShowInfoMessage("", "マスターファイル“%s”の“%s”を出力するフィールド“%s”がありません。",
                      it.refTable.c_str(), it.fetchItemName.c_str(), it.writeItemName.c_str());
      return 255;
    }
    if (!IsAddressField(it)) continue;
    if (it.writeItemName.empty()) {
      ShowInfoMessage("", "“全国住所データ”を参照する場合は、記入欄“%s”の「参照マスター定義」で"
                          "「書込データ項目」に、住所を出力する項目名を入力してください。",
                      it.name.c_str());
      return 255;
    }
    if (FindCanvasField(it.writeItemName) < 0) {
      ShowInfoMessage("", "住所を出力するフィールド“%s”がありません。", it.writeItemName.c_str());
      return 255;
    }
  }
  return g_readingRun.multiValue;
}

// Clears the list first, then loads the screens in two steps. First it collects the code and table
// of each screen with a table, capped at 250, and closes that table. Then it opens each screen's
// fields. A missing screen table returns 0 with no masters; any other open failure returns -1.
int LoadMasterScreens() {
  g_masterScreens.clear();
  const SheetDefinitionRef& sheet = g_sheetDefinition;
  const int screens = db_open_nocreate(sheet.folder.c_str(), sheet.database.c_str(), kScreenTable, sheet.kind, "",
                                       "", "select * from S_SCREEN where SCRCODE like '0%%'");
  if (screens < 0) return DbTableMissing() ? 0 : -1;
  std::vector<std::pair<std::string, std::string>> codes;  // screen code, master table
  for (int rc = db_toppos(screens, "SCRCODE"); rc == 0 && static_cast<int>(codes.size()) < kMaxMasterScreens;
       rc = db_nread(screens)) {
    const std::string table = GetColumnText(screens, "SCRTBL");
    if (!table.empty()) codes.emplace_back(GetColumnText(screens, "SCRCODE"), table);
  }
  db_close(screens);
  for (const auto& [code, table] : codes) {
    MasterScreen master{table, ""};
    const int fields = db_open_nocreate(sheet.folder.c_str(), sheet.database.c_str(), kFieldTable, sheet.kind, "",
                                        "", "select * from S_FIELD where SCRCODE=%s", SqlLiteral(code.c_str()).c_str());
    if (fields < 0) {
      // A missing field table stops the loading but keeps the masters read so far, and still
      // returns 0.
      if (DbTableMissing()) break;
      return -1;
    }
    int count = 0;
    // At most 250 names per master. A leading '*' is dropped, names left empty are skipped, and
    // commas go only between names, so "*A", "B" gives "A,B".
    for (int rc = db_toppos(fields, "FLDCODE"); rc == 0 && count < kMaxMasterColumns; rc = db_nread(fields)) {
      std::string name = GetColumnText(fields, "FLDNAME");
      if (!name.empty() && name[0] == '*') name.erase(0, 1);  // a protected field of the screen
      if (name.empty()) continue;
      if (count++ > 0) master.columns += ",";
      master.columns += name;
    }
    db_close(fields);
    g_masterScreens.push_back(master);
  }
  return 0;
}

int OpenMasterLookups() {
  // Closing first empties the slots and screens of any earlier run before new ones are opened.
  CloseMasterLookups();
  bool screensLoaded = false;
  for (int item : CanvasFieldItems()) {
    const ScreenItem& it = Item(item);
    if (IsAddressField(it) && g_addressSlot < 0) g_addressSlot = OpenOutputTable(kAddressTable);
    if (HasMasterByName(it)) {
      // Checked before the first sheet: a fault here would stop every one.
      if (!screensLoaded && LoadMasterScreens() != 0) return -1;
      screensLoaded = true;
      const MasterScreen* master = FindMasterScreen(it.refTable);
      if (!master) {
        ShowInfoMessage("", "記入欄“%s”の参照マスターに定義されているテーブル“%s”は作成されていません",
                        it.name.c_str(), it.refTable.c_str());
        return -1;
      }
      const std::vector<std::string> columns = MasterColumns(*master);
      // The field's own name is its key column, so it must be one of the columns its master's
      // screen lists.
      if (std::find(columns.begin(), columns.end(), it.name) == columns.end()) {
        ShowInfoMessage("",
                        "マスターファイル“%s”に、項目“%s”は存在しません。\n"
                        "記入欄“%s”の「参照マスター定義」を確認してください。",
                        it.refTable.c_str(), it.name.c_str(), it.name.c_str());
        return -1;
      }
    } else if (!HasMaster(it)) {
      continue;
    }
    if (MasterSlotOf(it.refTable) > 0) continue;
    const int slot = OpenOutputTable(it.refTable.c_str());
    if (slot < 0) {
      ShowInfoMessage("", "記入欄“%s”の参照マスターに定義されているテーブル“%s”は作成されていません",
                      it.name.c_str(), it.refTable.c_str());
      return -1;
    }
    g_masterSlots.push_back({it.refTable, slot});
  }
  return 0;
}

void CloseMasterLookups() {
  for (const MasterSlot& master : g_masterSlots) db_close(master.slot);
  g_masterSlots.clear();
  g_masterScreens.clear();
  if (g_addressSlot > 0) db_close(g_addressSlot);
  g_addressSlot = -1;
}

// A field with no write target is skipped. A display of "   -", or a code missing from the address
// table, leaves the write field as it was, with no error logged.
void LookUpAddress(int item) {
  const ScreenItem& it = Item(item);
  if (!IsAddressField(it) || it.writeItemName.empty()) return;
  const std::string code = WideTextToNarrow(it.displayText.c_str());
  if (code == "   -" || !FindRow(g_addressSlot, "ZIPCODE", code)) return;
  CopyIntoField(it.writeItemName, g_addressSlot, "ADDRESS");
}

// A match copies fetchItemName into writeItemName only when both are set. A miss on a blank value
// that is not required passes; every other miss goes to ReportMasterMiss, whose -1 stops the run.
int LookUpMaster(int item, bool required) {
  const ScreenItem& it = Item(item);
  if (!HasMaster(it)) return 0;
  const std::string value = WideTextToNarrow(it.displayText.c_str());
  const int slot = MasterSlotOf(it.refTable);
  if (FindRow(slot, it.keyItemName, value)) {
    if (!it.fetchItemName.empty() && !it.writeItemName.empty()) {
      CopyIntoField(it.writeItemName, slot, it.fetchItemName);
    }
    return 0;
  }
  if (value.empty() && !required) return 0;
  return ReportMasterMiss(item, value);
}

// On a match, each column listed for the master is copied under the same name. The copy skips the
// key itself, columns with no canvas field, and columns the output table lacks, which are found by
// a negative type.
int LookupMasterForField(int item, bool required) {
  const ScreenItem& it = Item(item);
  if (!HasMasterByName(it)) return 0;
  const MasterScreen* master = FindMasterScreen(it.refTable);
  if (!master) return 0;  // refused when the run opened its masters
  const std::string value = WideTextToNarrow(it.displayText.c_str());
  const int slot = MasterSlotOf(it.refTable);
  if (!FindRow(slot, it.name, value)) {
    if (value.empty() && !required) return 0;
    return ReportMasterMiss(item, value);
  }
  // The row's other columns go into the fields of the sheet named after them.
  for (const std::string& column : MasterColumns(*master)) {
    if (column == it.name || FindCanvasField(column) < 0) continue;
    if (GetColumnTypeQuiet(g_resultLogs.outputSlot, column.c_str()) < 0) continue;
    CopyIntoField(column, slot, column);
  }
  return 0;
}
