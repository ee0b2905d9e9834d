// SPDX-License-Identifier: GPL-2.0-or-later
// Control characters in names escaped for error lines, printable text left as it is.
#include "platform/cp437/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Checks how text with control characters is made printable for messages. The table covers
// EscapedText, which reads its input as UTF-8; a separate test covers Cp437GlyphsEscaped, which
// reads code page bytes. The last test feeds in all byte values and also requires that escaping
// twice gives the same as escaping once.
struct EscapeCase {
  const char* name;
  std::string text;
  std::string shown;
};

class EscapedTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedTextTest, ShowsControlsAsEscapes) {
  EXPECT_EQ(EscapedText(GetParam().text), GetParam().shown);
}

// U+009B is well-formed UTF-8 (C2 9B) yet must be escaped byte by byte, since it is a control; ä
// and € stay as they are. Bytes that form no character, such as a lone E4 or a cut E2 82, are
// escaped too. The NUL case passes its length because a plain literal would end at the NUL. "\x9b"
// is split from "2J" so that the 2 is not taken into the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Names, EscapedTextTest,
    ::testing::Values(EscapeCase{"Plain", "/srv/bbs/msg.txt", "/srv/bbs/msg.txt"},
                      EscapeCase{"ClearScreen", "d\x1b[2J", "d\\e[2J"},
                      EscapeCase{"Osc52", "a\x1b]52;c;SGVsbG8=\x07", "a\\e]52;c;SGVsbG8=\\x07"},
                      EscapeCase{"LineEndsAndTab", "a\tb\nc\r", "a\\tb\\nc\\r"},
                      EscapeCase{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                      EscapeCase{"Utf8Kept", "t\xc3\xa4glich \xe2\x82\xac",
                                 "t\xc3\xa4glich \xe2\x82\xac"},
                      EscapeCase{"C1ControlCsi",
                                 "a\xc2\x9b"
                                 "2J",
                                 "a\\xc2\\x9b2J"},
                      EscapeCase{"BareEightBitCsi",
                                 "a\x9b"
                                 "2J",
                                 "a\\x9b2J"},
                      EscapeCase{"Latin1Byte", "t\xe4glich", "t\\xe4glich"},
                      EscapeCase{"CutCharacterAtEnd", "a\xe2\x82", "a\\xe2\\x82"},
                      EscapeCase{"BackslashStays", "C:\\BBS\\e", "C:\\BBS\\e"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Unlike plain glyphs, controls come out as escapes here: ESC is \e and not an arrow, and NUL is
// \x00 and not a space.
TEST(Cp437GlyphsEscapedTest, GlyphsForTheCodePageAndEscapesForControls) {
  EXPECT_EQ(Cp437GlyphsEscaped("C:\\T\x84GLICH.CFG"), "C:\\TäGLICH.CFG");
  EXPECT_EQ(Cp437GlyphsEscaped("D\x1b[2J\x07\x7f"), "D\\e[2J\\x07\\x7f");
  EXPECT_EQ(Cp437GlyphsEscaped(std::string("\0\x01", 2)), "\\x00\\x01");
}

TEST(EscapedTextTest, NoControlByteSurvives) {
  std::string every;
  // In rising order no lead byte is followed by a continuation byte, so the bytes from 0x80 up
  // form no UTF-8 character and take the path for stray bytes.
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  const std::string shown = EscapedText(every);
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << "byte " << int(byte) << " in " << shown;
  }
  // This holds only while a backslash is left single: doubling it would make each further pass
  // longer.
  EXPECT_EQ(EscapedText(shown), shown) << "an escaped text is escaped again unchanged";
}

}  // namespace
}  // namespace platform
