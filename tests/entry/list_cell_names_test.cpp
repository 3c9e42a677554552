// A list whose columns are named like another column and a row number
// (人数 beside 人数01 .. 人数06, as a copied field and the sheets of an
// older version named them): every cell of every line shows its own
// record's value, and a value typed into any of them reaches that record
// and is there when the list opens again, on the file database (SQLite)
// and the server database (PostgreSQL).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "entry/list_form.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "foundation/files.h"
#include "screen/screen.h"
#include "tests/entry/list_form_fixture.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_fixture.h"
#include "tests/screen/screen_fixture_data.h"

namespace {

constexpr int kRecords = 9;  // more than a page

// The columns besides the key: a name, and that name followed by the
// number of every line of a page.
std::vector<std::string> CountColumns() {
  std::vector<std::string> names = {"人数"};
  for (int line = 1; line <= kPageLines; ++line) {
    char name[16];
    std::snprintf(name, sizeof name, "人数%02d", line);
    names.push_back(name);
  }
  return names;
}

// The value the table holds in the cell of `column` (its index among
// CountColumns) of record `record`, and the one typed over it.
std::string StoredValue(size_t column, int record) { return std::to_string(column) + "H" + std::to_string(record); }
std::string TypedValue(size_t column, int record) { return std::to_string(column) + "C" + std::to_string(record); }

std::string CodeOf(int record) {
  char code[8];
  std::snprintf(code, sizeof code, "%04d", record);
  return code;
}

int MakeCountTable() {
  std::string spec = "T_CNT\r\nFIELD\r\n\"コード\",\"char*\",\"CODE\",4,0,0,\"\",4\r\n";
  for (const std::string& name : CountColumns()) spec += "\"" + name + "\",\"char*\",\"" + name + "\",8,0,0,\"\",8\r\n";
  spec += "INDEX\r\n\"CODE\",\"△\"\r\nEND\r\n";
  const std::string path = std::string(GetSpecFolder()) + "\\T_CNT.SPC";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  std::fputs(spec.c_str(), file);
  std::fclose(file);
  const int drop = db_alloc_slot("", kFixtureDb, "T_CNT", -1);
  if (drop <= 0) return -1;
  ExecSlotSql(drop, "drop table T_CNT", 1);
  db_disconnect(drop);
  if (CreateTableFromSpec("", kFixtureDb, "T_CNT", -1, "", "T_CNT") != 0) return -1;
  const int slot = db_alloc_slot("", kFixtureDb, "T_CNT", -1);
  if (slot <= 0) return -1;
  const std::vector<std::string> columns = CountColumns();
  int rc = 0;
  for (int record = 1; record <= kRecords && rc == 0; ++record) {
    std::string names = "CODE", values = SqlLiteral(CodeOf(record).c_str());
    for (size_t c = 0; c < columns.size(); ++c) {
      names += "," + columns[c];
      values += "," + SqlLiteral(StoredValue(c, record).c_str());
    }
    rc = db_exec(slot, ("insert into T_CNT (" + names + ") values (" + values + ")").c_str());
  }
  db_disconnect(slot);
  return rc;
}

std::string CountScreenText() {
  char head[512];
  std::snprintf(head, sizeof head,
                "[screen]\nSCRCODE = TEST-CNT\nSCRNAME = TEST-CNT\nSCRTYPE = ﾘｽﾄI\nSCRTITLE = 人数一覧\n"
                "SCRTBL = T_CNT\nSCRDBS = SCRTEST\nSCRINP = Ｎ\nSCRCSIZ = 8\nSCRPOS = 左上\nLINCNT = %d\n"
                "SCRNO = 62\nSCRKEYFLD = 3\nSCRFKEY = 2222222222222000\n\n"
                "[field]\nFLDCODE = 001\nFLDNAME = CODE\nFLDTITLE = コード\nFLDLST = ○\nFLDTYPE = 数字\n"
                "FLDEDT = ZERO\nFLDSMSU = 4\nFLDX = 2\nFLDY = 3\n",
                kPageLines);
  std::string text = head;
  int code = 2;
  for (const std::string& name : CountColumns()) {
    char field[256];
    std::snprintf(field, sizeof field,
                  "\n[field]\nFLDCODE = %03d\nFLDNAME = %s\nFLDTITLE = %s\nFLDLST = ○\nFLDTYPE = 半角\nFLDSMSU = 6\n",
                  code++, name.c_str(), name.c_str());
    text += field;
  }
  return text;
}

// Every value of the table, "CODE:value,value,..." per record in code order.
std::vector<std::string> CountRows() {
  std::vector<std::string> rows;
  const int t = db_open("", kFixtureDb, "T_CNT", -1, "", "", "select * from T_CNT order by CODE");
  if (t < 0) return {"<no table>"};
  for (int rc = db_tfind(t, 0); rc == 0; rc = db_nread(t)) {
    std::string row = std::string(GetColumnText(t, "CODE")) + ":";
    for (const std::string& name : CountColumns()) row += std::string(GetColumnText(t, name.c_str())) + ",";
    rows.push_back(row);
  }
  db_close(t);
  return rows;
}

class ListCellNames : public ListFormTest {
 protected:
  int OpenCounts() {
    const int rc = OpenScreenDef("", kFixtureDb, "TEST-CNT", -1, -1, "", owner_);
    PumpMessages();
    return rc;
  }
  // The item of a cell, found as the list finds it.
  static int CellItem(const std::string& column, int line) {
    return ListCellItem(FindListColumn(column.c_str()), line);
  }
  static std::string Shown(const std::string& column, int line) {
    const int item = CellItem(column, line);
    if (item < 0) return "<no cell>";
    std::string text = Item(item).displayText;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // Clicks the cell, types over what it holds and leaves it with Tab.
  void TypeInto(const std::string& column, int line, const std::string& text) {
    const int item = CellItem(column, line);
    ASSERT_GE(item, 0) << column << " " << line;
    const RECT r = ItemPixelRect(item);
    ClickAt(ListWindow(), r.left + 3 - Slot(0).scrollX, r.top + 3 - Slot(0).scrollY);
    ASSERT_EQ(g_screen.currentItem, item) << "the click focuses " << column << " of line " << line;
    SendMessageA(Edit(), EM_SETSEL, 0, -1);
    TypeText(Edit(), text.c_str());
    PressKey(Edit(), VK_TAB);
  }
  void Close() {
    PostMessageA(ListWindow(), WM_CLOSE, 0, 0);
    PumpMessages();
    ASSERT_EQ(Slot(0).state, kFreeSlotState) << "the list closed";
  }
};

TEST_P(ListCellNames, EveryCellShowsAndStoresItsOwnRecord) {
  ASSERT_EQ(MakeCountTable(), 0) << Boxes();
  ASSERT_EQ(LoadTexts({{"TEST-CNT.txt", CountScreenText()}}), 1) << Boxes();
  ForgetBoxes();
  const std::vector<std::string> columns = CountColumns();
  ASSERT_EQ(OpenCounts(), 0) << Boxes();
  for (int line = 1; line <= kPageLines; ++line) {
    for (size_t c = 0; c < columns.size(); ++c) {
      EXPECT_EQ(Shown(columns[c], line), StoredValue(c, line)) << columns[c] << " of line " << line;
    }
  }
  // Every cell of the first page typed over, then one of the next page.
  for (int line = 1; line <= kPageLines; ++line) {
    for (size_t c = 0; c < columns.size(); ++c) {
      ASSERT_NO_FATAL_FAILURE(TypeInto(columns[c], line, TypedValue(c, line)));
    }
  }
  PressKey(Edit(), VK_F2);  // the next page
  ASSERT_EQ(Shown("CODE", 1), CodeOf(kPageLines + 1));
  ASSERT_NO_FATAL_FAILURE(TypeInto("人数", 2, TypedValue(0, kPageLines + 2)));
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

  std::vector<std::string> expected;
  for (int record = 1; record <= kRecords; ++record) {
    std::string row = CodeOf(record) + ":";
    for (size_t c = 0; c < columns.size(); ++c) {
      const bool typed = record <= kPageLines || (record == kPageLines + 2 && c == 0);
      row += (typed ? TypedValue(c, record) : StoredValue(c, record)) + ",";
    }
    expected.push_back(row);
  }
  EXPECT_EQ(CountRows(), expected);
  ASSERT_EQ(OpenCounts(), 0) << Boxes();
  for (int line = 1; line <= kPageLines; ++line) {
    for (size_t c = 0; c < columns.size(); ++c) {
      EXPECT_EQ(Shown(columns[c], line), TypedValue(c, line)) << columns[c] << " of line " << line << " reopened";
    }
  }
  ASSERT_NO_FATAL_FAILURE(Close());
}

INSTANTIATE_TEST_SUITE_P(Databases, ListCellNames, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
