// The sheet canvas in design mode as its user works it, from the menu of the
// program with the settings it ships, on a new definition: a click or a
// drag is the field's only on its boxes and its caption, elsewhere it
// draws a ruled line and the menu is the sheet's; a copy of a field stands
// beside it within the paper under a name of its own, or is refused.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/field_editor.h"
#include "designer/sheet_settings.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "tests/program/survey_walk.h"
#include "tests/support/table_rows.h"

namespace {

using testing::ElementsAre;

// A check field or a write-in field made from the canvas's menu, in
// millimetres: its boxes' width, height and gap; rows of choices filled
// across (1) or down each column (2).
struct FieldDesign {
  const char* name;
  const char* title;
  int xMm, yMm, boxes, widthMm, heightMm, gapMm;
  const char* choices;  // null: a write-in field
  int arrangement, rows, rowGapMm;
  const char* values;   // 取得する内容, or null
};

class CanvasDesign : public SurveyWalk {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    StartWalk("canvas_design");
    if (HasFatalFailure() || IsSkipped()) return;
    ChooseNewDefinition("LAYOUT");
    CreateDirectoryA((folder() + "\\data").c_str(), nullptr);
    // Its ruled lines drawn on the canvas.
    TypeSheetSettings({{"テーブル", "ANSWERS"}, {"罫線", "1"}});
    if (HasFatalFailure()) return;
    bench_ = OpenBench(kCmdDesign);
    ChooseMenuLine(Dots(100, 280), 1);  // フォーム編集開始
    canvas_ = SlotOfWindow(Canvas());
    ASSERT_GE(canvas_, 0);
    ASSERT_EQ(Slot(canvas_).lineEditMode, 1) << testing::PrintToString(Boxes());
  }

  void Make(const FieldDesign& f) {
    Fields fields{{"領域名", f.name},
                  {"タイトル", f.title},
                  {"文字数", std::to_string(f.boxes)},
                  {"横幅", std::to_string(f.widthMm)},
                  {"高さ", std::to_string(f.heightMm)},
                  {"Ｂサイズ", std::to_string(f.gapMm)}};
    std::vector<std::pair<const char*, int>> choices;
    if (f.choices) {
      fields.push_back({"重ね文字", f.choices});
      if (f.values) fields.push_back({"変換条件", f.values});
      if (f.arrangement) {
        choices.push_back({"複数行指定", f.arrangement});
        fields.push_back({"配列個数", std::to_string(f.rows)});
        fields.push_back({"配列行間", std::to_string(f.rowGapMm)});
      }
    }
    ChooseMenuLine(Dots(f.xMm, f.yMm), f.choices ? 1 : 3);  // チェック欄 作 成, 記 入 欄 作 成
    FillEditor(fields, nullptr, choices);
  }

  // A point of the sheet in canvas pixels from tenths of a millimetre.
  static POINT Tenths(int x, int y) { return POINT{x * 4 / 10, y * 4 / 10}; }

  LPARAM At(POINT sheet) const {
    return MAKELPARAM(sheet.x - Slot(canvas_).scrollX, sheet.y - Slot(canvas_).scrollY);
  }

  // The left button pressed at a point of the sheet, moved by (dx, dy)
  // and released.
  void Drag(POINT from, int dx, int dy) {
    const POINT to{from.x + dx, from.y + dy};
    PostMessageA(Canvas(), WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    PostMessageA(Canvas(), WM_MOUSEMOVE, MK_LBUTTON, At({from.x + dx / 2, from.y + dy / 2}));
    PostMessageA(Canvas(), WM_MOUSEMOVE, MK_LBUTTON, At(to));
    PostMessageA(Canvas(), WM_LBUTTONUP, 0, At(to));
    RunPostedMessages();
  }

  // The ruled lines the canvas shows.
  int LinesShown() const {
    const WindowSlot& s = Slot(canvas_);
    int lines = 0;
    for (int k = s.firstLine; k < s.firstLine + s.lineCount && k < kMaxRuledLines; ++k) lines += g_ruledLines[k].kind != 0;
    return lines;
  }

  // The name, place and size of the stored fields, in code order.
  static std::vector<std::string> StoredFields() {
    const SheetDefinitionRef& d = g_sheetDefinition;
    return TableRowTexts(d.folder, d.database, d.kind, "MUPADATA", "MUPA_FLD", "領域名,Ｘ座標,Ｙ座標",
                         "where 領域コード>='0001' and 領域コード<='0999'", "領域コード");
  }

  // The field whose form the menu's first line opens at a point: its
  // name, "" for the new check field of the sheet's own menu.
  std::string FieldOfMenuAt(POINT sheet) {
    ChooseMenuLine(sheet, 1);
    const int editor = SheetFieldEditorSlot();
    if (editor < 0) return "(no form)";
    const std::string name = FieldText(editor, "領域名");
    SelectWindowSlot(editor);
    PressKeyInFocus(VK_ESCAPE);
    return SheetFieldEditorSlot() < 0 ? name : "(form left open)";
  }

  // The only word the editor says as these fields' forms close: in their
  // 8 mm gaps, half a millimetre clear of both boxes' outlines, the two
  // longest ages have no room, and the others are printed on more lines or
  // smaller than one line.
  void ExpectOnlyTheAgesCramped() {
    const std::string cramped =
        "「選択肢の内容」の次の選択肢は、印字する場所がないため、シートに印字されません。\n"
        "[１０歳未満,９０歳以上]\n\n"
        "「選択肢の内容」の次の選択肢は、印字する場所が狭いため、文字を小さくするか折り返して印字されます。\n"
        "[１０代,";
    for (const std::string& box : Boxes()) EXPECT_EQ(box.substr(0, cramped.size()), cramped);
    ForgetBoxes();
  }

  HWND bench_ = nullptr;
  int canvas_ = -1;
};

constexpr char kAges[] = "１０歳未満,１０代,２０代,３０代,４０代,５０代,６０代,７０代,８０代,９０歳以上";

// A grid of ten ages filled down two columns of five, which takes its
// labels as its values; a grid of colours filled across; one row of
// choices and a write-in field; each with its caption on the left.
constexpr FieldDesign kFields[] = {
    {"AGE", "年齢", 30, 95, 10, 5, 5, 8, kAges, 2, 5, 5, kAges},
    {"COLOR", "色", 120, 95, 6, 5, 5, 8, "赤,青,黄,緑,白,黒", 1, 2, 5, nullptr},
    {"SAT", "満足度", 30, 40, 5, 5, 5, 8, "A,B,C,D,E", 0, 0, 0, nullptr},
    {"NOTE", "備考", 100, 60, 8, 5, 6, 0, nullptr, 0, 0, 0, nullptr},
};

// Where the boxes stand (AGE: columns at 30 and 43 mm, rows from 95 mm
// every 10 mm; COLOR: three columns from 120 mm, two rows; SAT: from 30 mm
// every 13 mm; NOTE: eight boxes from 100 mm) the click and the drag are
// the field's, as on its caption; right of the boxes, beside their labels,
// or below the last row they are the sheet's: the right button opens its
// menu and the left draws a ruled line, the field left where it stands.
TEST_P(CanvasDesign, OnlyTheBoxesAndTheCaptionTakeTheClick) {
  for (const FieldDesign& f : kFields) Make(f);
  ExpectOnlyTheAgesCramped();
  Picture(bench_, "designed");
  const struct {
    const char* what;
    POINT at;            // tenths of a millimetre
    const char* field;   // whose menu and drag, "" the sheet's
  } cases[] = {
      {"right of the grid filled down, beside its last labels", {580, 975}, ""},
      {"far right of the grid filled down", {700, 1175}, ""},
      {"below the last row of the grid filled down", {320, 1420}, ""},
      {"right of the grid filled across", {1530, 975}, ""},
      {"right of the last box of the row", {910, 425}, ""},
      {"right of the write-in field", {1430, 630}, ""},
      {"the grid filled down: its last box", {455, 1375}, "AGE"},
      {"the grid filled down: between its columns", {390, 975}, "AGE"},
      {"the grid filled down: its caption", {270, 975}, "AGE"},
      {"the grid filled across: its last box", {1485, 1075}, "COLOR"},
      {"the row: its last box", {845, 425}, "SAT"},
      {"the row: its caption", {240, 425}, "SAT"},
      {"the write-in field: its last box", {1375, 630}, "NOTE"},
  };
  const std::vector<std::string> stored = StoredFields();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT at = Tenths(c.at.x, c.at.y);
    EXPECT_EQ(FieldOfMenuAt(at), c.field) << "the menu's form";
    const int lines = LinesShown();
    Drag(at, Dots(15, 0).x, 0);
    ExpectOnlyTheAgesCramped();  // as AGE's form closes
    if (*c.field == '\0') {
      EXPECT_EQ(LinesShown(), lines + 1) << "a ruled line drawn";
      EXPECT_EQ(StoredFields(), stored) << "every field where it stood";
      continue;
    }
    EXPECT_EQ(LinesShown(), lines) << "no line drawn";
    EXPECT_NE(StoredFields(), stored) << "the field moved";
    Drag({at.x + Dots(15, 0).x, at.y}, -Dots(15, 0).x, 0);
    EXPECT_EQ(StoredFields(), stored) << "and back";
  }
  Picture(bench_, "lines_drawn");
}

// The first box of a field of the canvas, in canvas pixels.
POINT FirstBoxOf(int slot, const char* name) {
  const ScreenItem& item = Item(ResolveFieldRef(slot, name));
  return POINT{item.pixelX + 4, item.pixelY + item.pixelHeight / 2};
}

// A field's boxes with its caption, where the canvas takes it.
RECT AreaOf(int slot, const char* name) {
  int left = 0, top = 0, right = 0, bottom = 0;
  GetItemHitRect(ResolveFieldRef(slot, name), &left, &top, &right, &bottom);
  return RECT{left, top, right, bottom};
}

// Each field copied from its menu: the copy stands right of it, or below
// it where the paper ends on the right (or its first copy stands there),
// clear of it and within the paper, named after it with the lowest free
// number; with no room on the paper it is refused and nothing is added.
// The deletion of a copy names the copy.
TEST_P(CanvasDesign, ACopyStandsBesideItsFieldWithinThePaperUnderANameOfItsOwn) {
  const FieldDesign fields[] = {
      {"意見", "意見", 20, 200, 40, 4, 8, 0, nullptr, 0, 0, 0, nullptr},
      {"SAT", "満足度", 30, 40, 5, 5, 5, 8, "A,B,C,D,E", 0, 0, 0, nullptr},
      kFields[0],  // AGE, filled down
      {"LAST", "最後", 120, 280, 20, 4, 8, 0, nullptr, 0, 0, 0, nullptr},
  };
  for (const FieldDesign& f : fields) Make(f);
  ExpectOnlyTheAgesCramped();
  enum class Place { kRight, kBelow, kNowhere };
  const struct {
    const char* what;
    const char* field;
    int line;  // 記 入 欄 複 製 5, チェック欄複製 4 (3 for rows of choices)
    const char* copy;
    Place place;
  } cases[] = {
      {"a row of choices", "SAT", 4, "SAT2", Place::kRight},
      {"the same again, its first copy on its right", "SAT", 4, "SAT3", Place::kBelow},
      {"a grid filled down", "AGE", 3, "AGE2", Place::kRight},
      {"a write-in field across the paper", "意見", 5, "意見2", Place::kBelow},
      {"the copy copied", "意見2", 5, "意見3", Place::kBelow},
      {"a write-in field at the foot of the paper", "LAST", 5, nullptr, Place::kNowhere},
  };
  const RECT paper{0, 0, 210 * 4, 297 * 4};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetBoxes();
    const size_t before = StoredFields().size();
    ChooseMenuLine(FirstBoxOf(canvas_, c.field), c.line);
    if (c.place == Place::kNowhere) {
      EXPECT_THAT(Boxes(), ElementsAre(std::string("“") + c.field +
                                       "”の複製を置く場所が、用紙の中にありません。\n"
                                       "右か下に空きを作ってから、もう一度複製してください。"));
      EXPECT_EQ(StoredFields().size(), before);
      continue;
    }
    EXPECT_THAT(Boxes(), testing::IsEmpty());
    EXPECT_EQ(StoredFields().size(), before + 1);
    ASSERT_GE(ResolveFieldRef(canvas_, c.copy), 0) << testing::PrintToString(StoredFields());
    const RECT field = SheetFieldBoxesRect(Item(ResolveFieldRef(canvas_, c.field)));
    const RECT copy = SheetFieldBoxesRect(Item(ResolveFieldRef(canvas_, c.copy)));
    RECT both, inside;
    const RECT fieldArea = AreaOf(canvas_, c.field), copyArea = AreaOf(canvas_, c.copy);
    EXPECT_FALSE(IntersectRect(&both, &fieldArea, &copyArea)) << "clear of the field and its caption";
    IntersectRect(&inside, &copy, &paper);
    EXPECT_TRUE(EqualRect(&inside, &copy)) << "within the paper";
    if (c.place == Place::kRight) {
      EXPECT_EQ(copy.top, field.top);
      EXPECT_GT(copy.left, field.right);
    } else {
      EXPECT_EQ(copy.left, field.left);
      EXPECT_GT(copy.top, field.bottom);
    }
  }
  std::vector<std::string> names;
  for (const std::string& row : StoredFields()) names.push_back(row.substr(0, row.find('|')));
  EXPECT_THAT(names, testing::UnorderedElementsAre("ＩＤ", "意見", "SAT", "AGE", "LAST", "SAT2", "SAT3", "AGE2",
                                                   "意見2", "意見3"));
  Picture(bench_, "copied");

  ForgetBoxes();
  boxes().Answer(IDNO);
  ChooseMenuLine(FirstBoxOf(canvas_, "意見2"), 4);  // 記 入 欄 削 除
  EXPECT_THAT(Boxes(), ElementsAre("“意見2”を削除してもよろしいですか？"));
  EXPECT_GE(ResolveFieldRef(canvas_, "意見2"), 0);
}

// A ruled line is taken room as a field is: the copy of the grid of ages,
// with no room on its right, stands below it past the line drawn where the
// first place below would cross it. The copy is a question of its own: its
// caption is its own name, not the title of the field it was copied from.
TEST_P(CanvasDesign, ACopyStandsClearOfRuledLinesUnderACaptionOfItsOwn) {
  Make(kFields[0]);  // AGE, 95 mm down
  Make({"NOTE", "備考", 60, 95, 35, 4, 8, 0, nullptr, 0, 0, 0, nullptr});  // to 200 mm across
  ExpectOnlyTheAgesCramped();
  const RECT age = AreaOf(canvas_, "AGE");
  // Across the sheet a little below the ages: through the first place
  // below them.
  const int lineY = age.bottom + (age.bottom - age.top) / 2;
  const int lines = LinesShown();
  Drag({Dots(10, 0).x, lineY}, Dots(150, 0).x, 0);
  ASSERT_EQ(LinesShown(), lines + 1);
  ForgetBoxes();
  ChooseMenuLine(FirstBoxOf(canvas_, "AGE"), 3);  // チェック欄複製
  EXPECT_THAT(Boxes(), testing::IsEmpty());
  ASSERT_GE(ResolveFieldRef(canvas_, "AGE2"), 0) << testing::PrintToString(StoredFields());
  const RECT copy = AreaOf(canvas_, "AGE2");
  EXPECT_EQ(SheetFieldBoxesRect(Item(ResolveFieldRef(canvas_, "AGE2"))).left,
            SheetFieldBoxesRect(Item(ResolveFieldRef(canvas_, "AGE"))).left)
      << "below the ages";
  EXPECT_GT(copy.top, lineY) << "past the line, not across it: " << copy.top << "-" << copy.bottom;
  Picture(bench_, "copied_past_a_line");

  const SheetDefinitionRef& d = g_sheetDefinition;
  EXPECT_THAT(TableRowTexts(d.folder, d.database, d.kind, "MUPADATA", "MUPA_FLD", "領域名,タイトル",
                            "where 領域コード>='0001' and 領域コード<='0999'", "領域コード"),
              testing::UnorderedElementsAre("ＩＤ|ＩＤ", "AGE|年齢", "NOTE|備考", "AGE2|AGE2"));
  EXPECT_EQ(Item(ResolveFieldRef(canvas_, "AGE2")).caption, "AGE2") << "the caption the sheet prints";
}

INSTANTIATE_TEST_SUITE_P(File, CanvasDesign, testing::Values(kDbKindFile));

}  // namespace
