// SPDX-License-Identifier: GPL-2.0-or-later
// Strict UTF-8: each length of character both ways, and the byte sequences that are none.
#include "platform/cp437/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Checks the encoder and decoder against the same byte strings, one or more for each length from
// one to four, and then feeds the decoder sequences it must refuse.
TEST(Utf8Test, EachLengthOfCharacterBothWays) {
  struct Case {
    char32_t codePoint;
    std::string bytes;
  };
  const Case cases[] = {{U'A', "A"},
                        {U'\u00E4', "\xC3\xA4"},
                        {U'\u2302', "\xE2\x8C\x82"},
                        {U'\U0001F600', "\xF0\x9F\x98\x80"},
                        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string encoded;
    AppendUtf8(encoded, c.codePoint);
    EXPECT_EQ(encoded, c.bytes);
    // The added text proves that the decoder stops after its own character: for ä the length must
    // be 2, not 6.
    const auto decoded = DecodeUtf8(c.bytes + "rest");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->codePoint, c.codePoint);
    EXPECT_EQ(decoded->length, c.bytes.size());
  }
}

TEST(Utf8Test, RefusesWhatIsNoCharacter) {
  // In order: a lone continuation byte, overlong forms in two and three bytes, the surrogate
  // U+D800, a cut sequence, a wrong second byte, 0x110000 (just past the last code point) and a
  // lead byte of no valid length.
  for (const std::string bytes : {"\x80", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xE2\x98",
                                  "\xE2\x28\xA1", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(DecodeUtf8(bytes)) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace platform
