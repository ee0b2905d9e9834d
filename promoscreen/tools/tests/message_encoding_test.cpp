// SPDX-License-Identifier: GPL-2.0-or-later
// Messages between UTF-8 text and the glyph bytes the intro draws.
#include "promoscreen/tools/message_encoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoscreen {
namespace {

TEST(MessageEncoding, EachCharacterBecomesTheByteOfItsGlyph) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string glyphs;
  };
  const std::vector<Case> cases = {
      {"ascii", "Call MARLIN BBS!  ", "Call MARLIN BBS!  "},
      {"latin1", "Grüße aus dem Norden",
       "Gr\xFC\xDF"
       "e aus dem Norden"},
      {"pictures", "☺♥♪⌂", "\x01\x03\x0D\x7F"},
      {"pictures of the line end bytes", "a◙b♪c",
       "a\x0A"
       "b\x0D"
       "c"},
      {"controls as themselves", std::string("\x01\t\x7F", 3), "\x01\t\x7F"},
      {"c1 and the top of latin1", "\u0080\u009F\u00A0\u00FF", "\x80\x9F\xA0\xFF"},
      {"pilcrow and section sign take the latin1 glyphs", "¶§", "\xB6\xA7"},
      {"byte order mark dropped", "\xEF\xBB\xBFhi", "hi"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    const auto glyphs = GlyphBytesFromUtf8(c.utf8);
    ASSERT_TRUE(glyphs) << c.name << ": " << glyphs.Why();
    EXPECT_EQ(*glyphs, c.glyphs) << c.name;
  }
}

TEST(MessageEncoding, RefusesWhatHasNoGlyphAndLineBreaksWithTheirLineAndColumn) {
  struct Case {
    std::string utf8;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"Price €5", "1:7: U+20AC has no glyph in the intro's font"},
      {"ok then ═", "1:9: U+2550 has no glyph in the intro's font"},
      {"ok\nthen",
       "1:3: a line break (U+000A); the message must be a single line (◙ U+25D9 and "
       "♪ U+266A are the glyphs of 0Ah and 0Dh)"},
      {"ab\r",
       "1:3: a line break (U+000D); the message must be a single line (◙ U+25D9 and "
       "♪ U+266A are the glyphs of 0Ah and 0Dh)"},
      {"smile 😀", "1:7: U+1F600 has no glyph in the intro's font"},
      {"Gr\xE4\xDF"
       "e",
       "1:3: not UTF-8 (byte 0xE4)"},
      {"\xC0\x80", "1:1: not UTF-8 (byte 0xC0)"},          // overlong NUL
      {"a\xED\xA0\x80", "1:2: not UTF-8 (byte 0xED)"},     // a surrogate
      {"ab\xE2\x98", "1:3: not UTF-8 (byte 0xE2)"},        // cut short at the end
      {"\xF4\x90\x80\x80", "1:1: not UTF-8 (byte 0xF4)"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const auto glyphs = GlyphBytesFromUtf8(c.utf8);
    EXPECT_FALSE(glyphs) << c.why;
    EXPECT_EQ(glyphs.Why(), c.why);
  }
}

// Every stored byte shows as a character that set turns back into it; 14h and 15h show as the
// pilcrow and section sign, which set stores as the Latin-1 glyphs of the same characters.
TEST(MessageEncoding, ShowAndSetRoundTripEveryByte) {
  std::string all;
  for (unsigned b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string shown = Utf8FromGlyphBytes(all);
  const auto back = GlyphBytesFromUtf8(shown);
  ASSERT_TRUE(back) << back.Why();
  ASSERT_EQ(back->size(), 256u);
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned expected = b == 0x14 ? 0xB6 : b == 0x15 ? 0xA7 : b;
    EXPECT_EQ(static_cast<unsigned char>((*back)[b]), expected) << b;
  }
  EXPECT_EQ(Utf8FromGlyphBytes("\x01\x1B\x7F\xFC"), "☺←⌂ü");
}

}  // namespace
}  // namespace promoscreen
