// A screen's layout in design mode under Wine, as the designer changes it
// with the keyboard and the mouse: Shift with an arrow moves every field
// the window shows by a character or a row and stores the places in
// S_FIELD, so the screen opens again as moved; an item dragged shows its
// place in a tip beside it until it is dropped. Runs on the file database
// (SQLite) and on the server database (PostgreSQL).
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "designer/item_dragging.h"
#include "foundation/db.h"
#include "foundation/db_sql.h"
#include "screen/screen.h"
#include "tests/foundation/db_test_support.h"
#include "tests/screen/screen_db_fixture.h"
#include "tests/screen/screen_fixture.h"
#include "tests/screen/screen_fixture_data.h"

namespace {

constexpr char kCard[] = "TEST-CARD";

class ScreenLayout : public ScreenDbTest {
 protected:
  void RegisterWindows() override {
    UseRecordingWorkWindows();
    g_lineEdit = RuledLineEditState();
    InstallDesignModeCalls();
  }

  // Opens the card in slot 0, as its menu button does.
  void OpenCard() { ASSERT_EQ(OpenScreen("", kFixtureDb, kCard, -1, -1, "P1"), 0) << Boxes(); }

  // Design mode entered or left as the designer does, with Ctrl+Shift+F11.
  static void ToggleDesign() {
    SelectWindowSlot(0);
    HoldModifiers(true, true);
    PressKey(Slot(0).editControl, VK_F11);
    HoldModifiers(false, false);
  }

  static void ShiftArrow(WPARAM key) {
    HoldModifiers(true, false);
    PressKey(Slot(0).editControl, key);
    HoldModifiers(false, false);
  }

  // FLDX,FLDY of the card's S_FIELD rows by FLDNAME.
  static std::map<std::string, std::string> StoredPlaces() {
    std::map<std::string, std::string> places;
    const int t = db_open("", kFixtureDb, kFieldTable, g_screenDefs.screenDbKind, "FSCRTBL3.SPC", "FLDTBL",
                          "select * from S_FIELD where SCRCODE='TEST-CARD'");
    if (t < 0) return {{"?", "?"}};
    for (int rc = db_toppos(t, "FLDCODE"); rc == 0; rc = db_nread(t)) {
      // GetColumnAsText gives one buffer for every call: each is kept at once.
      const std::string x = GetColumnAsText(t, "FLDX");
      places[GetColumnText(t, "FLDNAME")] = x + "," + GetColumnAsText(t, "FLDY");
    }
    db_close(t);
    return places;
  }

  static const ScreenItem& ItemNamed(const char* name) { return Item(ResolveFieldRef(0, name)); }
};

TEST_P(ScreenLayout, ShiftWithAnArrowMovesTheFieldsAndTheScreenOpensAgainAsMoved) {
  OpenCard();
  const std::map<std::string, std::string> before = StoredPlaces();
  ASSERT_EQ(before.at("NAME"), "14,5");
  const int column = ItemNamed("NAME").column, row = ItemNamed("NAME").row;
  const int pixelX = ItemNamed("NAME").pixelX;
  ToggleDesign();
  ASSERT_EQ(Slot(0).lineEditMode, 1);
  ShiftArrow(VK_RIGHT);
  ShiftArrow(VK_RIGHT);
  ShiftArrow(VK_DOWN);
  ShiftArrow(VK_UP);
  ShiftArrow(VK_DOWN);
  EXPECT_EQ(ItemNamed("NAME").column, column + 2);
  EXPECT_EQ(ItemNamed("NAME").row, row + 1);
  EXPECT_EQ(ItemNamed("NAME").pixelX, pixelX + 2 * Slot(0).fontUnit) << "laid out at once";
  const std::map<std::string, std::string> after = StoredPlaces();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, place] : before) {
    SCOPED_TRACE(name);
    const int x = std::stoi(place), y = std::stoi(place.substr(place.find(',') + 1));
    EXPECT_EQ(after.at(name), std::to_string(x + 2) + "," + std::to_string(y + 1));
  }
  ToggleDesign();
  EXPECT_TRUE(BoxTexts().empty()) << Boxes();
  CloseSlot(0);

  OpenCard();
  EXPECT_EQ(ItemNamed("NAME").column, column + 2);
  EXPECT_EQ(ItemNamed("NAME").row, row + 1);
  CloseSlot(0);
}

// While an item is dragged its caption, name, column and row are shown
// below it; the drop takes the tip away.
TEST_P(ScreenLayout, ADraggedItemShowsItsPlaceBesideItUntilDropped) {
  OpenCard();
  ToggleDesign();
  const HWND window = Slot(0).window;
  const HWND tip = Slot(0).statics[0];
  ASSERT_TRUE(tip);
  const ScreenItem& name = ItemNamed("NAME");
  const int unit = Slot(0).fontUnit;
  const POINT grab{name.pixelX + 4 - Slot(0).scrollX, name.pixelY + name.pixelHeight / 2 - Slot(0).scrollY};
  ClickAt(window, grab.x, grab.y, false);
  EXPECT_NE(Slot(0).boxTexts[0], "") << "shown at the grab";
  PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 3 * unit, grab.y));
  PumpMessages();
  char expected[128];
  std::snprintf(expected, sizeof expected, "品名(NAME) [%3d:%3d]", ItemNamed("NAME").pixelX / unit,
                (ItemNamed("NAME").pixelY - Slot(0).topMargin) / Slot(0).rowPitch);
  EXPECT_EQ(Slot(0).boxTexts[0], expected);
  RECT shown;
  GetWindowRect(tip, &shown);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&shown), 2);
  EXPECT_GE(shown.top, ItemNamed("NAME").pixelY + ItemNamed("NAME").pixelHeight - Slot(0).scrollY) << "below it";
  EXPECT_GT(shown.right, shown.left);
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + 3 * unit, grab.y));
  PumpMessages();
  GetWindowRect(tip, &shown);
  EXPECT_EQ(shown.right, shown.left) << "the drop takes it away";
  EXPECT_EQ(Slot(0).boxTexts[0], "");
  EXPECT_EQ(StoredPlaces().at("NAME"), "17,5") << "dropped three characters right";
  ToggleDesign();
  CloseSlot(0);
}

// The rows of the card by FLDNAME: "FLDX,FLDY,FLDYSFT".
std::map<std::string, std::string> StoredRows(const char* code) {
  std::map<std::string, std::string> rows;
  const int t = db_open("", kFixtureDb, kFieldTable, g_screenDefs.screenDbKind, "FSCRTBL3.SPC", "FLDTBL",
                        "select * from S_FIELD where SCRCODE=%s", SqlLiteral(code).c_str());
  if (t < 0) return {{"?", "?"}};
  for (int rc = db_toppos(t, "FLDCODE"); rc == 0; rc = db_nread(t)) {
    // GetColumnAsText gives one buffer for every call: each is kept at once.
    const std::string x = GetColumnAsText(t, "FLDX");
    const std::string y = GetColumnAsText(t, "FLDY");
    rows[GetColumnText(t, "FLDNAME")] = x + "," + y + "," + GetColumnAsText(t, "FLDYSFT");
  }
  db_close(t);
  return rows;
}

// An item dragged by the mouse from a point inside it, `dx` and `dy`
// pixels, in two moves.
void DragItem(const char* name, int dx, int dy) {
  const WindowSlot& s = Slot(0);
  const ScreenItem& it = Item(ResolveFieldRef(0, name));
  const POINT grab{it.pixelX + 4 - s.scrollX, it.pixelY + it.pixelHeight / 2 - s.scrollY};
  PostMessageA(s.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
  PostMessageA(s.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + dx / 2, grab.y + dy / 2));
  PostMessageA(s.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + dx, grab.y + dy));
  PostMessageA(s.window, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + dx, grab.y + dy));
  PumpMessages();
}

// Dropped on the grid, an item stands centred in the row that holds its
// centre: the offset that centres it is stored with its row, and the card
// opens again with the item where the drop left it. An item taller than
// two rows counts its row from nearer its top.
TEST_P(ScreenLayout, ADroppedFieldStandsCentredInItsRowAndOpensAgainThere) {
  // Rows of 25 pixels (font unit 8); heights 3 x size - 1.
  ASSERT_EQ(LoadTexts({{"s.txt", "[screen]\nSCRCODE=SIZE-CARD\nSCRTYPE=ｶｰﾄﾞ\nSCRTBL=T_ITEMS\nSCRDBS=SCRTEST\n"
                                 "SCRCSIZ=8\nSCRWID=72\nSCRHIG=20\nSCRPOS=左上\nSCRNO=32\n"
                                 "[field]\nFLDCODE=001\nFLDNAME=CODE\nFLDSMSU=4\nFLDX=14\nFLDY=3\n"
                                 "[field]\nFLDCODE=002\nFLDNAME=NAME\nFLDSMSU=10\nFLDCSIZ=14\nFLDX=14\nFLDY=6\n"
                                 "[field]\nFLDCODE=003\nFLDNAME=QTY\nFLDSMSU=2\nFLDCSIZ=34\nFLDX=40\nFLDY=10\n"}}),
            1)
      << Boxes();
  struct Case {
    const char* name;
    int dy;              // pixels dragged down
    const char* stored;  // FLDX,FLDY,FLDYSFT
    int pixelY;          // below the top margin
  };
  const Case cases[] = {
      // 23 high: centre 75 + 30 + 11 in row 4, one pixel from its top.
      {"CODE", 30, "14,4,1", 4 * 25 + 1},
      // 41 high: centre 150 + 40 + 20 in row 8, 8 pixels above it.
      {"NAME", 40, "14,8,-8", 8 * 25 - 8},
      // 101 high, four rows: centre 250 + 12 + 50 in row 12, taken a row
      // up, 38 pixels above row 11.
      {"QTY", 12, "40,11,-38", 11 * 25 - 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(OpenScreen("", kFixtureDb, "SIZE-CARD", -1, -1, ""), 0) << Boxes();
    ASSERT_EQ(Slot(0).rowPitch, 25);
    ToggleDesign();
    DragItem(c.name, 0, c.dy);
    EXPECT_EQ(StoredRows("SIZE-CARD").at(c.name), c.stored) << Boxes();
    EXPECT_EQ(ItemNamed(c.name).pixelY - Slot(0).topMargin, c.pixelY) << "shown where it is stored";
    ToggleDesign();
    CloseSlot(0);
    ASSERT_EQ(OpenScreen("", kFixtureDb, "SIZE-CARD", -1, -1, ""), 0) << Boxes();
    EXPECT_EQ(ItemNamed(c.name).pixelY - Slot(0).topMargin, c.pixelY) << "opened again where it was dropped";
    CloseSlot(0);
  }
  EXPECT_TRUE(BoxTexts().empty()) << Boxes();
}

// The card's four scores are one repeating field: dropping its first
// member takes the other three along at once, each standing where the card
// opened again shows it. The copies themselves do not move alone.
TEST_P(ScreenLayout, ADroppedRepeatingFieldTakesItsCopiesAlongAtOnce) {
  OpenCard();
  ToggleDesign();
  const char* const members[] = {"SCORE01", "SCORE02", "SCORE03", "SCORE04"};
  std::vector<POINT> before;
  for (const char* name : members) before.push_back({ItemNamed(name).pixelX, ItemNamed(name).pixelY});
  const int unit = Slot(0).fontUnit, grid = Slot(0).rowPitch;
  DragItem("SCORE03", 5 * unit, 2 * grid);
  EXPECT_EQ(StoredRows(kCard).at("SCORE"), "14,12,0") << "a copy is not moved alone";
  EXPECT_EQ(ItemNamed("SCORE03").pixelX, before[2].x);

  DragItem("SCORE01", 3 * unit, grid);
  const std::string stored = StoredRows(kCard).at("SCORE");
  ASSERT_EQ(stored.substr(0, 6), "17,13,") << Boxes();
  const int shift = (grid - ItemNamed("SCORE01").pixelHeight) / 2;
  EXPECT_EQ(stored, "17,13," + std::to_string(shift));
  std::vector<POINT> dropped;
  for (size_t k = 0; k < std::size(members); ++k) {
    SCOPED_TRACE(members[k]);
    const ScreenItem& it = ItemNamed(members[k]);
    EXPECT_EQ(it.pixelX, before[k].x + 3 * unit);
    EXPECT_EQ(it.pixelY, before[k].y + grid + shift);
    dropped.push_back({it.pixelX, it.pixelY});
  }
  ToggleDesign();
  CloseSlot(0);

  OpenCard();
  for (size_t k = 0; k < std::size(members); ++k) {
    SCOPED_TRACE(members[k]);
    EXPECT_EQ(ItemNamed(members[k]).pixelX, dropped[k].x);
    EXPECT_EQ(ItemNamed(members[k]).pixelY, dropped[k].y);
  }
  CloseSlot(0);
  EXPECT_TRUE(BoxTexts().empty()) << Boxes();
}

// A form's window lays a multi-line item out two columns a character, on
// odd columns from 5, and counts its rows from the bottom of the page. A
// dropped item keeps to an odd column, its place tip and its row give the
// character and the line it stands on, and the form opens again there.
TEST_P(ScreenLayout, AFormsItemDroppedKeepsToTheFormsCharacters) {
  struct Case {
    int dx;              // pixels dragged right, a character being 8
    const char* stored;  // FLDX,FLDY
    int column;          // of the window
    int tipColumn;       // the character the tip shows while it is dragged
  };
  const Case cases[] = {
      {8, "10,4", 25, 11},   // to column 26, even: back to 25
      {16, "11,4", 27, 11},  // the next character
      {-8, "9,4", 23, 10},   // to column 24, even: down to 23
      {-12, "9,4", 23, 9},   // 4 pixels past column 24 rounds down to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    // Each case from the item's first place: ten characters in, four lines
    // up from the bottom.
    ASSERT_EQ(LoadTexts({{"n.txt", "[screen]\nSCRCODE=NOTE-CARD\nSCRTYPE=ｶｰﾄﾞ\nSCRTBL=T_ITEMS\nSCRDBS=SCRTEST\n"
                                   "SCRCSIZ=8\nSCRWID=72\nSCRHIG=20\nSCRPOS=左上\nSCRNO=33\n"
                                   "[field]\nFLDCODE=001\nFLDNAME=NAME\nFLDTITLE=備考\nFLDTYPE=OMRF\nFLDSMSU=10\n"
                                   "FLDRMSU=3\nFLDX=10\nFLDY=4\n"}}),
              1)
        << Boxes();
    ASSERT_EQ(OpenScreen("", kFixtureDb, "NOTE-CARD", -1, -1, ""), 0) << Boxes();
    ASSERT_EQ(Slot(0).fontUnit, 8);
    // No screen the program ships is a form shown in a window: the card's
    // window, given a form's kind, stands for one.
    Slot(0).windowKind = kWindowKindList;
    ASSERT_EQ(ItemNamed("NAME").column, 25);
    ToggleDesign();
    const WindowSlot& s = Slot(0);
    const ScreenItem& it = ItemNamed("NAME");
    const POINT grab{it.pixelX + 4 - s.scrollX, it.pixelY + it.pixelHeight / 2 - s.scrollY};
    PostMessageA(s.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    PostMessageA(s.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + c.dx, grab.y));
    PumpMessages();
    char tip[64];
    std::snprintf(tip, sizeof tip, "備考(NAME) [%3d:%3d]", c.tipColumn, 4);
    EXPECT_EQ(s.boxTexts[0], tip);
    PostMessageA(s.window, WM_LBUTTONUP, 0, MAKELPARAM(grab.x + c.dx, grab.y));
    PumpMessages();
    const std::string stored = StoredRows("NOTE-CARD").at("NAME");
    EXPECT_EQ(stored.substr(0, stored.rfind(',')), c.stored) << Boxes();
    EXPECT_EQ(ItemNamed("NAME").column, c.column);
    EXPECT_EQ(ItemNamed("NAME").pixelX, c.column * 8 + 1);
    ToggleDesign();
    CloseSlot(0);
    ASSERT_EQ(OpenScreen("", kFixtureDb, "NOTE-CARD", -1, -1, ""), 0) << Boxes();
    EXPECT_EQ(ItemNamed("NAME").column, c.column) << "opened again where it was dropped";
    CloseSlot(0);
  }
  EXPECT_TRUE(BoxTexts().empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Databases, ScreenLayout, testing::Values(kDbKindFile, kDbKindServer), KindName);

}  // namespace
