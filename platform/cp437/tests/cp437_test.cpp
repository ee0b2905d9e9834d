// Code page 437 conversion through iconv and the glyphs shown for each byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437/cp437.h"
#include "tests/support/case_name.h"

namespace platform {
namespace {

struct GlyphCase {
  std::uint8_t byte;
  const char* utf8;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, ShowsTheUnicodeForm) { EXPECT_EQ(cp437Glyph(GetParam().byte), GetParam().utf8); }

INSTANTIATE_TEST_SUITE_P(Bytes, Cp437GlyphTest,
                         ::testing::Values(GlyphCase{0xFE, "■"}, GlyphCase{0xCD, "═"}, GlyphCase{0x84, "ä"},
                                           GlyphCase{0x8E, "Ä"}, GlyphCase{0xE1, "ß"}, GlyphCase{'A', "A"},
                                           GlyphCase{0x00, " "}, GlyphCase{0x01, "☺"}, GlyphCase{0x07, "•"},
                                           GlyphCase{0x1B, "←"}, GlyphCase{0x7F, "⌂"}, GlyphCase{0xFF, "\u00a0"}),
    [](const auto& testCase) { return "Byte" + bbs_testing::HexName(testCase.param.byte); });

TEST(Cp437Test, NoGlyphIsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string& glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
    ASSERT_FALSE(glyph.empty()) << byte;
    const auto first = static_cast<unsigned char>(glyph[0]);
    EXPECT_TRUE(first >= 0x20 && first != 0x7F) << byte;
  }
}

TEST(Cp437Test, ConvertsTextBothWays) {
  const std::string cp437 = "Gr\x81\xE1" "e \xCD\xCD \xFE";
  const std::string utf8 = "Grüße ══ ■";
  EXPECT_EQ(cp437ToUtf8(cp437), utf8);
  EXPECT_EQ(utf8ToCp437(utf8), cp437);
}

TEST(Cp437Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all)), all);
}

TEST(Cp437Test, UnmappableUtf8BecomesAQuestionMark) {
  EXPECT_EQ(utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(utf8ToCp437("a\xff" "b"), "a?b");
}

TEST(Cp437Test, LongTextIsConvertedWhole) {
  const std::string rule(5000, '\xCD');
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    expected += "═";
  }
  EXPECT_EQ(cp437ToUtf8(rule), expected);
}

}  // namespace
}  // namespace platform
