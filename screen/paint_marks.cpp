// Marks and choices: the glyphs of two-state marks (kind 'c'), the boxes
// of radio and check items, two-state captions, the format masks of empty
// fields in design mode and the captions under list-screen buttons.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/csv_token.h"
#include "screen/choice_rows.h"
#include "screen/screen.h"

namespace {

struct Point {
  int x, y;
};

// The integer centre of the active context's rectangle, halves rounded down; for example left 10
// and right 31 give x 20.
Point RectCentre(const PaintContext& c) {
  return Point{c.left + (c.right - c.left) / 2, c.top + (c.bottom - c.top) / 2};
}

// The blue cross over the 12 x 12 square around the centre.
void SmallCross(Point m) { DrawCross(nullptr, m.x - 6, m.y - 6, m.x + 6, m.y + 6, 0, 1); }

// The square's side is 12 + 2 * widen pixels: 12 for widen 0 and 20 for widen 4.
void SmallSquare(Point m, int widen, int color, int penStyle) {
  const int half = 6 + widen;
  DrawFrameInPen(m.x - half, m.y - half, m.x + half, m.y + half, color, penStyle);
}

// The text is shifted left by half its measured width and up by half of size, so its top-left
// corner lands that far from m.
void CentredText(Point m, const char* text, int color, int size) {
  DrawTextAt(m.x - MeasureTextWidth(text) / 2, m.y - size / 2, text, color);
}

// The envelope is 22 pixels wide and drawn as a filled body framed in code 0. The open one sits 3
// pixels below the rectangle's top and has a flap pointing up and a small cross at mid height. The
// closed one sits 6 pixels below and has a flap above its top plus two lines meeting at mid
// height.
void Envelope(const PaintContext& c, Point m, bool open) {
  const int left = m.x - 11, right = m.x + 11;
  const int top = c.top + (open ? 3 : 6);
  const int mid = top + (c.bottom - top) / 2;
  FillBoxSolid(left, top, right, c.bottom, 7);
  DrawFrameInPen(left, top, right, c.bottom, 0, PS_SOLID);
  SetPaintBrush(6, 5);
  if (open) {
    DrawTriangle(nullptr, left, top + 8, right, top + 8, m.x, top, 5);
    DrawCross(nullptr, m.x - 3, mid - 3, m.x + 3, mid + 3, 0, 2);
  } else {
    DrawTriangle(nullptr, left, top, right, top, m.x, top - 5, 5);
    DrawPaintLine(left, top, m.x, mid, 1, 5);
    DrawPaintLine(m.x, mid, right, top, 1, 5);
  }
  // Puts the fill style back to -1, so later triangles in this context draw as outlines with no
  // brush.
  ActivePaintContext().fillStyle = -1;
}

// A down arrow is a 3-pixel shaft from 2 pixels below the top to the centre, with its head ending
// 2 pixels above the bottom. Otherwise the arrow points right, its shaft starting 2 pixels inside
// the left edge.
void Arrow(const PaintContext& c, Point m, bool down, int color) {
  SetPaintBrush(6, color);
  if (down) {
    DrawPaintLine(m.x, c.top + 2, m.x, m.y, 3, color);
    DrawTriangle(nullptr, m.x - 5, m.y, m.x + 5, m.y, m.x, c.bottom - 2, color);
  } else {
    DrawPaintLine(c.left + 2, m.y, m.x, m.y, 3, color);
    DrawTriangle(nullptr, m.x, m.y - 5, m.x, m.y + 5, c.right - 2, m.y, color);
  }
  ActivePaintContext().fillStyle = -1;
}

// Colour codes 0 and 13 become code 2; every other code passes through unchanged.
int TextColorOrRed(int color) { return color == 0 || color == 13 ? 2 : color; }

}  // namespace

// The item's count chooses the glyph set and the value chooses the state. Cases that return draw
// the whole mark. Case 3 with a state other than "1", and the default case with "0" or "2", fall
// through to the shared ending after the switch.
void PaintTwoStateMark(int i, const char* value) {
  const ScreenItem& item = Item(i);
  PaintContext& c = ActivePaintContext();
  const std::string v = value;
  const int size = item.charSize * 2;
  const Point m = RectCentre(c);
  // With count 11 the value is itself a colour code that fills the whole rectangle; an empty value
  // paints nothing.
  if (item.count == 11) {
    if (!v.empty()) FillBoxSolid(c.left, c.top, c.right, c.bottom, std::atoi(v.c_str()));
    return;
  }
  // Any other value paints nothing, which also makes v[0] valid below.
  if (v != "0" && v != "1" && v != "2") return;
  const char state = v[0];
  switch (item.count) {
    case 0:
    case 12:
      if (state != '2') {
        // Count 12 passes order 1, which swaps which of the two captions "1" shows.
        DrawTwoStateCaption(i, value, c.left, c.right, m.y - size / 2, item.count == 0 ? 0 : 1);
      }
      return;
    case 2:
      if (state == '1') {
        DrawBannedMark(m.x, m.y, size / 3, 3);
      } else {
        const int previous = c.penStyle;
        // DrawCross reads the pen style from the context, so it is swapped in here and restored
        // afterwards.
        c.penStyle = state == '2' ? PS_DOT : PS_SOLID;
        DrawCross(nullptr, c.left + 3, c.top + 3, c.right - 3, c.bottom - 3, 0, 1);
        c.penStyle = previous;
      }
      return;
    case 13:
      if (state == '1') {
        SmallCross(m);
      } else {
        SmallSquare(m, 0, 1, PS_SOLID);
        CentredText(m, state == '0' ? "点" : "実", 1, size);
      }
      return;
    case 16:
      if (state == '1') {
        SmallCross(m);
      } else if (state == '0') {
        // Fill style -2 makes DrawCircleAt use no brush, so this circle is an outline.
        SetPaintBrush(-2, 1);
        DrawCircleThin(m.x, m.y, size / 2, 1);
        ActivePaintContext().fillStyle = -1;
      } else {
        Arrow(c, m, false, 1);
      }
      return;
    case 17:
      if (state == '1') {
        SetPaintBrush(6, TextColorOrRed(item.colorA));
        DrawCircleThin(m.x, m.y, size / 2, TextColorOrRed(item.colorA));
        c.fillStyle = -1;
      } else if (state == '0') {
        SmallCross(m);
      }
      return;
    case 18:
      if (state == '1') {
        SetPaintBrush(-2, 3);
        DrawPaintEllipse(c.left + 6, c.top + 1, c.right - 6, c.bottom - 1, 3);
        SetPaintBrush(6, 0);
        DrawPaintEllipse(c.left + 9, c.top + 4, c.right - 9, c.bottom - 4, 0);
        ActivePaintContext().fillStyle = -1;
      } else if (state == '0') {
        SmallSquare(m, 4, 3, PS_SOLID);
        CentredText(m, "レ", 0, size);
      }
      return;
    case 19:
      if (state == '1') {
        SmallCross(m);
      } else {
        SmallSquare(m, 4, 0, state == '0' ? PS_DOT : PS_SOLID);
      }
      return;
    case 20:
      if (state == '0') {
        SmallCross(m);
      } else {
        SmallSquare(m, 4, 0, state == '1' ? PS_DOT : PS_SOLID);
      }
      return;
    case 21:
    case 22:
      if (state != '2') Envelope(c, m, state == '0');
      return;
    case 33:
      if (state != '2') Arrow(c, m, state == '1', item.colorA);
      return;
    case 3:
      if (state == '1') {
        SetPaintBrush(-2, 2);
        DrawCircleThin(m.x, m.y, size / 2, 2);
        ActivePaintContext().fillStyle = -1;
        return;
      }
      break;
    default:
      if (state == '1') return;
      break;
  }
  // Only "0" or "2" can reach this point: "0" draws the small cross and "2" the shaded ball.
  if (state == '0') {
    SmallCross(m);
  } else {
    DrawMarkBall(m.x, m.y, size / 2, 2, 2);
  }
}

void DrawCheckChoices(int i, const char* value) {
  const ScreenItem& item = Item(i);
  PaintContext& c = ActivePaintContext();
  const int cs = item.charSize;
  // Fixed items are shifted by the slot's scroll offset, so they keep their place in the window
  // while the content scrolls.
  ComputeItemPaintRect(i);
  const int slot = PaintSlot();
  if (IsFixedItem(item) && IsValidSlot(slot)) {
    c.left += Slot(slot).scrollX;
    c.right += Slot(slot).scrollX;
    c.top += Slot(slot).scrollY;
    c.bottom += Slot(slot).scrollY;
  }
  const bool protectedItem = item.state == kItemProtected;
  const int textColor = protectedItem ? 9 : 0;
  const int markColor = protectedItem ? 9 : item.colorB;
  std::string chosen = value;
  const int count = item.count;
  // An empty check value counts as all unchecked, one '0' for each row.
  if (item.kind == 'C' && chosen.empty() && count > 0) chosen.assign(count, '0');
  // A radio value is the 1-based number of the chosen row; a radio with no rows is chosen when its
  // value is 1. A check value holds one character per row: "0101" has rows 2 and 4 checked.
  auto isChosen = [&](int j) {
    if (item.kind == 'R') return std::atoi(chosen.c_str()) == (count < 1 ? 1 : j);
    return static_cast<int>(chosen.size()) >= j && chosen[j - 1] == '1';
  };
  auto drawBox = [&](int cx, int rowTop, int j) {
    // A '^' at position j-1 of the default text hides that row's box, the same rule by which a
    // click refuses that row.
    if (static_cast<int>(item.defaultText.size()) >= j && item.defaultText[j - 1] == '^') return;
    // The box spans 2 * cs pixels centred on cx. The ball sits at its middle with radius 2 * cs /
    // 3 + 1; with cs 6 that is a radius of 5.
    FillCellRect(cx - cs + 1, rowTop + 1, cx + cs - 1, rowTop + 2 * cs - 1, -1);
    Draw3DEdgeDark(cx - cs + 1, rowTop + 1, cx + cs - 1, rowTop + 2 * cs - 1, 0);
    if (isChosen(j)) DrawMarkBall(cx, rowTop + cs, 2 * cs / 3 + 1, markColor, 2);
  };
  SetTextColor(c.dc, ColorFromCode(textColor));
  // Extra spacing is 0 when a maximum is set and -1 otherwise; it is reset to 0 on every exit.
  SetPaintCharacterExtra(item.maximum != -1 ? 0 : -1);
  const char* singleText = item.titleStyle == 7   ? item.guide.c_str()
                           : item.titleStyle == 6 ? item.caption.c_str()
                                                  : item.choices.c_str();
  if (count < 1) {
    drawBox(c.left + 2 * cs, c.top + 2, 1);
    DrawTextAt(c.left + 4 * cs, c.top + 2, singleText, textColor);
    SetPaintCharacterExtra(0);
    return;
  }
  const bool hasCaption = HasCaptionAboveChoices(item);
  const int height = c.bottom - c.top;
  // This is the same pitch the click handler uses, so the rows that are hit and the rows that are
  // drawn line up. For example, height 120 with 4 rows and a caption gives a pitch of 20.
  const int pitch = height / (count + (hasCaption ? 2 : 1));
  if (item.minimum != -1) {
    Draw3DEdgeDark(c.left, c.top, c.right, c.bottom, 0);
    Draw3DEdgeDark(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1, 1);
  }
  int firstRow;
  if (hasCaption) {
    const int captionY = c.top + pitch * 3 / 4 - cs;
    DrawTextAt(c.left + (c.right - c.left - MeasureTextWidth(item.caption.c_str())) / 2, captionY,
               item.caption.c_str(), textColor);
    // The first row lies pitch/2 + pitch + 4 below the top, which matches the click handler's
    // offset. With pitch 20 the rows start at +34, +54 and so on.
    firstRow = pitch / 2 + c.top + pitch + 4;
  } else {
    // Without a caption, row j starts j * pitch - cs below the top, the band the click handler
    // accepts.
    firstRow = (c.bottom - c.top) / (count + 1) + c.top - cs;
  }
  const int boxX = c.left + 3 * cs;
  const int textX = c.left + 5 * cs;
  // One cursor serves the whole loop, so each row takes the next comma-separated entry; the
  // 401-byte buffer holds 400 bytes plus the terminator.
  CsvCursor cursor;
  char token[401];
  for (int j = 1; j <= count; ++j) {
    const int rowTop = firstRow + (j - 1) * pitch;
    drawBox(boxX, rowTop, j);
    SetTextColor(c.dc, ColorFromCode(textColor));
    if (count == 1) {
      DrawTextLinesCentred(textX, rowTop, singleText, item.width);
    } else {
      token[0] = '\0';
      NextCsvTokenWith(cursor, token, 400, item.choices.c_str());
      DrawTextLinesCentred(textX, rowTop, token, item.width);
    }
  }
  SetPaintCharacterExtra(0);
}

void DrawTwoStateCaption(int i, const char* value, int left, int right, int y, int order) {
  const ScreenItem& item = Item(i);
  const std::string v = value;
  // A value other than "0" or "1" draws nothing.
  if (v != "0" && v != "1") return;
  std::string first = "○", second = "×";  // order 0: "1" shows the first
  if (!item.choices.empty()) {
    CsvCursor cursor;
    char token[121];
    // The first two comma entries replace the default pair. A missing second entry leaves an empty
    // caption, because the buffer is cleared before the second read.
    NextCsvTokenWith(cursor, token, 120, item.choices.c_str());
    first = token;
    token[0] = '\0';
    NextCsvTokenWith(cursor, token, 120, item.choices.c_str());
    second = token;
  }
  // With order 0, "1" shows the first caption and "0" the second; order 1 reverses this.
  const bool showFirst = (v == "1") == (order == 0);
  const std::string& text = showFirst ? first : second;
  const int color = item.count == 0 ? TextColorOrRed(item.colorA) : item.colorA;
  const int centre = left + (right - left) / 2;
  DrawTextAt(centre - MeasureTextWidth(text.c_str()) / 2 + 1, y, text.c_str(), color);
}

// The output must hold at least the item's width plus one bytes. Style 13 gives an empty mask.
void FillFormatMask(int i, char* out) {
  const ScreenItem& item = Item(i);
  out[0] = '\0';
  if (item.titleStyle == 13) return;
  // Kind 'z' gets two positions fewer than its width, and negative results clamp to 0.
  const int positions = std::max(0, item.kind == 'z' ? item.width - 2 : item.width);
  const char* box = "□";
  for (int k = 0; k < positions; ++k) {
    switch (item.kind) {
      // Kind 'K' alternates the first two bytes of the box string, so each pair of positions forms
      // one box character.
      case 'K': out[k] = box[k % 2]; break;
      case 'T':
      case 'N': out[k] = '9'; break;
      case 'H': out[k] = static_cast<char>(0xB1); break;  // ｱ
      case 'P': out[k] = '*'; break;
      default: out[k] = 'X'; break;
    }
  }
  out[positions] = '\0';
}

// The font is size - 3. The text is centred on centreX, 8 pixels below the context's bottom.
void DrawIconCaption(int size, int centreX, const char* text) {
  const PaintContext& c = ActivePaintContext();
  SelectScreenFont(3, size - 3);
  DrawTextAt(centreX - MeasureTextWidth(text) / 2, c.bottom + 8, text, 1);
}
