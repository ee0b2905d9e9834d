// SPDX-License-Identifier: GPL-2.0-or-later
// Host texts as code page 437, upper case and the glyphs shown for each byte.
#include "platform/cp437/cp437.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/cp437/cp437_table.h"
#include "platform/cp437/utf8.h"
#include "tests/support/case_name.h"

namespace platform {
namespace {

// Pins down three conversions at the edges of code page 437: bytes to the glyphs a terminal shows,
// host text to code page bytes, and upper case within the code page. The two parameterised suites
// run tables of cases through Cp437Glyph and HostTextAsCp437. The plain tests sweep all 256 bytes
// or check chosen pairs, so a wrong entry that the tables miss still shows up.
struct GlyphCase {
  std::uint8_t byte;
  const char* utf8;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, ShowsTheUnicodeForm) {
  EXPECT_EQ(Cp437Glyph(GetParam().byte), GetParam().utf8);
}

// Byte 0x00 is expected as a plain space and 0xFF as a no-break space (U+00A0), so the two blanks
// stay distinct. Control bytes such as 0x07 and 0x1B must come out as pictures.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp437GlyphTest,
    ::testing::Values(GlyphCase{0xFE, "■"}, GlyphCase{0xCD, "═"}, GlyphCase{0x84, "ä"},
                      GlyphCase{0x8E, "Ä"}, GlyphCase{0xE1, "ß"}, GlyphCase{'A', "A"},
                      GlyphCase{0x00, " "}, GlyphCase{0x01, "☺"}, GlyphCase{0x07, "•"},
                      GlyphCase{0x1B, "←"}, GlyphCase{0x7F, "⌂"}, GlyphCase{0xFF, "\u00a0"}),
    [](const auto& testCase) { return "Byte" + bbs_testing::HexName(testCase.param.byte); });

TEST(Cp437Test, NoGlyphIsAControlCharacter) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string& glyph = Cp437Glyph(static_cast<std::uint8_t>(byte));
    ASSERT_FALSE(glyph.empty()) << byte;
    // The first byte is enough to spot an ASCII control: a glyph of several UTF-8 bytes starts at
    // 0xC2 or above and passes. The ASSERT before it keeps glyph[0] from being read on an empty
    // glyph.
    const auto first = static_cast<unsigned char>(glyph[0]);
    EXPECT_TRUE(first >= 0x20 && first != 0x7F) << byte;
  }
}

// All 256 characters are converted as one text, so the conversion must also find where each
// character ends. The expected string holds a NUL at its front, which std::string compares like
// any other byte.
TEST(Cp437Test, EveryByteWrittenAsItsCharacterComesBack) {
  std::string all;
  std::string utf8;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
    AppendUtf8(utf8, Cp437CodePoint(static_cast<std::uint8_t>(byte)));
  }
  EXPECT_EQ(HostTextAsCp437(utf8), all);
}

struct HostTextCase {
  const char* what;
  std::string host;
  std::string cp437;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostTextCase. A failure then prints the label, not a dump of the strings.
void PrintTo(const HostTextCase& testCase, std::ostream* out) { *out << testCase.what; }

class HostTextTest : public ::testing::TestWithParam<HostTextCase> {};

TEST_P(HostTextTest, TakesUtf8CharactersAsTheirBytesAndKeepsTheRest) {
  EXPECT_EQ(HostTextAsCp437(GetParam().host), GetParam().cp437) << GetParam().what;
}

// In the long text the three UTF-8 bytes of ═ replace three x, so 15000 bytes go in and 14998 come
// out. In "mixed", ä becomes 0x84, while the stray 0xFF, the three bytes of € and the bare 0x84
// stay. Literals are split after \x92 because the b that follows would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostTextTest,
    ::testing::Values(HostTextCase{"ascii", "kalendix.cfg", "kalendix.cfg"},
                      HostTextCase{"letters", "täglich ÄRGER Æble århus",
                                   "t\x84glich \x8ERGER \x92"
                                   "ble \x86rhus"},
                      HostTextCase{"box drawing", "═■", "\xCD\xFE"},
                      HostTextCase{"a long text", std::string(5000 * 3, 'x').replace(0, 3, "═"),
                                   "\xCD" + std::string(5000 * 3 - 3, 'x')},
                      HostTextCase{"code page 437 bytes already", "t\x84glich", "t\x84glich"},
                      HostTextCase{"a character the code page lacks", "Øl€.cfg", "Øl€.cfg"},
                      HostTextCase{"mixed", "ä\xFF€\x84", "\x84\xFF€\x84"},
                      HostTextCase{"cut sequence", "a\xC3", "a\xC3"},
                      HostTextCase{"overlong slash", "\xC0\xAF", "\xC0\xAF"},
                      HostTextCase{"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
                      HostTextCase{"control bytes", "\x01\x1B\x7F", "\x01\x1B\x7F"}),
    bbs_testing::NameFromWhat());

TEST(Cp437Test, UpperCaseOfLettersAndTheAccentedPairs) {
  // Position i of one string pairs with position i of the other, so 0x84 (ä) must give 0x8E (Ä).
  // Upper case letters must map to themselves.
  const std::string lower = "az\x84\x94\x81\x82\xA4\x86\x87";
  const std::string upper = "AZ\x8E\x99\x9A\x90\xA5\x8F\x80";
  for (std::size_t i = 0; i < lower.size(); ++i) {
    EXPECT_EQ(Cp437UpperCase(lower[i]), upper[i]) << i;
    EXPECT_EQ(Cp437UpperCase(upper[i]), upper[i]) << i;
  }
  // 0x91 (æ) stays although the code page has Æ at 0x92, so the pair is deliberately not in the
  // table above.
  for (const char unchanged : {'1', '\x91', '\xE1', '\xFF', '\0'})
    EXPECT_EQ(Cp437UpperCase(unchanged), unchanged);
}

TEST(Cp437Test, GlyphsOfATextAreSafeForATerminal) {
  // ESC becomes an arrow, which leaves "[31m" as ordinary text that no longer changes the
  // terminal's colour.
  EXPECT_EQ(Cp437Glyphs("C:\\\x1B[31m\x07\x8E"), "C:\\←[31m•Ä");
}

}  // namespace
}  // namespace platform
