// USER.INI: per-installation settings of the workbench (the printing font,
// the resolution, the mark-search margins, ...), one key a line with its
// value after one separator character. Read whole for each look-up: the
// file is a few lines long and read when a window opens or a job starts.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "reading/reading.h"

#if defined(_WIN32)
#include <fstream>
#include <sstream>

#include "foundation/files.h"
#endif

namespace {

constexpr size_t kUserIniLineBytes = 255;

}  // namespace

std::string UserIniValue(const std::string& text, const char* key) {
  const size_t keyLength = std::strlen(key);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, std::min(end - start, kUserIniLineBytes));
    if (keyLength > 0 && line.compare(0, keyLength, key) == 0) {
      return line.size() > keyLength + 1 ? line.substr(keyLength + 1) : "";
    }
    start = end + 1;
  }
  return "";
}

namespace {

// A margin in mm of HMX or HMY: the value + 2, or 0 when the key gives no
// whole number from 0 to 99 (a margin a sheet can hold).
int MarkMarginOf(const std::string& value) {
  if (value.empty() || value.size() > 2) return 0;
  for (char c : value) {
    if (c < '0' || c > '9') return 0;
  }
  return std::atoi(value.c_str()) + 2;
}

}  // namespace

InstallationSettings InstallationSettingsOf(const std::string& text) {
  InstallationSettings settings;
  const std::string line = UserIniValue(text, "LINE");
  settings.ruledLines = !line.empty() && line[0] == '1' ? 1 : 0;
  settings.printFont = UserIniValue(text, "PFONT");
  settings.markMarginX = MarkMarginOf(UserIniValue(text, "HMX"));
  settings.markMarginY = MarkMarginOf(UserIniValue(text, "HMY"));
  return settings;
}

#if defined(_WIN32)
std::string ReadUserIniText() {
  std::ifstream file(GetProgramFolder() + "\\USER.INI", std::ios::binary);
  if (!file) return "";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string ReadUserIniValue(const char* key) { return UserIniValue(ReadUserIniText(), key); }

std::string CutOutFolder(const std::string& named, const std::string& outputFolder,
                         const std::string& imageFolder) {
  if (!named.empty()) return named;
  return outputFolder.empty() ? imageFolder : outputFolder;
}
#endif
