// A check field's choice labels as the user makes them in the field editor
// opened from the canvas's menu: where the gap beside a box is too narrow
// for a label on one line, the label is broken into lines or made smaller
// as far as it stays readable, the same on the canvas and on the printed
// sheet, and left out beyond that; the editor names those labels as it
// stores the field.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program/program.h"
#include "screen/screen.h"
#include "tally/sheet_printing.h"
#include "tests/program/sheet_canvas_fixture.h"
#include "tests/support/hook_recorder.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/required_service.h"
#include "tests/support/test_pictures.h"
#include "tests/tally/print_capture.h"

namespace {

// Four pixels of the canvas: its font is drawn a pixel coarse a character.
constexpr double kMmTolerance = 1.0;
constexpr double kReadableMm = 2.0;  // the ink of a line of a label at the least
constexpr int kPageDpi = 200;
// The printed frame around a box, 0.4 mm out, and its line, found no
// nearer to the box than this (and to the next one, whose frame a pixel
// more may show).
constexpr double kNearFrame = 0.55, kFarFrame = 0.8;
// A box's own frame on the canvas, seen from inside.
constexpr double kInsideFrame = 0.4;

// Where ink lies in a picture, in sheet millimetres from a box's top right.
struct InkExtent {
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A picture of `pxPerMm` pixels a sheet millimetre, `inked` where it is
// not white.
struct Picture {
  std::function<bool(int, int)> inked;
  double pxPerMm;
};

// The first of the lines from `from` towards `to` that is a frame's, or
// `from`.
int FirstFrameLine(const std::function<bool(int)>& isFrame, int from, int to) {
  const int step = to > from ? 1 : -1;
  for (int at = from; at != to; at += step) {
    if (isFrame(at)) return at;
  }
  return from;
}

// Where a box stands, found by its frame near where it should stand (sheet
// millimetres): the middle between its sides and between its top and
// bottom, each a line inked along nine tenths of the box (a label beside
// it is no such line). The printed sheet draws its frame a little outside
// the box.
void FindBox(const Picture& p, double* left, double* top, double width, double height) {
  const double px = p.pxPerMm, reach = 1.5;
  const auto inkedAlong = [&](int fixed, bool vertical, double from, double length) {
    int ink = 0, all = 0;
    for (int at = static_cast<int>((from + 0.1 * length) * px); at < static_cast<int>((from + 0.9 * length) * px);
         ++at, ++all) {
      ink += vertical ? p.inked(fixed, at) : p.inked(at, fixed);
    }
    return all > 0 && ink * 10 >= all * 9;
  };
  const auto column = [&](int x) { return inkedAlong(x, true, *top, height); };
  const auto row = [&](int y) { return inkedAlong(y, false, *left, width); };
  const int l = FirstFrameLine(column, static_cast<int>((*left - reach) * px), static_cast<int>((*left + reach) * px));
  const int r = FirstFrameLine(column, static_cast<int>((*left + width + reach) * px),
                               static_cast<int>((*left + width - reach) * px));
  const int t = FirstFrameLine(row, static_cast<int>((*top - reach) * px), static_cast<int>((*top + reach) * px));
  const int b = FirstFrameLine(row, static_cast<int>((*top + height + reach) * px),
                               static_cast<int>((*top + height - reach) * px));
  *left = (l + r + 1) / 2.0 / px - width / 2;
  *top = (t + b + 1) / 2.0 / px - height / 2;
}

// The ink of a picture between `from` and `to` (sheet millimetres from the
// box's top left corner), the box found at about (`boxLeft`, `boxTop`).
InkExtent InkBeside(const Picture& p, double boxLeft, double boxTop, double boxWidth, double boxHeight, double fromX,
                    double fromY, double toX, double toY) {
  FindBox(p, &boxLeft, &boxTop, boxWidth, boxHeight);
  InkExtent e;
  for (int y = static_cast<int>((boxTop + fromY) * p.pxPerMm); y < static_cast<int>((boxTop + toY) * p.pxPerMm); ++y) {
    for (int x = static_cast<int>((boxLeft + fromX) * p.pxPerMm); x < static_cast<int>((boxLeft + toX) * p.pxPerMm);
         ++x) {
      if (!p.inked(x, y)) continue;
      const double mx = x / p.pxPerMm - boxLeft, my = y / p.pxPerMm - boxTop;
      const double nx = (x + 1) / p.pxPerMm - boxLeft, ny = (y + 1) / p.pxPerMm - boxTop;
      if (!e.any) e = {true, mx, my, nx, ny};
      e.left = std::min(e.left, mx);
      e.top = std::min(e.top, my);
      e.right = std::max(e.right, nx);
      e.bottom = std::max(e.bottom, ny);
    }
  }
  return e;
}

std::string Describe(const InkExtent& e) {
  if (!e.any) return "no ink";
  char text[96];
  std::snprintf(text, sizeof text, "%.1f,%.1f-%.1f,%.1f mm", e.left, e.top, e.right, e.bottom);
  return text;
}

class ChoiceLabelProgram : public SheetCanvasProgram {
 protected:
  // The form editing ended: what the canvas shows, the workbench keeping
  // the keyboard (the caret of its field is no label).
  std::unique_ptr<MemoryCanvas> EndDesign(HWND bench, const char* picture) {
    ChooseCanvasMenuLine(POINT{600, 500}, 4);  // フォーム編集終了
    EXPECT_EQ(Slot(SlotOfWindow(Canvas())).lineEditMode, 0);
    SetFocus(bench);
    RECT client;
    std::unique_ptr<MemoryCanvas> shown = CaptureWholeCanvas(&client);
    SavePictureOnRequest(bench, picture);
    return shown;
  }

  // What the user types into a field of the open field editor.
  void TypeIntoEditor(const char* name, const std::string& text) {
    const HWND editor = FindWindowA("Pln", nullptr);
    ClickOn(editor, CentreOf(SlotOfWindow(editor), name));
    PostMessageA(GetFocus(), EM_SETSEL, 0, -1);
    TypeInFocus(text);
  }

  // The sheet printed from the workbench's bar: its text, or its first
  // page rendered.
  void Print(HWND bench, const char* document) {
    ClickItem(bench, "PRINT");
    const HWND dialog = FindWindowA("PrnSheet", nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog)) << testing::PrintToString(Boxes());
    g_sheetPrintRequest.documentName = UniqueDocumentName(document);
    ModalDialogRecorder dialogs(ChooseDefaultPrinter);
    ClickItem(dialog, "DEF01");
  }
  std::vector<PdfTextRun> PrintedRuns(HWND bench, const char* document) {
    Print(bench, document);
    return WaitForPrintedText(g_sheetPrintRequest.documentName).runs;
  }
  std::string PrintedText(HWND bench, const char* document) {
    std::string text;
    for (const PdfTextRun& run : PrintedRuns(bench, document)) text += run.text;
    return text;
  }
  std::unique_ptr<PdfPage> PrintedPage(HWND bench, const char* document) {
    Print(bench, document);
    std::vector<PdfPage> pages = WaitForPrintedColourPages(g_sheetPrintRequest.documentName, kPageDpi);
    if (pages.empty()) return nullptr;
    if (const char* folder = std::getenv("SHEETDESK_PICTURES"); folder && *folder) {
      WritePng(std::string(folder) + "\\page_" + document + ".png", pages[0].width, pages[0].height, pages[0].rgb);
    }
    return std::make_unique<PdfPage>(std::move(pages[0]));
  }

  // Where a label is looked for: right or left of its box, or in it.
  enum class Side { kRight, kLeft, kInside };
  // The label of box `k` of field `name`, as the canvas shows it and as
  // the page prints it.
  struct LabelInk {
    InkExtent shown, printed;
  };
  LabelInk LabelOf(const MemoryCanvas& shown, const PdfPage* page, const char* name, int k, Side side) {
    const int canvas = SlotOfWindow(Canvas());
    const ScreenItem& item = Item(ResolveFieldRef(canvas, name));
    const double unit = kSheetMarginUnit;  // canvas pixels a sheet millimetre
    const double box = item.boxWidth, high = item.boxHeight, gap = std::max(0, item.boxGap);
    const double boxLeft = item.pixelX / unit + k * (box + gap), boxTop = item.pixelY / unit;
    // The gap beside the box short of both boxes' printed frames, a box's
    // height above and below; or the box inside its frame.
    double fromX = box + kNearFrame, toX = box + gap - kFarFrame, fromY = -high, toY = 2 * high;
    if (side == Side::kLeft) {
      fromX = kFarFrame - gap;
      toX = -kNearFrame;
    } else if (side == Side::kInside) {
      fromX = fromY = kInsideFrame;
      toX = box - kInsideFrame;
      toY = high - kInsideFrame;
    }
    const Picture canvasPicture{[&shown](int x, int y) { return shown.Pixel(x, y) != RGB(255, 255, 255); }, unit};
    LabelInk ink;
    ink.shown = InkBeside(canvasPicture, boxLeft - Slot(canvas).scrollX / unit, boxTop - Slot(canvas).scrollY / unit,
                          box, high, fromX, fromY, toX, toY);
    if (page) {
      const Picture pagePicture{
          [page](int x, int y) { return x >= 0 && y >= 0 && x < page->width && y < page->height && page->At(x, y) < 160; },
          page->dpi / 25.4 * kPaperMmPerSheetMm};
      ink.printed = InkBeside(pagePicture, boxLeft, boxTop, box, high, fromX, fromY, toX, toY);
    }
    return ink;
  }

  // A printed label beside its box (`boxWidth` mm wide) keeps its ink
  // half a millimetre clear of the box as drawn: of its outline, 0.4 mm out
  // and half its 0.1 mm line beyond, as the canvas's labels keep clear of
  // its frames. A pixel of the page allowed. Left of the box, where a
  // label's end is placed by its width, a driver that sizes the font by
  // its own rule would move it into the clearance.
  static void ExpectPrintedClearOfItsBox(const LabelInk& ink, double boxWidth, Side side) {
    constexpr double kClear = 0.5, kOutlineReach = 0.45;
    ASSERT_TRUE(ink.printed.any) << "printed";
    const double clearance = side == Side::kLeft ? -ink.printed.right : ink.printed.left - boxWidth;
    EXPECT_GE(clearance, kOutlineReach + kClear - 25.4 / kPageDpi) << "printed " << Describe(ink.printed);
  }

  // A label the canvas shows readable, as the page prints it (when it was
  // printed).
  static void ExpectShownAsPrinted(const LabelInk& ink, bool printed) {
    ASSERT_TRUE(ink.shown.any) << "shown";
    EXPECT_GE(ink.shown.bottom - ink.shown.top, kReadableMm) << Describe(ink.shown);
    if (!printed) return;
    ASSERT_TRUE(ink.printed.any) << "printed";
    for (const auto& [canvasMm, printedMm] : {std::pair{ink.shown.left, ink.printed.left},
                                              {ink.shown.top, ink.printed.top},
                                              {ink.shown.right, ink.printed.right},
                                              {ink.shown.bottom, ink.printed.bottom}}) {
      EXPECT_NEAR(canvasMm, printedMm, kMmTolerance) << "shown " << Describe(ink.shown) << ", printed "
                                                     << Describe(ink.printed);
    }
  }
};

// A check field made from the canvas's menu with the designer's defaults
// (labels right of the boxes, 8 mm apart) prints every choice's label
// beside its box, half a millimetre clear of its outline, and the canvas
// shows each as it prints, readable: the two-character ones whole, the
// long ones on more lines. The editor names those as it stores the field.
// With the user's own gap of nothing the labels have no room: the field
// editor names them, and neither the canvas nor the printed sheet has them.
TEST_F(ChoiceLabelProgram, ANewCheckFieldPrintsItsLabelsAndTheEditorNamesThoseThatCannot) {
  const std::string why = PrintingUnavailable();
  const HWND bench = OpenDesign();
  const int canvas = SlotOfWindow(Canvas());
  const std::vector<std::string> labels = {"とても満足", "満足", "普通", "不満", "とても不満"};
  const POINT at{240 - Slot(canvas).scrollX, 480 - Slot(canvas).scrollY};
  ChooseCanvasMenuLine(at, 1);  // チェック欄 作 成
  ASSERT_TRUE(IsWindowVisible(FindWindowA("Pln", nullptr))) << testing::PrintToString(Boxes());
  TypeIntoEditor("領域名", "SAT");
  TypeIntoEditor("タイトル", "満足度");
  TypeIntoEditor("文字数", "5");
  TypeIntoEditor("重ね文字", "とても満足,満足,普通,不満,とても不満");
  PressKeyInFocus(VK_ESCAPE);
  EXPECT_THAT(Boxes(), testing::ElementsAre(
                           "「選択肢の内容」の次の選択肢は、印字する場所が狭いため、文字を小さくするか折り返して"
                           "印字されます。\n[とても満足,とても不満]\n\n"
                           "「横幅」「空き」を広げるか、「位置」を変えてください。"));
  EXPECT_THAT(DefinitionRows("MUPA_FLD", "領域名,背景色,Ｂサイズ", "where 領域名='SAT'", "領域コード"),
              testing::ElementsAre("SAT|→|8"));

  // With the design ended: what the canvas shows right of each box, and
  // the sheet printed from the reading's bar.
  std::unique_ptr<MemoryCanvas> shown = EndDesign(bench, "workbench_default_labels");
  const std::unique_ptr<PdfPage> page = why.empty() ? PrintedPage(bench, "default_labels") : nullptr;
  const double boxWidth = Item(ResolveFieldRef(canvas, "SAT")).boxWidth;
  for (size_t k = 0; k < labels.size(); ++k) {
    SCOPED_TRACE(labels[k]);
    const LabelInk ink = LabelOf(*shown, page.get(), "SAT", static_cast<int>(k), Side::kRight);
    ExpectShownAsPrinted(ink, page != nullptr);
    if (page) ExpectPrintedClearOfItsBox(ink, boxWidth, Side::kRight);
  }
  if (why.empty()) {
    EXPECT_THAT(PrintedText(bench, "default_label_text"), testing::HasSubstr("とても満足満足普通不満とても不満"));
  }
  ChooseCanvasMenuLine(POINT{600, 500}, 1);  // フォーム編集開始

  // The user's own gap of nothing: boxes that touch.
  const ScreenItem& sat = Item(ResolveFieldRef(canvas, "SAT"));
  ChooseCanvasMenuLine(POINT{sat.pixelX + 4 - Slot(canvas).scrollX, sat.pixelY + sat.pixelHeight / 2 - Slot(canvas).scrollY},
                       1);  // チェック欄編集
  TypeIntoEditor("Ｂサイズ", "0");
  ForgetBoxes();
  PressKeyInFocus(VK_ESCAPE);
  EXPECT_THAT(Boxes(), testing::ElementsAre(
                           "「選択肢の内容」の次の選択肢は、印字する場所がないため、シートに印字されません。\n"
                           "[とても満足,満足,普通,不満,とても不満]\n\n"
                           "「横幅」「空き」を広げるか、「位置」を変えてください。"));
  EXPECT_LT(SlotOfWindow(FindWindowA("Pln", nullptr)), 0) << "stored all the same";
  shown = EndDesign(bench, "workbench_touching_labels");
  const ScreenItem& touching = Item(ResolveFieldRef(canvas, "SAT"));
  const int right = touching.pixelX - Slot(canvas).scrollX + touching.width * touching.boxWidth * kSheetMarginUnit;
  const int top = touching.pixelY - Slot(canvas).scrollY;
  EXPECT_EQ(shown->InkIn(right + 3, top, right + 40, top + touching.boxHeight * kSheetMarginUnit), 0)
      << "no label shown beside the last box";
  if (why.empty()) {
    EXPECT_THAT(PrintedText(bench, "touching_labels"), testing::Not(testing::HasSubstr("普通")));
  }
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
}

// A grid filled down its columns (縦向き) of twenty boxes 2 mm apart, its
// choices the digits twice: beside its box a digit has 1 mm clear of both
// boxes, where it would be smaller than can be read. The editor says they
// are not printed, and the printed sheet prints none of them, as the
// canvas shows none.
TEST_F(ChoiceLabelProgram, DigitsWithNoRoomBesideAGridAreNeitherShownNorPrinted) {
  const std::string why = PrintingUnavailable();
  const HWND bench = OpenDesign();
  const int canvas = SlotOfWindow(Canvas());
  ChooseCanvasMenuLine(POINT{240 - Slot(canvas).scrollX, 480 - Slot(canvas).scrollY}, 1);  // チェック欄 作 成
  const HWND editor = FindWindowA("Pln", nullptr);
  ASSERT_TRUE(IsWindowVisible(editor)) << testing::PrintToString(Boxes());
  for (const auto& [field, text] : {std::pair<const char*, const char*>{"領域名", "DIGITS"},
                                    {"文字数", "20"}, {"Ｂサイズ", "2"}, {"重ね文字", "01234567890123456789"}}) {
    TypeIntoEditor(field, text);
  }
  ClickOn(editor, ChoiceCentre(SlotOfWindow(editor), "複数行指定", 2));  // 縦向き（↓）
  TypeIntoEditor("配列個数", "10");
  TypeIntoEditor("配列行間", "2");
  ForgetBoxes();
  PressKeyInFocus(VK_ESCAPE);
  EXPECT_THAT(Boxes(), testing::ElementsAre(testing::StartsWith(
                           "「選択肢の内容」の次の選択肢は、印字する場所がないため、シートに印字されません。\n"
                           "[0,1,2,3,4,5,6,7,8,9,")));
  EXPECT_THAT(DefinitionRows("MUPA_FLD", "領域名,Ｂサイズ,配列個数", "where 領域名='DIGITS'", "領域コード"),
              testing::ElementsAre("DIGITS|2|10"));
  EndDesign(bench, "workbench_digits_without_room");
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
  PrintedPage(bench, "digits_without_room");
  int digits = 0;
  for (const PdfTextRun& run : PrintedRuns(bench, "digits_without_room_text")) {
    digits += run.text.size() == 1 && run.text[0] >= '0' && run.text[0] <= '9';
  }
  EXPECT_EQ(digits, 0) << "no digit printed beside a box";
}

// Long labels left of their boxes and in them, made in the field editor,
// are shown on the canvas readable and as the sheet prints them, and the
// editor names them as it stores each field.
TEST_F(ChoiceLabelProgram, LongLabelsLeftOfAndInTheirBoxesAreShownAsTheyPrint) {
  const std::string why = PrintingUnavailable();
  const HWND bench = OpenDesign();
  const int canvas = SlotOfWindow(Canvas());
  const struct Case {
    const char *name, *place;
    int placeLine;  // of the label position's list
    const char *width, *height, *gap;
    int x, y;  // canvas pixels of the sheet
    Side side;
  } cases[] = {
      {"LEFTOF", "←", 3, "8", "9", "8", 300, 480, Side::kLeft},
      {"INSIDE", "Ｃ", 5, "14", "12", "3", 240, 600, Side::kInside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseCanvasMenuLine(POINT{c.x - Slot(canvas).scrollX, c.y - Slot(canvas).scrollY}, 1);  // チェック欄 作 成
    ASSERT_TRUE(IsWindowVisible(FindWindowA("Pln", nullptr))) << testing::PrintToString(Boxes());
    ForgetBoxes();
    for (const auto& [field, text] : {std::pair<const char*, const char*>{"領域名", c.name},
                                      {"文字数", "2"}, {"横幅", c.width}, {"高さ", c.height},
                                      {"Ｂサイズ", c.gap}, {"重ね文字", "とても満足,普通"}}) {
      TypeIntoEditor(field, text);
    }
    // The label position taken from the field's list, which F11 opens.
    const HWND editor = FindWindowA("Pln", nullptr);
    ClickOn(editor, CentreOf(SlotOfWindow(editor), "背景色"));
    PressKeyInFocus(VK_F11);
    ChoosePopupLine(c.placeLine);
    ASSERT_EQ(FieldText(SlotOfWindow(editor), "背景色"), c.place);
    PressKeyInFocus(VK_ESCAPE);
    EXPECT_THAT(Boxes(), testing::ElementsAre(
                             "「選択肢の内容」の次の選択肢は、印字する場所が狭いため、文字を小さくするか折り返して"
                             "印字されます。\n[とても満足]\n\n"
                             "「横幅」「空き」を広げるか、「位置」を変えてください。"));
  }
  const std::unique_ptr<MemoryCanvas> shown = EndDesign(bench, "workbench_long_labels");
  const std::unique_ptr<PdfPage> page = why.empty() ? PrintedPage(bench, "long_labels") : nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LabelInk ink = LabelOf(*shown, page.get(), c.name, 0, c.side);
    ExpectShownAsPrinted(ink, page != nullptr);
    if (page && c.side == Side::kLeft) ExpectPrintedClearOfItsBox(ink, 0, c.side);
  }
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
}

}  // namespace
