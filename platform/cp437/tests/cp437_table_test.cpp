// SPDX-License-Identifier: GPL-2.0-or-later
// The program's code page 437 table against the C library's converter, for all 256 bytes, and the
// pictures of the control bytes.
#include "platform/cp437/cp437_table.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/cp437/cp437.h"
#include "platform/cp437/utf8.h"

namespace platform {
namespace {

// One conversion through iconv; empty when iconv refuses the input.
std::string ThroughIconv(const char* to, const char* from, std::string input) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
    return {};
  }
  std::array<char, 16> output{};
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return {};
  return std::string(output.data(), output.size() - outLeft);
}

// True when the C library has the converters of both directions.
bool IconvConvertsCp437() {
  for (const auto& [to, from] : {std::pair{"UTF-8", "CP437"}, std::pair{"CP437", "UTF-8"}}) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
  }
  return true;
}

TEST(Cp437TableTest, EveryByteConvertsAsTheCLibraryConvertsIt) {
  // A foreign architecture's C library run under an emulator may lack its converter modules.
  if (std::getenv("BBS_EMULATOR") != nullptr && !IconvConvertsCp437()) {
    GTEST_SKIP() << "the C library under " << std::getenv("BBS_EMULATOR")
                 << " has no CP437 converter (its gconv modules are not installed)";
  }
  for (int byte = 0; byte < 256; ++byte) {
    const std::string cp437(1, static_cast<char>(byte));
    const std::string reference = ThroughIconv("UTF-8", "CP437", cp437);
    std::string utf8;
    AppendUtf8(utf8, Cp437CodePoint(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(utf8, reference) << "byte " << byte;
    EXPECT_EQ(HostTextAsCp437(reference), ThroughIconv("CP437", "UTF-8", reference))
        << "byte " << byte;
  }
}

TEST(Cp437TableTest, EachControlByteHasItsOwnPictureThatLeadsBackToIt) {
  std::set<char32_t> pictures;
  for (int byte = 0; byte < 256; ++byte) {
    const auto picture = Cp437ControlPicture(static_cast<std::uint8_t>(byte));
    const bool control = (byte >= 0x01 && byte < 0x20) || byte == 0x7F;
    EXPECT_EQ(picture.has_value(), control) << "byte " << byte;
    if (!picture) continue;
    EXPECT_GE(*picture, 0xA0u) << "byte " << byte << ": a picture is no control character";
    EXPECT_EQ(Cp437ControlByteOf(*picture), byte) << "byte " << byte;
    EXPECT_TRUE(pictures.insert(*picture).second) << "byte " << byte << ": a picture used twice";
  }
  EXPECT_EQ(Cp437ControlPicture(0x01), U'\u263A');
  EXPECT_EQ(Cp437ControlPicture(0x7F), U'\u2302');
  for (const char32_t other : {U'A', U'\0', U'\u00E4', U'\u20AC'})
    EXPECT_FALSE(Cp437ControlByteOf(other)) << static_cast<unsigned>(other);
}

}  // namespace
}  // namespace platform
