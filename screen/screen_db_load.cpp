// Loading screen texts (screen_text.h) into a screen database through the
// database layer, so the stored bytes are those every later query meets on
// either database. Every text is read and checked before anything is
// written; each screen then replaces the rows stored under its code.
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/msgbox.h"
#include "foundation/spc_file.h"
#include "foundation/utf8_text.h"
#include "screen/screen.h"
#include "screen/screen_text.h"

namespace {

// Keeps each parsed text with its path, so that a failure to store it can name the file.
struct LoadedText {
  std::string file;
  ScreenText text;
};

// The texts of a folder in the order of their names.
std::vector<std::string> TextFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // Only names ending in .txt are found and directories are skipped. A missing or empty folder
  // gives an empty list. Sorting the names fixes the order in which screens are checked and
  // stored.
  const HANDLE search = FindFirstFileA((folder + "\\*.txt").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadColumns(ScreenTableColumns& columns) {
  // The column lists of the three tables come from the SCRTBL, FLDTBL and LINTBL sections of the
  // spec file. A missing spec file is reported here and gives false.
  const std::string path = BuildSpecPath(GetSpecFolder(), g_screenDefs.specFile.c_str());
  std::string spec;
  if (!ReadWholeFile(path.c_str(), spec)) {
    ShowInfoMessage("", "%s はありません。", path.c_str());
    return false;
  }
  columns.screen = ParseSpecColumns(spec, "SCRTBL").columns;
  columns.field = ParseSpecColumns(spec, "FLDTBL").columns;
  columns.line = ParseSpecColumns(spec, "LINTBL").columns;
  return true;
}

// Reads and checks every text: false after the message of the first fault.
bool ReadTexts(const std::string& folder, const ScreenTableColumns& columns, std::vector<LoadedText>& texts) {
  // Screen codes already seen. A second file with the same code stops the whole load, before any
  // table is opened or written.
  std::set<std::string> codes;
  for (const std::string& name : TextFiles(folder)) {
    const std::string path = folder + "\\" + name;
    std::string raw, text;
    if (!ReadWholeFile(path.c_str(), raw)) {
      ShowInfoMessage("", "画面定義ファイル“%s”を読めません。", path.c_str());
      return false;
    }
    if (!Utf8ToProgramText(raw, text)) {
      ShowInfoMessage("", "画面定義ファイル“%s”は UTF-8 でないか、Shift-JIS にない文字を含みます。",
                      path.c_str());
      return false;
    }
    // The path is kept as given, folder included, for later messages.
    LoadedText loaded{path, {}};
    ScreenTextError error;
    if (!ParseScreenText(text, columns, loaded.text, error)) {
      ShowInfoMessage("", "画面定義ファイル“%s”の %d 行目：%s", path.c_str(), error.lineNumber,
                      error.message.c_str());
      return false;
    }
    if (!codes.insert(loaded.text.Code()).second) {
      ShowInfoMessage("", "画面“%s”が二つの画面定義ファイルにあります。(%s)", loaded.text.Code().c_str(),
                      path.c_str());
      return false;
    }
    texts.push_back(std::move(loaded));
  }
  return true;
}

// The three tables opened for writing (made from their descriptions when
// missing); each slot is -1 until opened.
struct TableSlots {
  // Each table stays -1 until opened. The destructor runs on every return from LoadScreenTexts and
  // closes the tables that were opened.
  int screen = -1, field = -1, line = -1;
  ~TableSlots() {
    for (int slot : {screen, field, line}) {
      if (slot > 0) db_close(slot);
    }
  }
};

int OpenForWriting(const char* folder, const char* database, const char* table, const char* section) {
  // The select matches only rows whose SCRCODE is empty. The slot is used for db_exec and db_add,
  // not for reading stored screens.
  return db_open(folder, database, table, g_screenDefs.screenDbKind, g_screenDefs.specFile.c_str(), section,
                 "select * from %s where SCRCODE=''", table);
}

int AddRow(int slot, const ScreenTextRow& row) {
  // The record is cleared before each row, so columns this row does not set start empty.
  db_clear(slot);
  for (const auto& value : row.values) SetColumnFromText(slot, value.first.c_str(), value.second.c_str());
  return db_add(slot);
}

int StoreScreen(const TableSlots& t, const ScreenText& text) {
  const std::string code = SqlLiteral(text.Code().c_str());
  // The screen's old rows are deleted from all three tables before any new row is added. Any
  // failure returns -1 at once, and rows already deleted or added are left as they are.
  for (const auto& [slot, table] : {std::pair<int, const char*>{t.screen, kScreenTable},
                                    {t.field, kFieldTable}, {t.line, kLineTable}}) {
    const std::string remove = std::string("delete from ") + table + " where SCRCODE=" + code;
    if (db_exec(slot, remove.c_str()) != 0) return -1;
  }
  if (AddRow(t.screen, text.screen) != 0) return -1;
  for (const ScreenTextRow& row : text.fields) {
    if (AddRow(t.field, row) != 0) return -1;
  }
  for (const ScreenTextRow& row : text.lines) {
    if (AddRow(t.line, row) != 0) return -1;
  }
  return 0;
}

}  // namespace

int LoadScreenTexts(const char* textFolder, const char* dbFolder, const char* database) {
  ScreenTableColumns columns;
  if (!ReadColumns(columns)) return -1;
  std::vector<LoadedText> texts;
  if (!ReadTexts(textFolder, columns, texts)) return -1;
  // With no texts, 0 is returned and the database is never opened.
  if (texts.empty()) return 0;
  TableSlots t;
  // The tables open in a fixed order. A failure returns -1, and only the tables opened before it
  // are closed.
  t.screen = OpenForWriting(dbFolder, database, kScreenTable, "SCRTBL");
  if (t.screen < 0) return -1;
  t.field = OpenForWriting(dbFolder, database, kFieldTable, "FLDTBL");
  if (t.field < 0) return -1;
  t.line = OpenForWriting(dbFolder, database, kLineTable, "LINTBL");
  if (t.line < 0) return -1;
  // Screens are stored in file-name order. A failure stops at that file, and the screens before it
  // stay stored.
  for (const LoadedText& loaded : texts) {
    if (StoreScreen(t, loaded.text) != 0) {
      ShowInfoMessage("", "画面定義ファイル“%s”を保存できません。", loaded.file.c_str());
      return -1;
    }
  }
  // On success the result is the number of screens stored, one for each text file.
  return static_cast<int>(texts.size());
}
