// The image of one box of a line for the one-character recogniser: the ink
// of the box's own components, without the neighbours' ink that reaches into
// the box. Inside a component's box, ink that falls apart from it into
// pieces that do not run the component's whole height and lie in a
// neighbour's component's box (the tip of a neighbour's stroke) is left
// out; so is the ink of the box in neighbours' components' boxes alone.
// Specks and crumbs of a broken stroke that the segmentation took into the
// box stay, as the segmentation read them. Boxes are at most 1280 x 320
// pixels; a component falls into at most 19 pieces before it is kept whole.
#include <algorithm>
#include <cstring>
#include <new>

#include "ocrlib/strokes/line_components.h"
#include "ocrlib/strokes/strokes_internal.h"

namespace {

constexpr int kMaxPieces = 19;

bool Overlaps(const MupaRect& a, const MupaRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Contains(const MupaRect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool IsOwnComponent(const CharBoxRow& cell, const ComponentRecord* components, int index) {
  // A component cut apart between boxes stays in each box's list, while its
  // box number names only one of them.
  if (components[index].boxNumber == cell.number) return true;
  const uint16_t* end = cell.components + cell.componentCount;
  return std::find(cell.components, end, static_cast<uint16_t>(index)) != end;
}

// Labels the ink of the page inside `clip` 8-connected into labels (one per
// pixel of the clip, 0 white) and records each piece's box in page
// coordinates (pieces[1..]). Returns the number of pieces, or kMaxPieces + 1
// when there are more.
int LabelClipPieces(const RunImage& page, const MupaRect& clip, CellBitmap* cell,
                    MupaRect pieces[]) {
  const int w = clip.right - clip.left + 1, h = clip.bottom - clip.top + 1;
  int16_t* labels = cell->labels.get();
  std::memset(labels, 0, sizeof(int16_t) * static_cast<size_t>(w) * h);
  auto black = [&](int x, int y) { return PixelIsBlack(page, clip.left + x, clip.top + y); };
  int count = 0;
  std::vector<int>& stack = cell->stack;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (labels[y * w + x] != 0 || !black(x, y)) continue;
      if (count == kMaxPieces) return kMaxPieces + 1;
      const int16_t label = static_cast<int16_t>(++count);
      MupaRect& piece = pieces[label];
      piece = {static_cast<int16_t>(clip.left + x), static_cast<int16_t>(clip.top + y),
               static_cast<int16_t>(clip.left + x), static_cast<int16_t>(clip.top + y)};
      labels[y * w + x] = label;
      stack.assign(1, y * w + x);
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int px = clip.left + at % w, py = clip.top + at / w;
        piece.left = static_cast<int16_t>(std::min<int>(piece.left, px));
        piece.right = static_cast<int16_t>(std::max<int>(piece.right, px));
        piece.bottom = static_cast<int16_t>(std::max<int>(piece.bottom, py));
        const int cx = at % w, cy = at / w;
        for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, h - 1); ++ny) {
          for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, w - 1); ++nx) {
            if (labels[ny * w + nx] != 0 || !black(nx, ny)) continue;
            labels[ny * w + nx] = label;
            stack.push_back(ny * w + nx);
          }
        }
      }
    }
  }
  return count;
}

// Puts the ink of one of the cell's components into the matrix, but for the
// pieces its ink inside the box falls into that neither run from its first
// row there to its last nor lie clear of the neighbours' components' boxes.
// When none runs the whole height (a component cut at the box's edge, whose
// parts inside tell no character from its neighbour), or it falls into more
// pieces than are counted, it stays whole.
void DrawOwnComponent(const RunImage& page, const MupaRect& box, const ComponentRecord& c,
                      CellBitmap* cell) {
  const MupaRect clip = {std::max(c.box.left, box.left), std::max(c.box.top, box.top),
                         std::min(c.box.right, box.right), std::min(c.box.bottom, box.bottom)};
  if (clip.left > clip.right || clip.top > clip.bottom) return;
  MupaRect pieces[kMaxPieces + 1];
  const int count = LabelClipPieces(page, clip, cell, pieces);
  int first = clip.bottom, last = clip.top;
  const int counted = std::min(count, kMaxPieces);
  for (int p = 1; p <= counted; ++p) {
    first = std::min<int>(first, pieces[p].top);
    last = std::max<int>(last, pieces[p].bottom);
  }
  bool drop[kMaxPieces + 1] = {};
  bool anySpans = false;
  for (int p = 1; p <= counted; ++p) {
    const bool spans = pieces[p].top == first && pieces[p].bottom == last;
    anySpans = anySpans || spans;
    drop[p] = !spans && std::any_of(cell->foreign.begin(), cell->foreign.end(),
                                    [&](const MupaRect& r) { return Overlaps(r, pieces[p]); });
  }
  const bool whole = count <= 1 || count > kMaxPieces || !anySpans;
  const int w = clip.right - clip.left + 1, h = clip.bottom - clip.top + 1;
  const int cellWidth = box.right - box.left + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int label = cell->labels[y * w + x];
      if (label == 0 && !(whole && PixelIsBlack(page, clip.left + x, clip.top + y))) continue;
      if (!whole && drop[label]) continue;
      cell->matrix[(clip.top + y - box.top) * cellWidth + clip.left + x - box.left] = 1;
    }
  }
}

}  // namespace

int AllocCellBitmap(int widest, int highest, CellBitmap* cell) {
  const size_t pixels = static_cast<size_t>(std::max(widest, 1) + 4) * (std::max(highest, 1) + 4);
  cell->matrix.reset(new (std::nothrow) uint8_t[pixels]);
  cell->bits.reset(new (std::nothrow) uint8_t[pixels]);
  cell->labels.reset(new (std::nothrow) int16_t[pixels]);
  if (!cell->matrix || !cell->bits || !cell->labels) {
    PushErrorCode(kErrNoMemory);
    return -1;
  }
  cell->pixels = pixels;
  return 0;
}

void BuildCellBitmap(const RunImage& page, const CharBoxRow& cell,
                     const ComponentRecord* components, int componentCount, CellBitmap* out,
                     RunImage* image, MupaRect* rect) {
  const MupaRect& box = cell.box;
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  std::memset(out->matrix.get(), 0, out->pixels);
  std::memset(out->bits.get(), 0, out->pixels);
  out->nearby.clear();
  out->foreign.clear();
  for (int i = 0; i < componentCount; ++i) {
    if (!Overlaps(components[i].box, box)) continue;
    out->nearby.push_back(components[i].box);
    if (!IsOwnComponent(cell, components, i)) out->foreign.push_back(components[i].box);
  }
  for (int i = 0; i < componentCount; ++i) {
    if (IsOwnComponent(cell, components, i)) DrawOwnComponent(page, box, components[i], out);
  }
  // Ink in no component's box: specks and crumbs the box took in.
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      if (!PixelIsBlack(page, x, y)) continue;
      const bool inComponent = std::any_of(out->nearby.begin(), out->nearby.end(),
                                           [&](const MupaRect& r) { return Contains(r, x, y); });
      if (!inComponent) out->matrix[(y - box.top) * w + (x - box.left)] = 1;
    }
  }
  PackBoxBits(box.left, box.top, box, out->matrix.get(), out->bits.get(), w, h);
  *image = RunImage{static_cast<int16_t>(w), static_cast<int16_t>(h), 1,
                    static_cast<int16_t>((w + 7) / 8), page.dpi, out->bits.get()};
  *rect = {0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1)};
}
