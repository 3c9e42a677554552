// USER.INI look-ups: the first line that begins with the key, its value
// after one separator, lines ended by CR or LF and cut at 255 bytes.
#include <gtest/gtest.h>

#include <string>

#include "reading/reading.h"

namespace {

TEST(UserIni, ValuesOfKeys) {
  const std::string text =
      "LINE=1\r\nPFONT=ＭＳ ゴシック\r\nDPI 300\nHMX=\nPFONT=second\n" + std::string("LONG=") +
      std::string(300, 'x');
  struct Case {
    const char* key;
    std::string value;
  };
  const Case cases[] = {
      {"PFONT", "ＭＳ ゴシック"},  // the first line of the key
      {"DPI", "300"},               // any separator
      {"HMX", ""},                  // a key without a value
      {"LINE", "1"},
      {"HMY", ""},                  // no such line
      {"LONG", std::string(250, 'x')},  // 255 bytes a line
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(UserIniValue(text, c.key), c.value);
  }
  EXPECT_EQ(UserIniValue("", "PFONT"), "");
  EXPECT_EQ(UserIniValue("PFONT", "PFONT"), "") << "the key alone";
}

// LINE, PFONT, HMX and HMY as the canvas, the reading and the printing take
// them: margins of whole millimetres 0 to 99 get 2 more, others none.
TEST(UserIni, InstallationSettings) {
  struct Case {
    const char* what;
    const char* text;
    int ruledLines;
    const char* printFont;
    int marginX, marginY;
  };
  const Case cases[] = {
      {"nothing set", "DPI 200\r\n", 0, "", 0, 0},
      {"the shipped LINE 0", "LINE 0\r\n", 0, "", 0, 0},
      {"all set", "LINE 1\r\nPFONT ＭＳ 明朝\r\nHMX 10\r\nHMY 0\r\n", 1, "ＭＳ 明朝", 12, 2},
      {"margins out of range", "HMX -3\r\nHMY 100\r\n", 0, "", 0, 0},
      {"margins not numbers", "HMX 1O\r\nHMY\r\n", 0, "", 0, 0},
      {"the first line of a key", "HMX 4\r\nHMX 8\r\n", 0, "", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InstallationSettings settings = InstallationSettingsOf(c.text);
    EXPECT_EQ(settings.ruledLines, c.ruledLines);
    EXPECT_EQ(settings.printFont, c.printFont);
    EXPECT_EQ(settings.markMarginX, c.marginX);
    EXPECT_EQ(settings.markMarginY, c.marginY);
  }
}

}  // namespace
