// The list form and the window that owns its screen, under Wine: what the
// owner sends the list (a new condition, the settings it gives the list as
// it opens) and what the list tells the owner (a new line about to be
// stored, its columns scrolled, its own range delete), with the screen's
// position codes and the keys of the edit mode; on the file database
// (SQLite) and the server database (PostgreSQL).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "entry/list_form.h"
#include "foundation/ocr_ini.h"
#include "screen/screen.h"
#include "tests/entry/form_input.h"
#include "tests/entry/list_form_fixture.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_fixture.h"
#include "tests/screen/screen_fixture_data.h"
#include "tests/support/hook_recorder.h"

namespace {

constexpr int kRangeDelete = 204;

class ListOwner : public ListFormTest {
 protected:
  int OpenWithPosition(int position) {
    const int rc = OpenScreenDef("", kFixtureDb, "TEST-LSTK", -1, position, "", owner_);
    PumpMessages();
    return rc;
  }
  int Received(UINT message) const {
    int count = 0;
    for (const ReceivedMessage& m : MessagesOf(owner_)) count += m.message == message ? 1 : 0;
    return count;
  }
  // The column and line of the focused cell ("" and 0 off the list).
  std::pair<std::string, int> FocusedCell() const {
    const int item = g_screen.currentItem;
    if (item < 0) return {"", 0};
    std::string name = Item(item).name;
    const int line = std::atoi(name.c_str() + name.size() - 2);
    return {name.substr(0, name.size() - 2), line};
  }
  void PressHolding(WPARAM key, const std::vector<BYTE>& held) {
    BYTE keys[256] = {};
    for (const BYTE k : held) keys[k] = 0x80;
    SetKeyboardState(keys);
    PressKey(Edit(), key);
    BYTE none[256] = {};
    SetKeyboardState(none);
    PumpMessages();
  }
  void PressWithShiftCtrl(WPARAM key) { PressHolding(key, {VK_SHIFT, VK_CONTROL}); }
};

// The owner gives the list's condition a new value (1142): the list shows
// the first page of the rows it now holds, its first line focused, and on
// a file database tells the owner it has done so (1143).
TEST_P(ListOwner, ANewConditionFromTheOwnerShowsTheFirstPageOfItsRows) {
  ASSERT_EQ(ExecOnList("update T_LST set NOTE='A' where CODE<='0010'"), 0);
  ASSERT_EQ(ExecOnList("update T_LST set NOTE='B' where CODE>'0010'"), 0);
  std::string text = ListScreenText(keyKind_, "Ｎ");
  ASSERT_TRUE(ChangeScreenText(&text, {{"FLDTITLE = 備考\nFLDLST = ○\n", "FLDTITLE = 備考\nFLDLST = ○\nFLDLOCK = Ｄ\n"}}));
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
  SetFieldDefault("NOTE", "A");
  ASSERT_EQ(OpenList(), 0) << Boxes();
  EXPECT_EQ(PageKeys(), PageKeysFrom(1, 10));
  PressKey(Edit(), VK_F2);
  ClickCell("NAME", 3);
  ClearMessages(owner_);
  for (const char* value : {"B", "A"}) {
    SCOPED_TRACE(value);
    ListConditionChange change{"NOTE", value};
    SendMessageA(ListWindow(), kMsgListCondition, 0, reinterpret_cast<LPARAM>(&change));
    PumpMessages();
    EXPECT_EQ(PageKeys(), value[0] == 'B' ? PageKeysFrom(11, 23) : PageKeysFrom(1, 10));
    EXPECT_EQ(FocusedCell().second, 1) << "the first line is focused";
  }
  const bool file = GetParam() == kDbKindFile;
  EXPECT_EQ(Received(kMsgListConditionDone), file ? 2 : 0);
  // A look-up's choice of the same number carries no change: nothing moves.
  PressKey(Edit(), VK_F2);
  SendMessageA(ListWindow(), kMsgListCondition, 13, 0);
  PumpMessages();
  EXPECT_EQ(PageKeys(), PageKeysFrom(7, 10));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The last page stands on its last line in the edit mode, which
// Shift+Ctrl+F11 enters (the ruled-line mode it also turns goes off with
// the second press), and in input mode where the screen's position code is
// -11; else the lines below the last row stay free for new records.
TEST_P(ListOwner, TheLastPageEndsOnTheLastLineInTheEditModeAndWherePositionMinus11) {
  struct Case {
    const char* what;
    int position;
    bool editKeys;
    int lastLine;  // the line of 0023
  };
  const Case cases[] = {
      {"input mode", -1, false, 1},
      {"Shift+Ctrl+F11", -1, true, kPageLines},
      {"position code -11", -11, false, kPageLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(OpenWithPosition(c.position), 0) << Boxes();
    ClickCell("NAME", 1);
    if (c.editKeys) {
      PressWithShiftCtrl(VK_F11);
      PressWithShiftCtrl(VK_F11);
      EXPECT_EQ(Slot(0).lineEditMode, 0);
    }
    PressKey(Edit(), VK_F4);
    EXPECT_EQ(Cell("CODE", c.lastLine), "0023");
    PressKey(Edit(), VK_ESCAPE);
    ASSERT_EQ(Slot(0).window, nullptr);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A list of consecutive codes closes the gap a deleted record leaves,
// unless its screen's position code is -11 or -12.
TEST_P(ListOwner, PositionCodesKeepTheCodesOfConsecutiveListsWhenRecordsGo) {
  struct Case {
    int position;
    const char* second;  // row 2 after 0002 is deleted
    size_t rows;
  };
  for (const Case& c : {Case{-1, "0002:品名03", 22}, Case{-11, "0003:品名03", 22}}) {
    SCOPED_TRACE(c.position);
    ASSERT_EQ(MakeListTable(), 0);
    ASSERT_EQ(OpenWithPosition(c.position), 0) << Boxes();
    ClickCell("NAME", 2);
    boxes_->Answer(IDYES);
    PressKey(Edit(), VK_F7);
    const std::vector<std::string> rows = ListTableRows();
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows[1], c.second);
    EXPECT_EQ(rows.back().substr(0, 4), c.position == -1 ? "0022" : "0023");
    PressKey(Edit(), VK_ESCAPE);
  }
}

// Before a line typed on a free line becomes a record the owner hears of
// it (1144 with the line); an owner that stores it itself answers 1, and
// the list stores nothing and empties the line.
TEST_P(ListOwner, TheOwnerMayTakeANewLineOver) {
  for (const bool takes : {true, false}) {
    SCOPED_TRACE(takes ? "the owner takes it" : "the list stores it");
    SetMessageAnswer(owner_, kMsgListNewLine, takes ? 1 : 0);
    ASSERT_EQ(OpenList(), 0) << Boxes();
    PressKey(Edit(), VK_F4);
    ClearMessages(owner_);
    TypeIntoCell("NAME", 2, "new");
    const std::vector<ReceivedMessage>& got = MessagesOf(owner_);
    int heard = 0;
    for (const ReceivedMessage& m : got) heard += m.message == kMsgListNewLine && m.wParam == 2 ? 1 : 0;
    EXPECT_EQ(heard, 1);
    const std::vector<std::string> rows = ListTableRows();
    EXPECT_EQ(rows.back(), takes ? "0023:品名23" : "0024:new");
    EXPECT_EQ(rows.size(), static_cast<size_t>(takes ? kListRows : kListRows + 1));
    EXPECT_EQ(Cell("NAME", 2), takes ? "" : "new");
    EXPECT_EQ(Cell("CODE", 2), takes ? "" : "0024");
    PressKey(Edit(), VK_ESCAPE);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Settings an owner gives its list as it opens: the record of the first
// code moves by dragging like any other, and a range delete is the
// owner's (it hears 1132 with 152; the list deletes nothing).
TEST_P(ListOwner, TheOwnersSettingsMoveTheFirstRecordAndTakeTheRangeDelete) {
  for (const bool owners : {false, true}) {
    SCOPED_TRACE(owners ? "with the owner's settings" : "without");
    ASSERT_EQ(MakeListTable(), 0);
    ASSERT_EQ(OpenList(), 0) << Boxes();
    ListOwnerSettings settings;
    settings.firstRecordMovable = owners;
    settings.ownerDeletesRanges = owners;
    SetListOwnerSettings(settings);
    ForgetBoxes();
    ClickCell("NAME", 1);
    PressKey(Edit(), VK_F12);
    const RECT from = ItemPixelRect(ResolveFieldRef(0, "NAME01"));
    const RECT to = ItemPixelRect(ResolveFieldRef(0, "NAME03"));
    PostMessageA(ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.left + 3, from.top + 3));
    PostMessageA(ListWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.left + 3, to.top + 3));
    PostMessageA(ListWindow(), WM_LBUTTONUP, 0, MAKELPARAM(to.left + 3, to.top + 3));
    PumpMessages();
    std::vector<std::string> rows = ListTableRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kListRows));
    if (owners) {
      EXPECT_EQ(rows[0], "0001:品名02");
      EXPECT_EQ(rows[2], "0003:品名01");
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"コード“0001”を“0003”に移動してもよろしいですか？"});
    } else {
      EXPECT_EQ(rows[0], "0001:品名01");
      EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"コード“0001”を“0003”に移動してもよろしいですか？",
                                                      "先頭の項目（キー項目）は、移動できません。"}));
    }
    PressKey(Edit(), VK_F12);
    ForgetBoxes();
    ClearMessages(owner_);
    ChooseMenuCommand(kRangeDelete);
    ASSERT_GT(TopSlot(), 0);
    PressKey(Slot(TopSlot()).editControl, VK_F1);
    PumpMessages();
    int asked = 0;
    for (const ReceivedMessage& m : MessagesOf(owner_)) asked += m.message == kMsgFieldMessage && m.wParam == 61 ? 1 : 0;
    EXPECT_EQ(asked > 0, owners);
    if (owners) {
      EXPECT_EQ(GetLastFieldKey(), kListOwnerRangeDelete);
    }
    EXPECT_EQ(ListTableRows().size(), owners ? static_cast<size_t>(kListRows) : 0u);
    EXPECT_EQ(BoxTexts().empty(), owners) << "the list asks before its own delete";
    PressKey(Edit(), VK_ESCAPE);
  }
}

// F5 copies the line above onto a free line under the next key; started on
// the key column it goes on to the next cell, elsewhere the focus stays.
TEST_P(ListOwner, ACopyStartedOnTheKeyGoesOnToTheNextCell) {
  keyKind_ = 1;
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", ListScreenText(1, "○")}}), 1) << Boxes();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  PressKey(Edit(), VK_F4);
  struct Case {
    const char* clicked;
    int line;
    const char* focused;
    const char* code;
  };
  for (const Case& c : {Case{"CODE", 2, "NAME", "0024"}, Case{"NOTE", 3, "NOTE", "0025"}}) {
    SCOPED_TRACE(c.clicked);
    ClickCell(c.clicked, c.line);
    PressKey(Edit(), VK_F5);
    PumpMessages();
    EXPECT_EQ(ListTableRows().back(), std::string(c.code) + ":品名23");
    EXPECT_EQ(FocusedCell(), std::make_pair(std::string(c.focused), c.line));
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Page Up and Page Down scroll a repeating group of columns; each scroll
// tells the owner (1155 with the screen number), a scroll at a bound does
// nothing.
TEST_P(ListOwner, ScrolledColumnsAreToldToTheOwner) {
  std::string text = ListScreenText(keyKind_, "Ｎ");
  text += "\n[field]\nFLDCODE = 006\nFLDNAME = SC\nFLDTITLE = 点\nFLDLST = ○\nFLDTYPE = 数字\nFLDSMSU = 3\n"
          "FLDARCNT = 5\nFLDCLCNT = 2\n";
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
  ASSERT_EQ(OpenList(), 0) << Boxes();
  ClickCell("NAME", 1);
  struct Step {
    WPARAM key;
    int told;  // 1155 heard so far
  };
  ClearMessages(owner_);
  for (const Step& s : {Step{VK_PRIOR, 1}, Step{VK_PRIOR, 1}, Step{VK_NEXT, 2}, Step{VK_NEXT, 2}}) {
    PressKey(Edit(), s.key);
    PumpMessages();
    EXPECT_EQ(Received(kMsgListColumnsScrolled), s.told);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Enter on a row of a selection list gives the owner its record; the list
// closes unless the owner took it, or its position code is -5.
TEST_P(ListOwner, PositionMinus5KeepsASelectionListOpenAfterAPick) {
  std::string text = ListScreenText(3, "Ｎ");
  text.replace(text.find("ﾘｽﾄI"), std::string("ﾘｽﾄI").size(), "ﾘｽﾄS");
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
  SetMessageAnswer(owner_, kMsgRecordPicked, 0);
  for (const int position : {-1, -5}) {
    SCOPED_TRACE(position);
    ASSERT_EQ(OpenWithPosition(position), 0) << Boxes();
    PressKey(Edit(), VK_DOWN);
    PressKey(Edit(), VK_RETURN);
    EXPECT_STREQ(GetPickedListKey(), "0002");
    EXPECT_EQ(Slot(0).state != kFreeSlotState, position == -5);
    if (Slot(0).state != kFreeSlotState) PressKey(Edit(), VK_ESCAPE);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Ctrl+F12 writes the screen's document instead of turning the edit mode;
// F12 alone turns it.
TEST_P(ListOwner, CtrlF12WritesTheScreensDocumentAndF12AloneTurnsTheEditMode) {
  ASSERT_EQ(OpenWithPosition(-1), 0) << Boxes();
  ClickCell("NAME", 1);
  ForgetBoxes();
  boxes_->Answer(IDNO);
  PressHolding(VK_F12, {VK_CONTROL});
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind("ドキュメントファイル“", 0), 0u) << BoxTexts()[0];
  EXPECT_EQ(g_listForm.editMode, 0);
  ForgetBoxes();
  PressKey(Edit(), VK_F12);
  EXPECT_NE(g_listForm.editMode, 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The owner's close (1131) offers to drop the table when Shift and Ctrl
// were held at the list's last command and Alt is held now: Shift+Ctrl+F11
// counts; a page move after it, whatever was held, leaves nothing to offer
// (a page move reads no keys).
TEST_P(ListOwner, TheOwnersCloseOffersToDropTheTableOnlyAfterTheEditModesShiftCtrlKey) {
  struct Case {
    const char* what;
    bool pageMoveAfter;
    bool asked;
  };
  const Case cases[] = {
      {"Shift+Ctrl+F11 the last command", false, true},
      {"a page move with Shift+Ctrl held after it", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(OpenWithPosition(-1), 0) << Boxes();
    ClickCell("NAME", 1);
    // The second press turns the ruled-line mode off again, which would
    // keep the page keys from the list.
    PressWithShiftCtrl(VK_F11);
    PressWithShiftCtrl(VK_F11);
    if (c.pageMoveAfter) {
      PressWithShiftCtrl(VK_F2);
      ASSERT_EQ(Cell("CODE", 1), "0007") << "the page moved";
    }
    ForgetBoxes();
    boxes_->Answer(IDNO);
    BYTE keys[256] = {};
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(ListWindow(), kMsgCloseWindow, 0, 0);
    BYTE none[256] = {};
    SetKeyboardState(none);
    PumpMessages();
    EXPECT_EQ(Slot(0).state, kFreeSlotState) << "the list closed";
    ASSERT_EQ(BoxTexts().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(BoxTexts()[0].find("を削除してもよろしいですか？"), std::string::npos) << BoxTexts()[0];
    }
    EXPECT_EQ(ListTableRows().size(), static_cast<size_t>(kListRows)) << "the table stays";
  }
}

// A list its owner builds in list mode 3 opens on the key the list
// remembers: the record a selection list picked last, again after it was
// closed and opened, or the key the owner gave; without one, on its first
// page.
TEST_P(ListOwner, ListMode3OpensOnTheRecordPickedLast) {
  const auto openInMode3 = [this] {
    ASSERT_EQ(OpenScreenDataSet("", kFixtureDb, "T_LST", -1, "", "", 0, kRememberedKeyListKind), 0) << Boxes();
    ListColumn code;
    code.name = "CODE";
    code.title = "コード";
    code.width = 4;
    ListColumn name = code;
    name.name = "NAME";
    name.title = "品名";
    name.width = 20;
    g_list.columns = {code, name};
    ASSERT_EQ(CreateScreenWindow(ListWindow(), 62, 2, 3, -2, -2, kPageLines, 7, kRememberedKeyListKind, 1, 1, 0,
                                 "2222222222222000", "品目", 0, 0),
              0)
        << Boxes();
    PumpMessages();
  };
  std::string text = ListScreenText(3, "Ｎ");
  text.replace(text.find("ﾘｽﾄI"), std::string("ﾘｽﾄI").size(), "ﾘｽﾄS");
  ASSERT_EQ(LoadTexts({{"TEST-LSTK.txt", text}}), 1) << Boxes();
  SetMessageAnswer(owner_, kMsgRecordPicked, 0);
  ASSERT_EQ(OpenWithPosition(-1), 0) << Boxes();
  PressKey(Edit(), VK_F2);
  for (int down = 0; down < 3; ++down) PressKey(Edit(), VK_DOWN);
  const std::string picked = Cell("CODE", 4);
  ASSERT_EQ(picked, "0010");
  PressKey(Edit(), VK_RETURN);
  ASSERT_EQ(Slot(0).state, kFreeSlotState) << "the pick closed the list";
  EXPECT_EQ(GetPickedListKey(), picked);
  struct Case {
    const char* what;
    const char* given;  // the owner's key, nullptr for none
    std::vector<std::string> page;
  };
  const Case cases[] = {
      {"the record picked", nullptr, PageKeysFrom(10, 15)},
      {"again after closing", nullptr, PageKeysFrom(10, 15)},
      {"the owner's key", "0021", PageKeysFrom(21, 23)},
      {"a key gone: the next record", "0018x", PageKeysFrom(19, 23)},
      {"none: the first page", "", PageKeysFrom(1, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.given) RememberListKey(c.given);
    openInMode3();
    EXPECT_EQ(PageKeys(), c.page);
    PressKey(Edit(), VK_ESCAPE);
    ASSERT_EQ(Slot(0).state, kFreeSlotState);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Databases, ListOwner, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
