// Speck erasure on small pictures: what is a speck, what stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/component_eraser.h"
#include "tests/support/test_pictures.h"

namespace {

// Pixel rows of a picture ('#' black) with either bit value for black.
struct Pixels {
  Pixels(const Picture& picture, bool zeroIsBlack) {
    image.width = static_cast<int>(picture[0].size());
    image.height = static_cast<int>(picture.size());
    image.bytesPerLine = (image.width + 7) / 8 + 1;
    image.zeroIsBlack = zeroIsBlack;
    bytes.assign(image.bytesPerLine * image.height, zeroIsBlack ? 0xFF : 0x00);
    image.bits = bytes.data();
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (picture[y][x] != '#') continue;
        uint8_t& b = bytes[y * image.bytesPerLine + x / 8];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
        b = zeroIsBlack ? static_cast<uint8_t>(b & ~bit) : static_cast<uint8_t>(b | bit);
      }
    }
  }
  Picture picture() const {
    Picture out(image.height, std::string(image.width, '.'));
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const bool set = bytes[y * image.bytesPerLine + x / 8] & (0x80 >> (x % 8));
        if (set != image.zeroIsBlack) out[y][x] = '#';
      }
    }
    return out;
  }
  std::vector<uint8_t> bytes;
  SpeckImage image;
};

TEST(SpeckEraser, ErasesComponentsThatFitTheSpeckSize) {
  struct Case {
    const char* what;
    Picture before;
    int size;
    Picture after;
    long erased;
  };
  const Case cases[] = {
      {"a lone pixel", {".....", "..#..", "....."}, 1, {".....", ".....", "....."}, 1},
      {"a square of the size", {"###..", "###..", "###.."}, 3, {".....", ".....", "....."}, 1},
      {"a square above the size", {"###..", "###..", "###.."}, 2, {"###..", "###..", "###.."},
       0},
      {"a line longer than the size", {"####.", ".....", "....."}, 3,
       {"####.", ".....", "....."}, 0},
      {"corners join pixels", {"#....", ".#...", "..#..", "...#."}, 3,
       {"#....", ".#...", "..#..", "...#."}, 0},
      {"a diagonal of the size", {"#....", ".#...", "..#..", "...#."}, 4,
       {".....", ".....", ".....", "....."}, 1},
      {"two specks", {"##.##", "##.##", "....."}, 2, {".....", ".....", "....."}, 2},
      {"arms that meet below", {"#...#", "#...#", "#####"}, 4, {"#...#", "#...#", "#####"}, 0},
      {"arms that meet, erased whole", {"#...#", "#...#", "#####"}, 5,
       {".....", ".....", "....."}, 1},
      {"a speck beside a line", {"#.#########", "...........", "..........."}, 3,
       {"..#########", "...........", "..........."}, 1},
  };
  for (bool zeroIsBlack : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (zeroIsBlack ? ", 0 black" : ", 1 black"));
      Pixels pixels(c.before, zeroIsBlack);
      long erased = -1;
      ASSERT_EQ(EraseSpecks(pixels.image, 0, 0, pixels.image.width - 1, pixels.image.height - 1,
                            c.size, &erased),
                SpeckStatus::kOk);
      EXPECT_EQ(pixels.picture(), c.after);
      EXPECT_EQ(erased, c.erased);
    }
  }
}

// The plain way: every black pixel inside the rectangle not yet seen starts
// a search of its 8-connected component there; small ones become white.
Picture EraseByPixelSearch(Picture picture, int left, int top, int right, int bottom, int size) {
  std::vector<std::vector<char>> seen(picture.size(), std::vector<char>(picture[0].size(), 0));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (picture[y][x] != '#' || seen[y][x]) continue;
      std::vector<std::pair<int, int>> component{{x, y}}, open{{x, y}};
      seen[y][x] = 1;
      int minX = x, maxX = x, minY = y, maxY = y;
      while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        for (int ny = py - 1; ny <= py + 1; ++ny) {
          for (int nx = px - 1; nx <= px + 1; ++nx) {
            if (nx < left || nx > right || ny < top || ny > bottom) continue;
            if (picture[ny][nx] != '#' || seen[ny][nx]) continue;
            seen[ny][nx] = 1;
            component.push_back({nx, ny});
            open.push_back({nx, ny});
            minX = std::min(minX, nx), maxX = std::max(maxX, nx);
            minY = std::min(minY, ny), maxY = std::max(maxY, ny);
          }
        }
      }
      if (maxX - minX + 1 > size || maxY - minY + 1 > size) continue;
      for (const auto& [cx, cy] : component) picture[cy][cx] = '.';
    }
  }
  return picture;
}

// Pages of lines, boxes, long runs across words and random specks, in
// rectangles that start and end anywhere in a byte: the runs found a word at
// a time erase what the plain search erases.
TEST(SpeckEraser, ErasesWhatAPixelByPixelSearchErases) {
  struct Case {
    int width, height, left, top, right, bottom, size;
  };
  const Case cases[] = {{300, 60, 0, 0, 299, 59, 3},   {300, 60, 5, 3, 290, 57, 5},
                        {129, 40, 63, 1, 128, 38, 2},  {64, 20, 0, 0, 63, 19, 1},
                        {517, 50, 57, 0, 513, 49, 13}, {71, 71, 1, 1, 70, 69, 21}};
  for (const Case& c : cases) {
    for (bool zeroIsBlack : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.left << ","
                                      << c.top << (zeroIsBlack ? ", 0 black" : ", 1 black"));
      std::mt19937 random(c.width * 7 + c.left + zeroIsBlack);
      Picture page(c.height, std::string(c.width, '.'));
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          const bool line = y % 17 == 3 || x % 61 == 7 || (y % 23 == 9 && x % 3 != 0);
          if (line || random() % 9 == 0) page[y][x] = '#';
        }
      }
      Pixels pixels(page, zeroIsBlack);
      ASSERT_EQ(EraseSpecks(pixels.image, c.left, c.top, c.right, c.bottom, c.size, nullptr),
                SpeckStatus::kOk);
      const Picture expected = EraseByPixelSearch(page, c.left, c.top, c.right, c.bottom, c.size);
      const Picture after = pixels.picture();
      int differ = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) differ += after[y][x] != expected[y][x];
      }
      EXPECT_EQ(differ, 0);
    }
  }
}

// A picture of lines, each printed down the page or across it, tilted, in
// a stroke; and of noise specks at random, clear of the lines.
struct LinePicture {
  Picture picture;
  std::vector<std::vector<std::pair<int, int>>> lines;  // each line's black pixels, x and y
  std::vector<std::pair<int, int>> noise;
};

enum class Stroke { kDotted, kDashed, kBrokenByALightScan };

int MmToPixels(double mm, int dpi) { return std::max(1, static_cast<int>(std::lround(mm * dpi / 25.4))); }

// A line from (x, y), `length` pixels along it, `thick` across, tilted
// `degrees` (positive: down, or right, as it runs).
void DrawLine(LinePicture* p, int x, int y, int length, int thick, bool down, double degrees,
              Stroke stroke, int dpi, std::mt19937* random) {
  int on = length, off = 0;
  if (stroke == Stroke::kDotted) on = thick, off = MmToPixels(0.3, dpi);
  if (stroke == Stroke::kDashed) on = MmToPixels(1.5, dpi), off = MmToPixels(0.7, dpi);
  const double tilt = std::tan(degrees * 3.14159265358979 / 180);
  p->lines.emplace_back();
  for (int along = 0; along < length; ++along) {
    if (along % (on + off) >= on) continue;
    // A light scan loses each pixel of a line a pixel thin by a chance of 40 %.
    if (stroke == Stroke::kBrokenByALightScan && (*random)() % 5 < 2) continue;
    const int aside = static_cast<int>(std::lround(along * tilt));
    for (int across = 0; across < thick; ++across) {
      const int px = down ? x + aside + across : x + along, py = down ? y + along : y + aside + across;
      p->picture[py][px] = '#';
      p->lines.back().push_back({px, py});
    }
  }
}

// Square specks of 1 to `size` pixels at random, each at least `clear`
// pixels from any black pixel.
void ScatterNoise(LinePicture* p, int count, int size, int clear, std::mt19937* random) {
  const int width = static_cast<int>(p->picture[0].size()), height = static_cast<int>(p->picture.size());
  for (int placed = 0, tries = 0; placed < count && tries < 100 * count; ++tries) {
    const int side = 1 + static_cast<int>((*random)() % size);
    const int x = static_cast<int>((*random)() % (width - side)), y = static_cast<int>((*random)() % (height - side));
    bool free = true;
    for (int yy = std::max(0, y - clear); free && yy < std::min(height, y + side + clear); ++yy) {
      free = p->picture[yy].find('#', std::max(0, x - clear)) >= static_cast<std::size_t>(std::min(width, x + side + clear));
    }
    if (!free) continue;
    for (int yy = y; yy < y + side; ++yy) {
      for (int xx = x; xx < x + side; ++xx) p->picture[yy][xx] = '#', p->noise.push_back({xx, yy});
    }
    ++placed;
  }
}

// Printed lines broken into specks (the outlines of boxes 2 to 8 mm long
// dotted, 3 to 9 mm a pixel thin and broken by a light scan, 5 to 11 mm
// dashed; down the page
// and across it; tilted up to 2 degrees either way in steps of a quarter;
// at 200, 300 and 400 dpi, at every speck size the sheet's noise size may
// ask) stay whole, and the noise about them goes.
TEST(SpeckEraser, KeepsEveryPieceOfAPrintedLineAndErasesTheNoiseAboutIt) {
  const int speckSizes[3][7] = {{4, 5, 6, 8, 10, 12, 14}, {7, 9, 11, 13, 15, 18, 21},
                                {9, 12, 15, 18, 21, 25, 29}};
  const int resolutions[3] = {200, 300, 400};
  for (int r = 0; r < 3; ++r) {
    const int dpi = resolutions[r];
    for (Stroke stroke : {Stroke::kDotted, Stroke::kDashed, Stroke::kBrokenByALightScan}) {
      for (int quarter = -8; quarter <= 8; ++quarter) {
        const double degrees = quarter / 4.0;
        SCOPED_TRACE(testing::Message() << dpi << " dpi, stroke " << static_cast<int>(stroke)
                                        << ", tilted " << degrees << " degrees");
        std::mt19937 random(dpi * 100 + quarter * 7 + static_cast<int>(stroke));
        const int size = MmToPixels(40, dpi);
        LinePicture p{Picture(size, std::string(size, '.')), {}, {}};
        // A printed line 0.15 mm thick, thickened a pixel by a heavy scan,
        // is one to three pixels thick; a light scan breaks the thinnest.
        for (int k = 0; k < 4; ++k) {
          // Three pieces at least, whatever the speck size: a dash may be
          // one, and so may the whole of a line 2 mm long broken in two.
          const int shortest = stroke == Stroke::kDashed ? 5 : stroke == Stroke::kDotted ? 2 : 3;
          const int mm = shortest + 2 * k, thick = stroke == Stroke::kBrokenByALightScan ? 1 : 1 + k % 3;
          const int at = MmToPixels(15 + 6 * k, dpi), from = MmToPixels(3, dpi);
          DrawLine(&p, at, from, MmToPixels(mm, dpi), thick, true, degrees, stroke, dpi, &random);
          DrawLine(&p, from, at, MmToPixels(mm, dpi), thick, false, degrees, stroke, dpi, &random);
        }
        ScatterNoise(&p, 40, speckSizes[r][0], MmToPixels(2, dpi), &random);
        for (int speck : speckSizes[r]) {
          Pixels pixels(p.picture, true);
          pixels.image.dpi = dpi;
          ASSERT_EQ(EraseSpecks(pixels.image, 0, 0, size - 1, size - 1, speck, nullptr), SpeckStatus::kOk);
          const Picture after = pixels.picture();
          for (std::size_t k = 0; k < p.lines.size(); ++k) {
            int lost = 0;
            for (const auto& [x, y] : p.lines[k]) lost += after[y][x] != '#';
            EXPECT_EQ(lost, 0) << "speck size " << speck << ", line " << k / 2 << (k % 2 ? " across" : " down");
          }
          int left = 0;
          for (const auto& [x, y] : p.noise) left += after[y][x] == '#';
          EXPECT_EQ(left, 0) << "speck size " << speck;
        }
      }
    }
  }
}

// Specks in a row that is no printed line are noise: too few, too short,
// too far apart, or not along one straight line.
TEST(SpeckEraser, ErasesRowsOfSpecksThatAreNoLine) {
  struct Case {
    const char* what;
    std::vector<int> xs, ys;  // the specks' left and top, 2 x 2 pixels each
    long erased;
  };
  // At 200 dpi a line is 0.45 mm (4 pixels) thin, its pieces 1.5 mm (12
  // pixels) apart at most, 1.5 mm (12 pixels) long at least.
  const Case cases[] = {
      {"a line of four", {2, 8, 14, 20}, {5, 5, 5, 5}, 0},
      {"a line of three", {2, 10, 18}, {5, 5, 5}, 0},
      {"two", {2, 10}, {5, 5}, 2},
      {"three too short", {2, 5, 8}, {5, 5, 5}, 3},
      {"three too far apart", {2, 17, 32}, {5, 5, 5}, 3},
      {"four stepping three pixels aside", {2, 8, 14, 20}, {5, 8, 5, 8}, 4},
      {"four climbing too steeply", {2, 8, 14, 20}, {2, 4, 6, 8}, 4},
      {"four stepping once", {2, 8, 14, 20}, {5, 5, 6, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture page(14, std::string(48, '.'));
    for (std::size_t k = 0; k < c.xs.size(); ++k) {
      for (int y = c.ys[k]; y < c.ys[k] + 2; ++y) page[y].replace(c.xs[k], 2, 2, '#');
    }
    Pixels pixels(page, false);
    pixels.image.dpi = 200;
    long erased = -1;
    ASSERT_EQ(EraseSpecks(pixels.image, 0, 0, 47, 13, 5, &erased), SpeckStatus::kOk);
    EXPECT_EQ(erased, c.erased);
  }
}

TEST(SpeckEraser, KeepsRegistrationMarksAndWorksInsideItsRectangle) {
  // A 2 mm mark at 300 dpi is 24 pixels; the largest speck size is 21.
  Picture page(80, std::string(200, '.'));
  for (int y = 10; y < 34; ++y) page[y].replace(10, 24, 24, '#');
  page[50][100] = '#';
  page[50][150] = '#';
  page[70][120] = '#';
  Pixels pixels(page, true);
  long erased = 0;
  ASSERT_EQ(EraseSpecks(pixels.image, 90, 40, 130, 75, 21, &erased), SpeckStatus::kOk);
  const Picture after = pixels.picture();
  EXPECT_EQ(erased, 2);
  EXPECT_EQ(after[20][20], '#');
  EXPECT_EQ(after[50][100], '.');
  EXPECT_EQ(after[70][120], '.');
  EXPECT_EQ(after[50][150], '#');  // outside the rectangle
}

TEST(SpeckEraser, RefusesWhatItCannotWorkOn) {
  Pixels pixels({"#.", ".."}, true);
  struct Case {
    const char* what;
    SpeckImage image;
    int left, top, right, bottom, size;
    SpeckStatus expected;
  };
  SpeckImage noBits = pixels.image;
  noBits.bits = nullptr;
  SpeckImage shortRows = pixels.image;
  shortRows.width = 20;
  const Case cases[] = {
      {"no pixels", noBits, 0, 0, 1, 1, 3, SpeckStatus::kBadImage},
      {"rows too short", shortRows, 0, 0, 1, 1, 3, SpeckStatus::kBadImage},
      {"rectangle beyond the image", pixels.image, 0, 0, 2, 1, 3, SpeckStatus::kBadRectangle},
      {"rectangle upside down", pixels.image, 0, 1, 1, 0, 3, SpeckStatus::kBadRectangle},
      {"negative rectangle", pixels.image, -1, 0, 1, 1, 3, SpeckStatus::kBadRectangle},
      {"speck size 0", pixels.image, 0, 0, 1, 1, 0, SpeckStatus::kBadSize},
      {"speck size 256", pixels.image, 0, 0, 1, 1, 256, SpeckStatus::kBadSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long erased = -1;
    EXPECT_EQ(EraseSpecks(c.image, c.left, c.top, c.right, c.bottom, c.size, &erased),
              c.expected);
    EXPECT_EQ(erased, 0);
  }
  EXPECT_EQ(pixels.picture(), (Picture{"#.", ".."}));
}

}  // namespace
