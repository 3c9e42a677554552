// A speck of dirt on a feeder's glass draws a thin line down the whole image
// of every page the feeder takes: the same column of the image from its top
// to its foot, through the margins where nothing is printed, and through
// every box that stands in that column. It is no person's stroke and no
// print (a column of boxes printed one below the other leaves the margins
// white, and on a page turned straight its lines stand upright, where the
// streak leans by the turn). Where the streak runs alone it is cleared from
// the matrix; where ink runs across it (a fill, a tick, a printed line
// across) that ink is kept whole, so a box it runs through reads as the
// person marked it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "reading/sheet_core.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The rows the whole page's unpacking wrote, and their columns.
struct UnpackedSpan {
  int top = 0, bottom = -1, columns = 0;
  int rows() const { return bottom - top + 1; }
};

UnpackedSpan SpanOf(const SheetBitmap& page) {
  const int margin = g_markSearchParameters.margin;
  return {margin, std::min(page.height - margin - 1, kMatrixRows - 1),
          std::min<int>(page.width, kMatrixColumns)};
}

// A black run of a row.
struct Run {
  int first, last;
  double middle() const { return (first + last) / 2.0; }
  int width() const { return last - first + 1; }
};

// The runs of row y no wider than `thin` cells.
void ThinRuns(int y, int columns, int thin, std::vector<Run>* runs) {
  runs->clear();
  const char* row = SheetCellRow(y);
  for (int x = 0; x < columns;) {
    const void* black = std::memchr(row + x, kCellBlack, columns - x);
    if (!black) break;
    const int first = static_cast<int>(static_cast<const char*>(black) - row);
    int last = first;
    while (last + 1 < columns && row[last + 1] == kCellBlack) ++last;
    if (last - first + 1 <= thin) runs->push_back({first, last});
    x = last + 1;
  }
}

// A line across the sampled rows: its middle at row 0 and its lean.
struct Line {
  double x = 0, slope = 0;
  double At(double y) const { return x + slope * y; }
};

// The thin runs of the sampled rows, row by row.
struct Samples {
  std::vector<int> rows;
  std::vector<std::vector<Run>> runs;
};

// Lines along which thin runs stand in at least `least` of the sampled rows,
// leaning by `slope`: their places at row `middle` counted, a cell either
// way, `pad` cells beyond either side of the page (`places`, a count a
// place, is the caller's, so that each lean does not allocate its own).
std::vector<Line> LinesAtSlope(const Samples& samples, double slope, double middle, int pad,
                               int least, std::vector<int>* places) {
  std::fill(places->begin(), places->end(), 0);
  const int size = static_cast<int>(places->size());
  for (std::size_t i = 0; i < samples.rows.size(); ++i) {
    // Rounded by truncation: every place is positive.
    const double shift = pad + 0.5 - slope * (samples.rows[i] - middle);
    for (const Run& run : samples.runs[i]) {
      const int at = static_cast<int>(run.middle() + shift);
      if (at >= 0 && at < size) ++(*places)[at];
    }
  }
  std::vector<Line> lines;
  const std::vector<int>& p = *places;
  for (int at = 2; at + 2 < size; ++at) {
    const int here = p[at - 1] + p[at] + p[at + 1];
    // The best of its neighbourhood only.
    if (here < least || p[at - 2] > p[at + 1] || p[at + 2] >= p[at - 1]) continue;
    lines.push_back({static_cast<double>(at - pad) - slope * middle, slope});
  }
  return lines;
}

// `line` moved onto the middles of the thin runs within two cells of it
// (the mean of their offsets), and the runs' widths.
Line FitLine(const Samples& samples, const Line& line, std::vector<int>* widths) {
  double offsets = 0;
  widths->clear();
  for (std::size_t i = 0; i < samples.rows.size(); ++i) {
    const double y = samples.rows[i];
    for (const Run& run : samples.runs[i]) {
      const double off = run.middle() - line.At(y);
      if (std::abs(off) > 2) continue;
      offsets += off;
      widths->push_back(run.width());
    }
  }
  if (widths->empty()) return line;
  return {line.x + offsets / static_cast<double>(widths->size()), line.slope};
}

// The cells of row y that the streak of `width` along `line` may take: its
// own and one either way.
Run BandAt(const Line& line, int width, int y) {
  const double middle = line.At(y);
  return {static_cast<int>(std::floor(middle - width / 2.0)),
          static_cast<int>(std::ceil(middle + width / 2.0))};
}

bool BlackCell(int x, int y) { return SheetCell(x, y) == kCellBlack; }

// Whether ink lies in the streak's band at row y.
bool InkInBand(const Line& line, int width, int y) {
  const Run band = BandAt(line, width, y);
  for (int x = band.first; x <= band.last; ++x) {
    if (BlackCell(x, y)) return true;
  }
  return false;
}

// Whether the line runs from the page's top to its foot: ink in its band
// in most sampled rows of every tenth of the page (a streak may break off
// for a millimetre or two; a printed line stops short of the margins).
bool RunsTopToFoot(const Samples& samples, const Line& line, int width) {
  const std::size_t count = samples.rows.size();
  for (int tenth = 0; tenth < 10; ++tenth) {
    const std::size_t from = count * tenth / 10, to = count * (tenth + 1) / 10;
    std::size_t inked = 0;
    for (std::size_t i = from; i < to; ++i) inked += InkInBand(line, width, samples.rows[i]);
    if (to <= from || 5 * inked < 3 * (to - from)) return false;
  }
  return true;
}

// Clears the streak from row y, but where ink runs on across it either way
// (a fill, a stroke or a printed line across): that stays whole.
void ClearRow(const GlassStreak& streak, int y, int columns) {
  const Run band = BandAt({streak.x, streak.slope}, streak.width, y);
  if (BlackCell(band.first - 1, y) && BlackCell(band.last + 1, y)) return;
  const int first = std::max(band.first, 0), last = std::min(band.last, columns - 1);
  if (first <= last) FillSheetCells(first, y, last - first + 1, 1, kCellWhite);
}

// The streaks of the page unpacked whole into the matrix.
std::vector<GlassStreak> FindGlassStreaks(const SheetBitmap& page) {
  const UnpackedSpan span = SpanOf(page);
  const int dpi = page.dpi;
  std::vector<GlassStreak> streaks;
  if (span.rows() < MmToPixels(50, dpi) || span.columns <= 0) return streaks;
  // A streak a scan thickened, turned a cell broader here and there.
  const int thin = MmToPixels(0.6, dpi) + 1;
  Samples samples;
  const int step = std::max(1, MmToPixels(2, dpi));
  for (int y = span.top; y <= span.bottom; y += step) {
    samples.rows.push_back(y);
    samples.runs.emplace_back();
    ThinRuns(y, span.columns, thin, &samples.runs.back());
  }
  // Upright in the image as scanned, and so on a page turned straight
  // leaning by the turn, which the page's marks may have asked for before
  // this page was saved: every lean up to 2 degrees either way, in steps
  // that move its ends by a cell and a half from the middle, half a step
  // off the lean moving them by less than a cell.
  const double steepest = std::tan(2 * kPi / 180), middle = (span.top + span.bottom) / 2.0;
  const double slopeStep = 3.0 / span.rows();
  const int slopes = static_cast<int>(steepest / slopeStep) + 1;
  // Thin in half the rows at least: across a fill or a printed line it is
  // no run of its own.
  const int least = static_cast<int>(samples.rows.size() / 2);
  const int pad = static_cast<int>(steepest * span.rows() / 2) + 3;
  std::vector<int> places(static_cast<std::size_t>(span.columns) + 2 * pad), widths;
  for (int k = -slopes; k <= slopes; ++k) {
    for (const Line& found : LinesAtSlope(samples, k * slopeStep, middle, pad, least, &places)) {
      const Line line = FitLine(samples, found, &widths);
      if (static_cast<int>(widths.size()) < least) continue;
      std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
      const int width = widths[widths.size() / 2];
      if (!RunsTopToFoot(samples, line, width)) continue;
      // Found again at the next lean: the one with more runs on it stays.
      const auto same = std::find_if(streaks.begin(), streaks.end(), [&](const GlassStreak& s) {
        return std::abs(s.x + s.slope * middle - line.At(middle)) <= thin;
      });
      if (same == streaks.end()) {
        streaks.push_back({line.x, line.slope, width, static_cast<int>(widths.size())});
      } else if (same->runs < static_cast<int>(widths.size())) {
        *same = {line.x, line.slope, width, static_cast<int>(widths.size())};
      }
    }
  }
  return streaks;
}

}  // namespace

std::vector<GlassStreak> ClearGlassStreaks(const SheetBitmap& page) {
  const std::vector<GlassStreak> streaks = FindGlassStreaks(page);
  const UnpackedSpan span = SpanOf(page);
  for (const GlassStreak& streak : streaks) {
    for (int y = span.top; y <= span.bottom; ++y) ClearRow(streak, y, span.columns);
  }
  return streaks;
}
