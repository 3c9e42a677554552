// The one table of code page 932's characters against the platform's own:
// Windows' conversion (under Wine the same table), natively glibc's.
#include <gtest/gtest.h>

#include <string>

#include "foundation/cp932_codes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// Whether the platform reads the two bytes as one character.
class PlatformCp932 {
 public:
#ifdef _WIN32
  bool Reads(unsigned char lead, unsigned char trail) const {
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t unit[2];
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, 2, unit, 2) == 1;
  }
#else
  PlatformCp932() : convert_(iconv_open("UTF-16LE", "CP932")) {}
  ~PlatformCp932() { iconv_close(convert_); }
  PlatformCp932(const PlatformCp932&) = delete;
  PlatformCp932& operator=(const PlatformCp932&) = delete;
  bool Reads(unsigned char lead, unsigned char trail) const {
    char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char unit[8];
    char* in = bytes;
    char* out = unit;
    std::size_t inLeft = sizeof bytes, outLeft = sizeof unit;
    iconv(convert_, nullptr, nullptr, nullptr, nullptr);
    return iconv(convert_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && out - unit == 2;
  }

 private:
  iconv_t convert_;
#endif
};

// Every pair of every lead byte, as the platform reads it; the lead bytes
// that hold no character at all among them.
TEST(Cp932Codes, EveryPairIsACharacterExactlyWhereThePlatformReadsOne) {
  const PlatformCp932 platform;
  std::string emptyLeads;
  int characters = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    int ofLead = 0;
    for (unsigned trail = 0x00; trail <= 0xFF; ++trail) {
      const bool ours = IsCp932Character(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      ofLead += ours ? 1 : 0;
      if (trail < 0x40 || trail > 0xFC) {
        EXPECT_FALSE(ours) << std::hex << lead << " " << trail;
        continue;
      }
      EXPECT_EQ(ours, platform.Reads(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))
          << std::hex << lead << " " << trail;
    }
    characters += ofLead;
    if (ofLead == 0) emptyLeads += std::to_string(lead) + " ";
  }
  EXPECT_EQ(emptyLeads, "133 134 235 236 239 ");  // 0x85 0x86 0xEB 0xEC 0xEF
  EXPECT_EQ(characters, 9604);
}

}  // namespace
