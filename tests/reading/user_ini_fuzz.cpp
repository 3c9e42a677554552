// Feeds arbitrary bytes as a USER.INI to the key look-up: every value is a
// tail of one line of at most 255 bytes, without a line end; the
// installation's settings stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reading/reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"PFONT", "DPI", "HMX", "LINE", ""}) {
    const std::string value = UserIniValue(text, key);
    if (value.size() > 255 || value.find_first_of("\r\n") != std::string::npos) std::abort();
    if (!value.empty() && text.find(value) == std::string::npos) std::abort();
  }
  const InstallationSettings settings = InstallationSettingsOf(text);
  if (settings.ruledLines != 0 && settings.ruledLines != 1) std::abort();
  if (settings.printFont.size() > 255) std::abort();
  for (int margin : {settings.markMarginX, settings.markMarginY}) {
    if (margin != 0 && (margin < 2 || margin > 101)) std::abort();
  }
  return 0;
}
