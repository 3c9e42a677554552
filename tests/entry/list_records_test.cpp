// What the list writes under Wine, driven by keys and mouse messages: a
// record's cells, a new record and a deletion go through the bound record
// of the list's data set, and as SQL text where the list's SELECT joins
// another table; either way what was typed is there when the list opens
// again, on the file database (SQLite) and the server database
// (PostgreSQL).
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "foundation/db.h"
#include "screen/screen.h"
#include "tests/entry/form_input.h"
#include "tests/entry/list_form_fixture.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_fixture.h"
#include "tests/screen/screen_fixture_data.h"
#include "tests/support/hook_recorder.h"

namespace {

// A column beside the note that shows the note's name from M_NOTE: the
// list's SELECT joins M_NOTE.
constexpr char kNoteNameColumn[] =
    "\n[field]\nFLDCODE = 006\nFLDNAME = NOTENAME\nFLDTITLE = 備考名\nFLDLST = ○\nFLDTYPE = 半角\nFLDSMSU = 20\n"
    "FLDJOIN = T_LST.NOTE=M_NOTE.NOTE\n";

// Runs statements on the fixture's database through a slot of its own: 0 or -1.
int ExecOnFixture(const char* table, const std::vector<std::string>& statements) {
  const int slot = db_alloc_slot("", kFixtureDb, table, -1);
  if (slot <= 0) return -1;
  int rc = 0;
  for (const std::string& sql : statements) {
    if (rc == 0) rc = db_exec(slot, sql.c_str());
  }
  db_disconnect(slot);
  return rc;
}

int MakeNoteMaster() {
  const int drop = db_alloc_slot("", kFixtureDb, "M_NOTE", -1);
  if (drop <= 0) return -1;
  ExecSlotSql(drop, "drop table M_NOTE", 1);
  db_disconnect(drop);
  return ExecOnFixture("M_NOTE", {"create table M_NOTE (NOTE varchar(4), NOTENAME varchar(20))",
                                  "insert into M_NOTE values ('B2','見本')"});
}

struct ListKind {
  const char* what;
  bool joined;  // the SELECT joins M_NOTE: the list writes SQL text
};
const ListKind kListKinds[] = {{"a list of its table alone", false}, {"a list that joins a table", true}};

class ListRecords : public ListFormTest {
 protected:
  // Loads TEST-LSTK as a list of T_LST alone or joining M_NOTE.
  void LoadList(const ListKind& kind) {
    ASSERT_EQ(MakeListTable(), 0) << Boxes();
    ASSERT_EQ(MakeNoteMaster(), 0) << Boxes();
    const std::string text = ListScreenText(keyKind_, "Ｎ") + (kind.joined ? kNoteNameColumn : "");
    ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
    ForgetBoxes();
  }
};

TEST_P(ListRecords, TypedCellsNewRecordsAndDeletionsAreThereWhenTheListOpensAgain) {
  for (const ListKind& kind : kListKinds) {
    SCOPED_TRACE(kind.what);
    ASSERT_NO_FATAL_FAILURE(LoadList(kind));
    ASSERT_EQ(OpenList(), 0) << Boxes();
    TypeIntoCell("NAME", 3, "O'Hara の表ソ");
    TypeIntoCell("QTY", 4, "77");
    TypeIntoCell("PRICE", 4, "0.25");
    TypeIntoCell("NOTE", 4, "B2");
    ClickCell("NAME", 5);
    PressKey(Edit(), VK_F7);  // 0005 deleted, the codes behind one down
    PressKey(Edit(), VK_F4);  // the last record on line 1, a free line below
    TypeIntoCell("NAME", 2, "新しい品名");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"コード“0005”を削除してもよろしいですか？"});
    ForgetBoxes();
    PostMessageA(ListWindow(), WM_CLOSE, 0, 0);
    PumpMessages();
    ASSERT_EQ(Slot(0).state, kFreeSlotState) << "the list closed";
    ASSERT_EQ(OpenList(), 0) << Boxes();
    EXPECT_EQ(Cell("NAME", 3), "O'Hara の表ソ");
    EXPECT_EQ(Cell("QTY", 4), "77");
    EXPECT_EQ(Cell("PRICE", 4), "0.25");
    EXPECT_EQ(Cell("NOTE", 4), "B2");
    if (kind.joined) {
      EXPECT_EQ(Cell("NOTENAME", 4), "見本");
    }
    EXPECT_EQ(Cell("NAME", 5), "品名06") << "0006 moved down onto 0005";
    const std::vector<std::string> rows = ListTableRows();
    ASSERT_EQ(static_cast<int>(rows.size()), kListRows);
    EXPECT_EQ(rows[4], "0005:品名06");
    EXPECT_EQ(rows.back(), "0023:新しい品名") << "the new record took the code after the last";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    PostMessageA(ListWindow(), WM_CLOSE, 0, 0);
    PumpMessages();
  }
}

// Two records never share a name: a write that would is refused by the
// database, and the report tells which way the list wrote. Through the
// bound record the layer names the table it could not write or add to;
// as SQL text the statement is shown.
TEST_P(ListRecords, ARefusedWriteIsReportedByTheWayTheListWrote) {
  struct Case {
    const ListKind& kind;
    bool newRecord;       // typed on the free line after the last record, else on line 3
    std::string report;   // the last message box
  };
  const Case cases[] = {
      {kListKinds[0], false, "テーブル“T_LST”への書き込みができません。"},
      {kListKinds[0], true, "“T_LST”に登録できません。"},
      {kListKinds[1], false, "[update T_LST set NAME='品名01' where T_LST.CODE='0003']"},
      {kListKinds[1], true, "[insert into T_LST (CODE,NAME,QTY,PRICE,NOTE) values ('0024','品名01',0,0.000000,'')]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.what) + (c.newRecord ? ", a new record" : ", a stored record"));
    ASSERT_NO_FATAL_FAILURE(LoadList(c.kind));
    ASSERT_EQ(ExecOnFixture("T_LST", {"create unique index T_LST_NAME on T_LST (NAME)"}), 0) << Boxes();
    const std::vector<std::string> before = ListTableRows();
    ASSERT_EQ(OpenList(), 0) << Boxes();
    if (c.newRecord) PressKey(Edit(), VK_F4);
    TypeIntoCell("NAME", c.newRecord ? 2 : 3, "品名01");
    ASSERT_EQ(BoxTexts().size(), 2u) << "the database's refusal, then the report: " << Boxes();
    EXPECT_EQ(BoxTexts()[1], c.report);
    EXPECT_EQ(ListTableRows(), before) << "nothing was stored";
    ForgetBoxes();
    PostMessageA(ListWindow(), WM_CLOSE, 0, 0);
    PumpMessages();
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, ListRecords, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
