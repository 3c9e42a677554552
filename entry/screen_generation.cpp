// The entry screens made from the sheet definition: the rows of the list
// screen "101" and the card screen "201" in S_FIELD of the sheet-definition
// database. Key items come first, then the sheet's read items with their
// candidates (coded values, master look-ups, postal codes), the reading
// date and time, and on the card form the sheet's pictures. The rows are
// built in memory and put in place together: a generation that stops
// leaves the previous screen.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "designer/sheet_settings.h"
#include "entry/entry.h"
#include "entry/screen_rows.h"
#include "entry/sheet_fields.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/msgbox.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "screen/screen.h"

namespace {

// AddRow refuses a row once fieldNumber passes this, so a list screen holds at most 230 rows,
// FLDCODE 001 to 230; the card form has no such limit.
constexpr int kMaxListColumns = 230;
// These defaults stay in force unless the screen's S_SCREEN row gives a positive SCRLPCH or
// SCRCSIZ.
constexpr int kDefaultLinePitch = 24;
constexpr int kDefaultCardCharSize = 9;
constexpr char kPostalDictionary[] = "DICDBS";

enum class ValueKind { kText, kShort, kLong, kDouble, kPicture };

// Only the three numeric column types map to numbers; any other type, including -1 for a column
// the output table lacks, yields kText.
ValueKind KindOfColumnType(int type) {
  switch (type) {
    case kColumnShort: return ValueKind::kShort;
    case kColumnLong: return ValueKind::kLong;
    case kColumnDouble: return ValueKind::kDouble;
    default: return ValueKind::kText;
  }
}

// The bounds are parsed with atof, so non-numeric bound text counts as 0 when RangeTypeForValues
// picks the column type.
ValueKind KindOfRange(const SheetFieldDef& d) {
  return KindOfColumnType(RangeTypeForValues(std::atof(d.minText.c_str()), std::atof(d.maxText.c_str()), d.decimals));
}

bool IsNumber(ValueKind kind) {
  return kind == ValueKind::kShort || kind == ValueKind::kLong || kind == ValueKind::kDouble;
}

// One generation: the screen, the sheet's items and what is written so far.
struct GenerationRun {
  int form = 1;  // 1 list, 2 card
  std::string screenCode;
  int outputSlot = -1;  // the output table, or -1 when it is not there
  std::vector<SheetFieldDef> defs;
  std::vector<ScreenFieldRow> rows;
  // WriteSheetFields skips any definition whose name is already here, so a key item the sheet also
  // reads gets only the row the key pass wrote.
  WrittenNames written;
  bool keepEdits = false;
  // Loaded once before generation; AddRow hands it to RestoreScreenEdits for every row.
  std::vector<ScreenFieldRow> saved;
  int linePitch = kDefaultLinePitch, charSize = kDefaultCardCharSize;
  // ReadScreenSettings keeps reader at 1 or more; only ListDisplayWidth uses reader and comport.
  int reader = 1, comport = 0;
  bool headingsFromNames = false;  // 一覧表項目種別 2
  bool hasSingleField = false;     // a read item that is not an array
  // Advanced by AddRow for every row, hidden key rows and picture rows included.
  int fieldNumber = 1;             // FLDCODE of the next row
  bool List() const { return form == 1; }
};

// The copy gets a terminator because TrimTrailingWideSpaces trims in place. Bars are dropped by
// stepping whole SJIS characters, so only the lead byte of each character is tested and a '|' byte
// inside a double-byte character stays.
std::string Trimmed(std::string title, bool dropBars) {
  std::vector<char> buffer(title.begin(), title.end());
  buffer.push_back('\0');
  TrimTrailingWideSpaces(buffer.data());
  title = buffer.data();
  if (!dropBars) return title;
  std::string out;
  for (std::size_t i = 0; i < title.size(); i += SjisCharLength(title.c_str() + i)) {
    if (title[i] != '|') out.append(title, i, SjisCharLength(title.c_str() + i));
  }
  return out;
}

// Returns the first key item with that name; the pointer is into g_sheetKeys.items and lasts only
// while that vector is unchanged.
const SheetKeyItem* FindKeyItem(const std::string& name) {
  for (const SheetKeyItem& key : g_sheetKeys.items) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// Gives -1 without a lookup when no output table is open; callers treat any negative result as a
// missing column.
int OutputColumnType(const GenerationRun& run, const std::string& name) {
  return run.outputSlot > 0 ? GetColumnTypeQuiet(run.outputSlot, name.c_str()) : -1;
}

// The list form's display width of a column of `length` with `title`.
int ListDisplayWidth(const GenerationRun& run, int length, const std::string& title) {
  // With one reader the width is the larger of the length and the title's byte count.
  int width = std::max(length, static_cast<int>(title.size()));
  if (run.reader <= 1) return width;
  int titleLength = static_cast<int>(title.size()) + 1;
  if (run.comport == 1) {
    std::vector<char> half(title.size() + 1);
    titleLength = ToHalfWidth(half.data(), title.c_str());
  }
  // For example a 10-byte title with reader 2 and comport 0: titleLength 11, (11/2)/2 = 2, 11 % 2
  // leaves a remainder so 3, doubled to 6; a length of 4 shows 6 wide, a length of 8 shows 8.
  int w = (titleLength / 2) / run.reader + (titleLength % run.reader != 0 ? 1 : 0);
  w = std::max(w, 1) * 2;
  return w > length ? w : length;
}

// Adds one finished row: 0, or -1 after the list form's column limit.
int AddRow(GenerationRun& run, ScreenFieldRow row) {
  // The check comes before numbering, so the 231st list row fails and stops the whole generation.
  if (run.List() && run.fieldNumber > kMaxListColumns) {
    ShowInfoMessage("", "一覧表形式入力画面では“%d”を越える列は作成できません。", kMaxListColumns);
    return -1;
  }
  char code[16];
  std::snprintf(code, sizeof code, "%03d", run.fieldNumber++);
  row.Set("FLDCODE", code);
  // FLDCODE is set first, so saved edits are reapplied to a row that already has its code and
  // generated values.
  if (run.keepEdits) RestoreScreenEdits(&row, run.saved, run.form);
  run.written.Add(row.Get("FLDNAME"));
  run.rows.push_back(std::move(row));
  return 0;
}

void SetEditAndType(ScreenFieldRow& row, ValueKind kind, int length, bool fullWidth, bool zeroFill,
                    const SheetFieldDef* def) {
  // The digit type applies only to a sheet field that is not zero-filled; key rows without a
  // definition always get 半角.
  const bool digits = def && !zeroFill && def->IsDigitField();
  switch (kind) {
    case ValueKind::kPicture:
      row.Set("FLDEDT", "BMAP");
      row.Set("FLDTYPE", "PBUT");
      row.Set("FLDDECR", "枠無");
      row.Set("FLDJOIN", def ? def->icon : std::string());
      return;
    case ValueKind::kText:
      // A one-character half-width text field is centred instead of left-aligned or zero-filled.
      if (length == 1 && !fullWidth) {
        row.Set("FLDEDT", "中央");
        row.Set("FLDTYPE", digits ? kDigitTextType : "半角");
        return;
      }
      row.Set("FLDEDT", zeroFill ? "ZERO" : "左詰");
      row.Set("FLDTYPE", fullWidth ? "全角" : digits ? kDigitTextType : "半角");
      return;
    default:
      row.Set("FLDEDT", "右詰");
      row.Set("FLDTYPE", "数字");
  }
}

// Writes the row or rows of one field (`WriteFieldScreenRows`): kind 'N' a
// field of the sheet (`def`, or the output column `givenName`), kind 'D' a
// key item the sheet does not read (a hidden row). `length` -1 takes the
// field's own. 0, or -1 after the message.
int WriteFieldScreenRows(GenerationRun& run, char kind, const SheetFieldDef* def, const std::string& givenName,
                         int length, const std::string& candidates) {
  const bool named = def == nullptr;
  const std::string name = named ? givenName : def->name;
  const SheetKeyItem* key = FindKeyItem(name);
  // The last key item is zero-filled and, on the list form, pinned to a fixed position below.
  const bool keyField = name == g_sheetKeys.lastKeyName;
  std::string title = named ? (key ? key->title : name) : Trimmed(def->title, def->titlePlace == "←");
  // A field without a title is headed by its name, as a key item is.
  if (title.empty()) title = name;
  const int columnType = OutputColumnType(run, name);
  const std::string table = g_sheetSettings.outputTable;
  // A non-array sheet field absent from the open output table writes no row and shows no message;
  // arrays go on so each element is checked on its own.
  if (!named && !def->IsArray() && run.outputSlot > 0 && columnType < 0) return 0;

  ValueKind valueKind = ValueKind::kText;
  int decimals = 0;
  bool fullWidth = false, zeroFill = keyField;
  bool typed = true;  // FLDEDT and FLDTYPE are written
  if (named) {
    // A missing column is an error for a hidden key row but only a warning otherwise, and then
    // FLDEDT and FLDTYPE are left unset.
    if (columnType < 0 && run.outputSlot > 0) {
      if (kind == 'D') {
        ShowInfoMessage("", "キー項目“%s”は、テーブル“%s”に存在しません。", name.c_str(), table.c_str());
        return -1;
      }
      ShowInfoMessage("", "警告：フィールド“%s”は、テーブル“%s”に存在しません。(%c)", name.c_str(), table.c_str(),
                      kind);
      typed = false;
    } else if (columnType >= 0) {
      valueKind = KindOfColumnType(columnType);
      // Numeric columns get length 10, text columns the column's declared length.
      if (length < 0) length = IsNumber(valueKind) ? 10 : GetColumnLength(run.outputSlot, name.c_str());
    }
    // Reached with length still negative only when no output table is open.
    if (length < 0) length = key ? key->width : 10;
  } else if (def->charType == "数値") {
    // For a check item the length is at least decimals, and the kind is short whatever the range.
    if (def->IsCheck()) {
      valueKind = ValueKind::kShort;
      length = std::max(length, def->decimals);
    } else {
      decimals = def->decimals;
      valueKind = KindOfRange(*def);
      // One extra place for the decimal point: count 5 with 2 decimals gives a length of at least
      // 6.
      length = std::max(length, def->count + (decimals > 0 ? 1 : 0));
    }
  } else if (def->edit == "BMAP") {
    valueKind = ValueKind::kPicture;
    // A picture item's bSize travels in FLDDEC.
    decimals = def->bSize;
    length = std::max(length, def->count);
  } else {
    // A text item written to a column that is neither text nor char stops generation.
    if (columnType >= 0 && columnType != kColumnText && columnType != kColumnChar) {
      ShowInfoMessage("", "記入欄“%s”の“項目の型”が、出力先テーブル“%s”のフィールド“%s”の“データ型”と異なります。",
                      name.c_str(), table.c_str(), name.c_str());
      return -1;
    }
    if (columnType >= 0) {
      // The output column's length overrides any length taken from the candidates.
      length = GetColumnLength(run.outputSlot, name.c_str());
    } else if (length < 0) {
      length = def->count;
    }
  }
  if (!named) {
    // 全角 forces text even on a numeric item, keeping its decimals and bounds.
    if (def->fullWidth == "全角") {
      valueKind = ValueKind::kText;
      fullWidth = true;
    }
    zeroFill = zeroFill || def->edit == "０埋";
  }

  const std::vector<std::string> names = named ? std::vector<std::string>{name} : def->ElementNames();
  for (std::size_t element = 0; element < names.size(); ++element) {
    const std::string& rowName = names[element];
    const bool array = !named && def->IsArray();
    ScreenFieldRow row;
    row.Set("FLDNAME", rowName);
    int rowLength = length;
    if (array) {
      const int elementType = OutputColumnType(run, rowName);
      // A text column of an array element uses that element's own length.
      if (elementType == kColumnText) rowLength = GetColumnLength(run.outputSlot, rowName.c_str());
    }
    // The list numbers the title as the name: "%s%02d" from 配列開始.
    std::string rowTitle = title;
    if (array && run.List()) {
      char number[16];
      // For example firstMember 1 and element 2 give "03", so the title Temp becomes Temp03.
      std::snprintf(number, sizeof number, "%02d", def->firstMember + static_cast<int>(element));
      rowTitle += number;
    }
    // With heading kind 2 the list shows the row name instead of the title.
    row.Set("FLDTITLE", run.List() && run.headingsFromNames ? rowName : rowTitle);
    if (!named && def->IsPostalCode()) row.Set("FLDRCD", -1);
    if (typed) SetEditAndType(row, valueKind, rowLength, fullWidth, zeroFill, def);
    if (!named && def->charType == "ﾌﾗｸﾞ" && !run.List()) {
      row.Set("FLDTYPE", "GCHK");
      row.Set("FLDBCOL", "青");
      // The height grows with the overlay's entries: "a,b,c" has two commas, so 2 × 20 + 60 = 100.
      row.Set("FLDHIG", static_cast<int>(std::count(def->overlay.begin(), def->overlay.end(), ',')) * 20 + 60);
    }
    row.Set("FLDDEC", decimals);
    row.Set("FLDKOHO", candidates);
    if (!named) {
      const FieldLimits limits = FieldValueLimits(*def);
      row.Set("FLDMIN", limits.minText);
      row.Set("FLDMAX", limits.maxText);
    }
    if (kind == 'D') {
      row.Set("FLDLOCK", "Ｄ");
      row.Set("FLDTYPE", "非表");
    } else {
      // Candidates beginning with '$' lock the field; hidden key rows are locked with Ｄ and type
      // 非表 instead.
      row.Set("FLDLOCK", !candidates.empty() && candidates[0] == '$' ? "×" : "○");
    }
    int displayWidth = rowLength;
    if (run.List()) {
      row.Set("FLDLST", "○");
      displayWidth = ListDisplayWidth(run, rowLength, row.Get("FLDTITLE"));
      if (keyField) {
        row.Set("FLDX", 2);
        // The key field's row is 4 when any read item is not an array, otherwise 3.
        row.Set("FLDY", run.hasSingleField ? 4 : 3);
      }
    } else {
      std::string place = named ? "←" : def->titlePlace;
      if (place.empty() || place == "×") place = "←";
      // On the card only an array's first element keeps a title, placed above; the rest have none.
      if (array) place = element == 0 ? "↑" : "×";
      // A title above or below widens the field to at least the title's byte count.
      if (place == "↑" || place == "↓") displayWidth = std::max(displayWidth, static_cast<int>(title.size()));
      // A check box has no title and a fixed width of 20.
      if (row.Get("FLDTYPE") == "GCHK") {
        place = "×";
        displayWidth = 20;
      }
      row.Set("FLDTTL", place);
      const bool back = !named && std::atoi(def->side.c_str()) == 2;
      row.Set("FLDX", back ? 50 : 0);
      if (!named) {
        // Narrow boxes stretch X: boxWidth 5 gives (7 − 5 + 10) / 10 = 1.2, so x 100 becomes
        // FLDXSFT 120; a width of 7 or more leaves x as it is.
        const double factor = def->boxWidth < 7 ? (7 - def->boxWidth + 10) / 10.0 : 1.0;
        row.Set("FLDXSFT", static_cast<int>(std::floor(def->x * factor + 0.5)));
        // The sheet's Y is rounded to 30-unit lines and moved down two: y 95 gives 3.17, rounded
        // to 3, so FLDY 5.
        row.Set("FLDY", static_cast<int>(std::floor(def->y / 30.0 + 0.5)) + 2);
      }
      // Array elements stack one line pitch apart: element 3 at pitch 24 shifts 72.
      row.Set("FLDYSFT", static_cast<int>(element) * run.linePitch);
      row.Set("FLDCSIZ", run.charSize);
    }
    row.Set("FLDSMSU", displayWidth);
    row.Set("FLDRMSU", rowLength);
    if (AddRow(run, std::move(row)) != 0) return -1;
  }
  return 0;
}

// Returns the first definition with that name, or null when the sheet does not read it.
const SheetFieldDef* FindDef(const GenerationRun& run, const std::string& name) {
  for (const SheetFieldDef& def : run.defs) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

// Step of the read items: each with its candidates; a master look-up or a
// postal code makes the item after it the plain field its value goes to.
int WriteSheetFields(GenerationRun& run) {
  const std::string& database = g_currentSheet.outputDatabase;
  // Set by a postal code or a look-up that writes elsewhere; it is cleared on the next pass even
  // when that item is skipped, so the receiving item must come directly after in definition order.
  bool plainNext = false;
  for (const SheetFieldDef& def : run.defs) {
    const bool plain = plainNext;
    plainNext = false;
    // Check items with threshold -1 get no row.
    if (run.written.Has(def.name) || (def.IsCheck() && def.threshold == -1)) continue;
    std::string candidates;
    int length = -1;
    if (plain) {
      // The field a look-up writes into takes no candidates of its own.
    } else if (!def.condition.empty()) {
      // When both the overlay and the condition are plain comma lists, the condition lists the
      // candidates.
      if (IsPlainCommaList(def.overlay) && IsPlainCommaList(def.condition)) {
        candidates = CandidatesFromList(def.condition, &length);
      } else if (def.condition == "〃") {
        if (IsPlainCommaList(def.overlay)) {
          candidates = CandidatesFromList(def.overlay, &length);
        } else {
          length = def.decimals;
        }
      } else {
        // The second flag is set only for check items with two or more decimals.
        candidates = CandidatesFromPairs(def.condition, def.IsCheck() && def.decimals >= 2, &length);
      }
    } else if (def.IsPostalCode()) {
      candidates = std::string("#") + kPostalDictionary + "#全国住所,{ZIPCODE},ZIPCODE,ADDRESS,(10)";
      plainNext = true;
    } else if (!def.refTable.empty() && !def.keyItem.empty() && !def.fetchItem.empty()) {
      // For example table M, key K and fetched F give "#<database>#M,{K},K,F,(10)"; a suffix of ,1
      // marks writing into this item, ,3 having no write item, and no suffix a separate target
      // item next.
      candidates = "#" + database + "#" + def.refTable + ",{" + def.keyItem + "}," + def.keyItem + "," +
                   def.fetchItem + ",(10)";
      if (def.writeItem == def.name) {
        candidates += ",1";
      } else if (def.writeItem.empty()) {
        candidates += ",3";
      } else {
        plainNext = true;
      }
    }
    // Without candidates the field's own length is used, except after 〃, which keeps the length
    // taken from decimals.
    if (candidates.empty() && !plain && def.condition != "〃") length = -1;
    if (WriteFieldScreenRows(run, 'N', &def, "", length, candidates) != 0) return -1;
  }
  return 0;
}

// The reading date and time rows, each when the sheet keeps it.
int WriteReadingStampRows(GenerationRun& run) {
  // name points into g_sheetSettings, so a stamp whose column name is empty is left out.
  struct Stamp {
    const std::string* name;
    int x, size;
    const char* candidates;
    const char* place;
  };
  // The date sits at X 12, 10 wide, with CALENDAR candidates; the time at X 32, 5 wide, and on the
  // list form has no title place.
  const Stamp stamps[] = {
      {&g_sheetSettings.dateColumn, 12, 10, "CALENDAR", "←"},
      {&g_sheetSettings.timeColumn, 32, 5, "", run.List() ? "" : "←"},
  };
  for (const Stamp& s : stamps) {
    if (s.name->empty()) continue;
    ScreenFieldRow row;
    row.Set("FLDNAME", *s.name);
    row.Set("FLDTITLE", *s.name);
    row.Set("FLDTYPE", "半角");
    row.Set("FLDEDT", "左詰");
    row.Set("FLDDEC", 0);
    row.Set("FLDLOCK", "○");
    row.Set("FLDLST", run.List() ? "○" : "×");
    row.Set("FLDX", s.x);
    row.Set("FLDY", 3);
    row.Set("FLDSMSU", s.size);
    row.Set("FLDRMSU", s.size);
    row.Set("FLDKOHO", s.candidates);
    row.Set("FLDTTL", s.place);
    if (AddRow(run, std::move(row)) != 0) return -1;
  }
  return 0;
}

// One picture row per picture of the sheet, where its frame stands
// (`AddSheetPictureFields`).
int AddSheetPictureFields(GenerationRun& run) {
  std::vector<AreaFrame> frames;
  int backs = 0;
  if (ReadSheetPictures(&frames, &backs) != 0) return -1;
  // Frames before the last backs entries are the front; the rest are the back's.
  const std::size_t fronts = frames.size() - backs;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const AreaFrame& frame = frames[i];
    char name[16];
    // Pictures are named IMG01, IMG02 and so on in frame order.
    std::snprintf(name, sizeof name, "IMG%02d", static_cast<int>(i + 1));
    ScreenFieldRow row;
    row.Set("FLDNAME", name);
    row.Set("FLDTITLE", name);
    // The back's pictures stand beside the front's, as its fields do.
    row.Set("FLDX", i < fronts ? 0 : 50);
    row.Set("FLDXSFT", 10);
    // The frame's top splits into 30-unit lines and a remainder: y1 95 gives FLDY 3 and FLDYSFT 5.
    row.Set("FLDY", frame.y1 / 30);
    row.Set("FLDYSFT", frame.y1 % 30);
    row.Set("FLDHIG", frame.y2 - frame.y1);
    row.Set("FLDSMSU", frame.x2 - frame.x1);
    row.Set("FLDEDT", "BMAP");
    row.Set("FLDDEC", 2);
    row.Set("FLDTYPE", "PBUT");
    row.Set("FLDDECR", "ｱｲｺﾝ");
    row.Set("FLDKOHO", "");
    row.Set("FLDLST", "×");
    row.Set("FLDLOCK", "×");
    if (AddRow(run, std::move(row)) != 0) return -1;
  }
  return 0;
}

// The screen settings the rows follow: the card's line pitch and character
// size, the list's READER and COMPORT, from the screen's S_SCREEN row.
void ReadScreenSettings(GenerationRun& run) {
  // When the table cannot be opened or no row matches, the defaults stay; non-positive pitch or
  // size is ignored and reader is clamped to at least 1.
  const SheetDefinitionRef& sheet = g_sheetDefinition;
  const int slot = db_open_nocreate(sheet.folder.c_str(), sheet.database.c_str(), kScreenTable, sheet.kind,
                                    g_screenDefs.specFile.c_str(), "SCRTBL", "select * from S_SCREEN where SCRCODE=%s",
                                    SqlLiteral(run.screenCode.c_str()).c_str());
  if (slot < 0) return;
  if (db_toppos(slot, "SCRCODE") == 0) {
    if (GetColumnInt(slot, "SCRLPCH") > 0) run.linePitch = GetColumnInt(slot, "SCRLPCH");
    if (GetColumnInt(slot, "SCRCSIZ") > 0) run.charSize = GetColumnInt(slot, "SCRCSIZ");
    run.reader = std::max(1, GetColumnInt(slot, "READER"));
    run.comport = GetColumnInt(slot, "COMPORT");
  }
  db_close(slot);
}

// Reads 一覧表項目種別 from the MUPA_PAP row with code '0001', giving 0 when the table or row is absent.
int ListHeadingKind() {
  const SheetDefinitionRef& sheet = g_sheetDefinition;
  const int slot = db_open(sheet.folder.c_str(), sheet.database.c_str(), kPaperTable, sheet.kind, kSheetSpecSet,
                           kPaperTable, "select * from MUPA_PAP where ＯＣＲコード='0001'");
  if (slot < 0) return 0;
  const int kind = db_toppos(slot, "ＯＣＲコード") == 0 ? GetColumnInt(slot, "一覧表項目種別") : 0;
  db_close(slot);
  return kind;
}

}  // namespace

// The order below is fixed: edits saved, definitions and key items read, title column widened,
// settings read, rows built in memory, then put in place together. Any failure returns -1 and
// leaves the stored screen as it was.
int GenerateEntryScreenFields(int form, bool keepEdits) {
  GenerationRun run;
  run.form = form;
  run.screenCode = EntryScreenCode(form);
  run.keepEdits = keepEdits;
  if (keepEdits) {
    // Edits are saved before anything is built so that AddRow can reapply them.
    if (SaveScreenEdits(run.screenCode) != 0) return -1;
    run.saved = LoadScreenEdits(run.screenCode);
  }
  if (ReadSheetFieldDefs(&run.defs) != 0 || LoadSheetKeyItems() != 0) return -1;
  if (run.defs.empty()) {
    ShowInfoMessage("", "“%s”の読み取り項目が定義されていません。", g_sheetSettings.sheetName.c_str());
    return -1;
  }
  // Widened before rows are built, since FLDTITLE may hold titles longer than 60.
  if (WidenFieldTitleColumn() != 0) return -1;
  ReadScreenSettings(run);
  run.headingsFromNames = ListHeadingKind() == 2;
  for (const SheetFieldDef& def : run.defs) run.hasSingleField = run.hasSingleField || !def.IsArray();

  const CurrentSheet& sheet = g_currentSheet;
  const char* table = g_sheetSettings.outputTable.c_str();
  // The wait cursor is set only after every early return, and is restored on every path from here.
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  run.outputSlot = db_open_nocreate(sheet.outputFolder.c_str(), sheet.outputDatabase.c_str(), table,
                                    sheet.outputKind, table, "", "");
  int rc = 0;
  // Key items first: those the sheet does not read as hidden rows, the
  // sheet's key field last of them.
  for (const SheetKeyItem& key : g_sheetKeys.items) {
    if (rc != 0) break;
    const SheetFieldDef* def = FindDef(run, key.name);
    // A key item the sheet reads is written as its field with its own length; otherwise a hidden
    // 'D' row with the key's width.
    rc = def ? WriteFieldScreenRows(run, 'N', def, "", -1, "")
             : WriteFieldScreenRows(run, 'D', nullptr, key.name, key.width, "");
  }
  if (rc == 0) rc = WriteSheetFields(run);
  if (rc == 0) rc = WriteReadingStampRows(run);
  // Pictures go only on the card form.
  if (rc == 0 && !run.List()) rc = AddSheetPictureFields(run);
  // The output table is closed before the rows are put in place, whether or not the build
  // succeeded.
  if (run.outputSlot > 0) db_close(run.outputSlot);
  if (rc == 0) {
    bool arrays = false;
    // Reordering runs only when some array has more than one member.
    for (const SheetFieldDef& def : run.defs) arrays = arrays || (def.IsArray() && def.members > 1);
    if (arrays) ReorderArrayFields(&run.rows);
    rc = ReplaceScreenFieldRows(run.screenCode, run.rows);
  }
  SetCursor(previous);
  return rc;
}

int WidenFieldTitleColumn() {
  const int slot = OpenScreenFieldRows(kFieldTable, "");
  if (slot < 0) return -1;
  int rc = 0;
  // A FLDTITLE of 60 or less is widened to 200; a wider one is left alone.
  if (GetColumnLength(slot, "FLDTITLE") <= 60) rc = AlterTextColumnLength(slot, "FLDTITLE", 200);
  db_close(slot);
  return rc;
}
