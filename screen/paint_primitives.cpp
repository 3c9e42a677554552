// Drawing primitives on the current drawing context: lines, frames, boxes,
// circles, marks and 3D edges. Coordinates are pixels of the scrolled
// content, colours are colour codes. Each primitive creates the pens and
// brushes it needs (a bevel on the screen draws in the DC's own pen) and
// deletes them before it returns.
#include <windows.h>

#include "screen/screen.h"

namespace {

// The shadow colour of Draw3DEdge.
const COLORREF kEdgeGrey = RGB(100, 100, 100);

HPEN MakePen(int style, int width, COLORREF color) { return CreatePen(style, width, color); }

// The brush a shape is filled with by the context's fill style: solid or
// hatched in the fill colour; none (null) when the style is negative.
HBRUSH MakeContextBrush(const PaintContext& c) {
  // Styles 0 to 5 are passed on as the GDI hatch style index. Any other value gives a null brush.
  if (c.fillStyle == 6) return CreateSolidBrush(c.fillColor);
  if (c.fillStyle >= 0 && c.fillStyle <= 5) return CreateHatchBrush(c.fillStyle, c.fillColor);
  return nullptr;
}

// Leaves the DC's current position at (x2, y2). LineTo leaves out that last pixel.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void SolidCircle(HDC dc, int cx, int cy, int r, COLORREF color) {
  // Each owner is declared before its SelectScope, so the scopes end first and take each object
  // out of the DC before it is deleted.
  GdiOwner<HPEN> pen(MakePen(PS_SOLID, 1, color));
  GdiOwner<HBRUSH> brush(CreateSolidBrush(color));
  SelectScope usePen(dc, pen.get());
  SelectScope useBrush(dc, brush.get());
  // Because Ellipse leaves out the right and bottom edges of its box, the disc is 2r - 1 pixels
  // across.
  Ellipse(dc, cx - r + 1, cy - r + 1, cx + r, cy + r);
}

// One side of a bevel in a colour. On the screen it is drawn in the DC's
// own pen: a list paints a bevel for every cell, and a pen made and deleted
// for each took more calls than the lines. A printer's DC gets a pen of its
// own, as a spooled page records pens, not the DC pen's colour.
void BevelSide(HDC dc, const POINT (&side)[3], COLORREF color) {
  if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
    SelectScope use(dc, GetStockObject(DC_PEN));
    // The previous DC pen colour is restored afterwards, so other users of the stock DC pen keep
    // their colour.
    const COLORREF previous = SetDCPenColor(dc, color);
    Polyline(dc, side, 3);
    SetDCPenColor(dc, previous);
    return;
  }
  GdiOwner<HPEN> pen(MakePen(PS_SOLID, 1, color));
  SelectScope use(dc, pen.get());
  Polyline(dc, side, 3);
}

// Bevel of two colours: left and top in the first, bottom and right in the
// second.
void DrawBevel(int left, int top, int right, int bottom, COLORREF first, COLORREF second) {
  const HDC dc = PaintDC();
  // Polyline leaves out its last point: the top side runs to right + 1 to include the top-right
  // pixel, and the right side runs up to top - 1 to reach the top row.
  BevelSide(dc, {{left, bottom}, {left, top}, {right + 1, top}}, first);
  BevelSide(dc, {{left, bottom}, {right, bottom}, {right, top - 1}}, second);
}

}  // namespace

void MoveToPaint(int x, int y) {
  if (PaintDC()) MoveToEx(PaintDC(), x, y, nullptr);
}

void LineToPaint(int x, int y) {
  if (PaintDC()) LineTo(PaintDC(), x, y);
}

// Draws in whatever pen is currently selected; callers select their own pen first.
void DrawRectLines(int left, int top, int right, int bottom) {
  const HDC dc = PaintDC();
  if (!dc) return;
  Line(dc, left, top, right, top);
  Line(dc, left, bottom, right, bottom);
  Line(dc, left, top, left, bottom);
  Line(dc, right, top, right, bottom);
}

void DrawPaintLine(int x1, int y1, int x2, int y2, int width, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!c.dc) return;
  {
    // The pen lives in this inner block, so it is deselected and deleted before SetPixel runs.
    GdiOwner<HPEN> pen(MakePen(c.penStyle, width, ColorFromCode(color)));
    SelectScope use(c.dc, pen.get());
    Line(c.dc, x1, y1, x2, y2);
  }
  // LineTo leaves out the end pixel, so that pixel is set to the colour found at the start point.
  SetPixel(c.dc, x2, y2, GetPixel(c.dc, x1, y1));
}

void DrawFrameLines(int left, int top, int right, int bottom, int thickness, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!c.dc || thickness < 1) return;
  GdiOwner<HPEN> pen(MakePen(c.penStyle, 1, ColorFromCode(color)));
  SelectScope use(c.dc, pen.get());
  DrawRectLines(left, top, right, bottom);
  // Thickness 2 adds a rectangle one pixel up and left; thickness 3 adds another one pixel down
  // and right, giving three outlines in all.
  if (thickness >= 2) DrawRectLines(left - 1, top - 1, right - 1, bottom - 1);
  if (thickness >= 3) DrawRectLines(left + 1, top + 1, right + 1, bottom + 1);
}

void DrawFrameInPen(int left, int top, int right, int bottom, int color, int penStyle) {
  PaintContext& c = ActivePaintContext();
  const int previous = c.penStyle;
  // DrawFrameLines takes its pen style from the context, so the wanted style is set for the call
  // and restored afterwards.
  c.penStyle = penStyle;
  DrawFrameLines(left, top, right, bottom, 1, color);
  c.penStyle = previous;
}

void DrawCross(HDC dc, int left, int top, int right, int bottom, int part, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!dc) dc = c.dc;
  if (!dc) return;
  GdiOwner<HPEN> pen(MakePen(c.penStyle, 1, ColorFromCode(color)));
  SelectScope use(dc, pen.get());
  // Part 0 draws both diagonals, 1 only top-left to bottom-right, and 2 only top-right to
  // bottom-left. Each end is pushed one pixel outward to make up for LineTo leaving out its last
  // point.
  if (part == 0 || part == 1) Line(dc, left, top, right + 1, bottom);
  if (part == 0 || part == 2) Line(dc, right, top, left - 1, bottom);
}

void DrawTriangle(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!dc) dc = c.dc;
  if (!dc) return;
  GdiOwner<HPEN> pen(MakePen(c.penStyle, 1, ColorFromCode(color)));
  GdiOwner<HBRUSH> brush(MakeContextBrush(c));
  SelectScope usePen(dc, pen.get());
  // Fill style -1 selects the stock null brush, so the triangle is an outline.
  SelectScope useBrush(dc, c.fillStyle == -1 ? GetStockObject(NULL_BRUSH) : brush.get());
  SetPolyFillMode(dc, WINDING);
  const POINT points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  Polygon(dc, points, 3);
}

void DrawBox(int left, int top, int right, int bottom, int corner, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!c.dc) return;
  GdiOwner<HPEN> pen(MakePen(c.penStyle, 1, ColorFromCode(color)));
  GdiOwner<HBRUSH> brush(MakeContextBrush(c));
  SelectScope usePen(c.dc, pen.get());
  SelectScope useBrush(c.dc, brush.get());
  // A nonzero corner is used as both the width and the height of the rounded corners' ellipse.
  if (corner != 0) {
    RoundRect(c.dc, left, top, right, bottom, corner, corner);
  } else {
    Rectangle(c.dc, left, top, right, bottom);
  }
}

void DrawBoxStyled(int left, int top, int right, int bottom, int corner, int penStyle,
                   int penColor, int fillStyle, int fillColor) {
  PaintContext& c = ActivePaintContext();
  if (!c.dc) return;
  // SetPaintBrush changes the context, so the pen style, fill style and fill colour are saved here
  // and restored after drawing.
  const int savedPen = c.penStyle, savedFill = c.fillStyle;
  const COLORREF savedFillColor = c.fillColor;
  c.penStyle = penStyle;
  SetPaintBrush(fillStyle, fillColor);
  // The box is drawn one pixel right of and below the given coordinates.
  DrawBox(left + 1, top + 1, right + 1, bottom + 1, corner, penColor);
  c.penStyle = savedPen;
  c.fillStyle = savedFill;
  c.fillColor = savedFillColor;
}

void DrawGrayBox(int left, int top, int right, int bottom, int edgeType) {
  const HDC dc = PaintDC();
  if (!dc) return;
  {
    // The light grey brush is selected only for the rectangle; its outline uses the DC's current
    // pen.
    SelectScope use(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, left, top, right, bottom);
  }
  Draw3DEdge(left, top, right, bottom, edgeType);
}

void FillCellRect(int left, int top, int right, int bottom, int shade) {
  const HDC dc = PaintDC();
  if (!dc) return;
  const RECT r{left, top, right, bottom};
  // Shade -1 fills light grey, and any other value fills dark grey.
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(shade == -1 ? LTGRAY_BRUSH : DKGRAY_BRUSH)));
}

void DrawScreenFieldArea(int slot, int left, int top, int right, int bottom) {
  const HDC dc = PaintDC();
  if (!dc) return;
  // Coordinates are shifted by the slot's scroll offset only when there is a current slot and the
  // given slot is valid.
  if (g_screen.currentSlot >= 0 && IsValidSlot(slot)) {
    left += Slot(slot).scrollX;
    right += Slot(slot).scrollX;
    top += Slot(slot).scrollY;
    bottom += Slot(slot).scrollY;
  }
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

void DrawFieldFrame(int slot, int x, int y, int right, int bottom) {
  if (!PaintDC()) return;
  // A top of 0 is moved to 3.
  if (y == 0) y = 3;
  if (IsValidSlot(slot)) {
    x += Slot(slot).scrollX;
    y += Slot(slot).scrollY;
  }
  // A sunken edge is drawn inset from the left, right and bottom. Grey strips then fill the 3
  // pixels on the left and the 2 pixels on the right and along the bottom.
  Draw3DEdge(x + 3, y, right - 3, bottom - 3, 0);
  FillCellRect(x, y, x + 3, bottom, -1);
  FillCellRect(right - 2, y, right, bottom, -1);
  FillCellRect(x, bottom - 2, right, bottom, -1);
}

void DrawCircleAt(int cx, int cy, int radius, int penWidth, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!c.dc) return;
  GdiOwner<HPEN> pen(MakePen(c.penStyle, penWidth, ColorFromCode(color)));
  GdiOwner<HBRUSH> brush(MakeContextBrush(c));
  HGDIOBJ fill = brush.get();
  // Fill style -2 gives no fill; other negative styles fill light grey; styles 0 to 6 use the
  // context brush.
  if (c.fillStyle == -2) {
    fill = GetStockObject(NULL_BRUSH);
  } else if (c.fillStyle < 0) {
    fill = GetStockObject(LTGRAY_BRUSH);
  }
  SelectScope usePen(c.dc, pen.get());
  SelectScope useBrush(c.dc, fill);
  Ellipse(c.dc, cx - radius + 1, cy - radius + 1, cx + radius, cy + radius);
}

void DrawCircleThin(int cx, int cy, int radius, int color) {
  DrawCircleAt(cx, cy, radius, 1, color);
}

void DrawPaintCircle(int left, int top, int right, int bottom, int radius, int color) {
  const HDC dc = PaintDC();
  if (!dc) return;
  int l = left, t = top, r = right, b = bottom;
  // On the narrower axis the circle is limited to the centre plus or minus the radius; the other
  // axis keeps the rectangle. For example, 0,0,20,40 with radius 6 gives 4,0,16,40.
  if (right - left < bottom - top) {
    const int cx = left + (right - left + 1) / 2;
    l = cx - radius;
    r = cx + radius;
  } else {
    const int cy = top + (bottom - top + 1) / 2;
    t = cy - radius;
    b = cy + radius;
  }
  const COLORREF rgb = ColorFromCode(color);
  GdiOwner<HPEN> pen(MakePen(PS_SOLID, 1, rgb));
  GdiOwner<HBRUSH> brush(color == 100 ? CreateSolidBrush(rgb) : nullptr);
  SelectScope usePen(dc, pen.get());
  SelectScope useBrush(dc, color == 100 ? brush.get() : GetStockObject(NULL_BRUSH));
  // Colour code 100 gets a solid fill and a box inset one pixel; every other code draws an outline
  // only.
  if (color == 100) {
    Ellipse(dc, l + 1, t + 1, r - 1, b - 1);
  } else {
    Ellipse(dc, l, t, r, b);
  }
}

void DrawPaintEllipse(int left, int top, int right, int bottom, int color) {
  const PaintContext& c = ActivePaintContext();
  if (!c.dc) return;
  // The pen here is always solid and one pixel wide, whatever style the context holds.
  GdiOwner<HPEN> pen(MakePen(PS_SOLID, 1, ColorFromCode(color)));
  GdiOwner<HBRUSH> brush(MakeContextBrush(c));
  SelectScope usePen(c.dc, pen.get());
  SelectScope useBrush(c.dc, brush.get() ? brush.get() : GetStockObject(NULL_BRUSH));
  Ellipse(c.dc, left, top + 1, right, bottom);
}

void DrawBannedMark(int cx, int cy, int radius, int color) {
  const HDC dc = PaintDC();
  if (!dc) return;
  // The disc is filled in the mark's colour and crossed by a 2-pixel black stroke from its
  // top-left to its bottom-right.
  SetPaintBrush(6, color);
  DrawCircleThin(cx, cy, radius, color);
  GdiOwner<HPEN> pen(MakePen(PS_SOLID, 2, RGB(0, 0, 0)));
  SelectScope use(dc, pen.get());
  Line(dc, cx - radius, cy - radius, cx + radius, cy + radius);
}

void DrawMarkBall(int cx, int cy, int radius, int color, int shadow) {
  const HDC dc = PaintDC();
  if (!dc) return;
  // Shadow 2 first draws a black disc offset down and right by radius/4, with radius shrunk by an
  // eighth. The white highlight is a 2-pixel dot up and left. For radius 8: the shadow sits at
  // +2,+2 with radius 7, and the highlight at -2,-2.
  if (shadow == 2) SolidCircle(dc, cx + radius / 4, cy + radius / 4, radius - radius / 8, RGB(0, 0, 0));
  SolidCircle(dc, cx, cy, radius, ColorFromCode(color));
  SolidCircle(dc, cx - radius / 4, cy - radius / 4, 2, RGB(255, 255, 255));
}

void Draw3DEdge(int left, int top, int right, int bottom, int type) {
  if (!PaintDC()) return;
  COLORREF first = RGB(255, 255, 255), second = kEdgeGrey;
  // Types 0 and 3 are sunken (grey top-left, white bottom-right). Type 4 is raised with colour
  // code 9 on the bottom-right. Every other type is raised white over grey.
  if (type == 0 || type == 3) {
    first = kEdgeGrey;
    second = RGB(255, 255, 255);
  } else if (type == 4) {
    second = ColorFromCode(9);
  }
  DrawBevel(left, top, right, bottom, first, second);
}

void Draw3DEdgeDark(int left, int top, int right, int bottom, int type) {
  if (!PaintDC()) return;
  // Like Draw3DEdge, but with black in place of the grey.
  const bool sunken = type == 0 || type == 3;
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const COLORREF second = sunken ? white : (type == 4 ? ColorFromCode(9) : black);
  DrawBevel(left, top, right, bottom, sunken ? black : white, second);
}
