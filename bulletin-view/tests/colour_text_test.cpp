// SPDX-License-Identifier: GPL-2.0-or-later
// The colour codes: which ones set, save and restore a colour, which stay text, and line ends.
#include "bulletin-view/colour_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace bulletin_view {
namespace {

// Checks ParseColourText against tables of inputs and the exact lines expected from them, one
// table for the codes and one for line ends, and then against all byte values at once. Parse
// copies the string into unsigned bytes first, so inputs can be written as literals. Whole results
// are compared through the equality of ColourRun, so a surplus run or line fails a case just as a
// wrong colour does.
std::vector<ColourLine> Parse(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return ParseColourText(bytes);
}

// In `lines` the outer braces hold lines, the next ones runs, and the innermost an attribute with
// its text: "a@X1Eb" is one line of two runs.
struct CodeCase {
  const char* name;
  std::string input;
  std::vector<ColourLine> lines;
};

class ColourCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ColourCodes, GiveTheirRuns) { EXPECT_EQ(Parse(GetParam().input), GetParam().lines); }

// In "save then restore", @X0E sets 0x0E, @X00 saves it, @X1F colours the a, and @XFF brings 0x0E
// back for the b. In "an @ before a code" the first @ fails as a code and is passed over alone, so
// the second is still tried. The names hold blanks and punctuation, which gtest does not accept in
// test names, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Codes, ColourCodes,
    ::testing::Values(
        CodeCase{"plain text is light grey", "Hi", {{{0x07, "Hi"}}}},
        CodeCase{"a code colours what follows", "a@X1Eb", {{{0x07, "a"}, {0x1E, "b"}}}},
        CodeCase{"lower-case hex digits", "@X1eb", {{{0x1E, "b"}}}},
        CodeCase{"blinking background", "@X8Cx", {{{0x8C, "x"}}}},
        CodeCase{"same colour twice is one run", "a@X07b", {{{0x07, "ab"}}}},
        CodeCase{"codes in a row: the last counts", "@X0E@X0Bz", {{{0x0B, "z"}}}},
        CodeCase{"colour carries over a line end", "@X0Ea\r\nb", {{{0x0E, "a"}}, {{0x0E, "b"}}}},
        CodeCase{"save then restore", "@X0E@X00@X1Fa@XFFb", {{{0x1F, "a"}, {0x0E, "b"}}}},
        CodeCase{"restore before a save gives the start colour",
                 "@X0Ea@XFFb",
                 {{{0x0E, "a"}, {0x07, "b"}}}},
        CodeCase{"restore in lower case", "@X0E@X00@X1Fa@Xffb", {{{0x1F, "a"}, {0x0E, "b"}}}},
        CodeCase{"a second save replaces the first", "@X0E@X00@X0B@X00@X1F@XFFa", {{{0x0B, "a"}}}},
        CodeCase{"lower-case x is text", "@x07", {{{0x07, "@x07"}}}},
        CodeCase{"one hex digit is text", "@X7 ", {{{0x07, "@X7 "}}}},
        CodeCase{"not hex is text", "@XG1", {{{0x07, "@XG1"}}}},
        CodeCase{"cut short at the end is text", "a@X0", {{{0x07, "a@X0"}}}},
        CodeCase{"bare @X at the end", "@X", {{{0x07, "@X"}}}},
        CodeCase{"an @ before a code", "@@X0Ea", {{{0x07, "@"}, {0x0E, "a"}}}},
        CodeCase{
            "a code split by a line end is text", "@X\r\n0E", {{{0x07, "@X"}}, {{0x07, "0E"}}}},
        CodeCase{"blank between @X and its digits", "@X 0E", {{{0x07, "@X 0E"}}}}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

// An empty inner list stands for a blank line, while an empty `lines` means no line at all.
struct LineCase {
  const char* name;
  std::string input;
  std::vector<ColourLine> lines;
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, SplitTheLines) { EXPECT_EQ(Parse(GetParam().input), GetParam().lines); }

// A code opens a line without adding a run, so "@X0E\r\n@X07" gives two blank lines although no
// line end follows the second code. In "\r\r\n" the first CR is not followed by LF and stays as a
// glyph; the second one pairs with the LF.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineEnds,
    ::testing::Values(LineCase{"empty file has no lines", "", {}},
                      LineCase{"crlf ends a line", "a\r\nb", {{{0x07, "a"}}, {{0x07, "b"}}}},
                      LineCase{"crlf at the very end starts no line", "a\r\n", {{{0x07, "a"}}}},
                      LineCase{"blank lines stay", "\r\n\r\na", {{}, {}, {{0x07, "a"}}}},
                      LineCase{"a line of codes only is a blank line", "@X0E\r\n@X07", {{}, {}}},
                      LineCase{"a lone lf is a glyph", "a\nb", {{{0x07, "a\nb"}}}},
                      LineCase{"a lone cr is a glyph", "a\rb", {{{0x07, "a\rb"}}}},
                      LineCase{"lf cr is two glyphs", "\n\r", {{{0x07, "\n\r"}}}},
                      LineCase{"cr cr lf is a glyph and a line end", "\r\r\n", {{{0x07, "\r"}}}}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

TEST(ColourText, EveryByteButTheLineEndIsAGlyph) {
  std::string all;
  // Ascending order also puts A after @, so no colour code arises and everything stays in one run.
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const auto lines = Parse(all);  // 0Dh is followed by 0Eh: no line end
  // The line and run counts are asserted, not just expected, because the indexing below needs
  // them.
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 1u);
  EXPECT_EQ(lines[0][0].text, all);
}

}  // namespace
}  // namespace bulletin_view
