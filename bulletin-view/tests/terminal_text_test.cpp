// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal forms: SGR colours per run, resets at line ends, no control byte let through.
#include "bulletin-view/terminal_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace bulletin_view {
namespace {

// Compares the terminal output with exact strings: one run per attribute, then several lines
// together, then all byte values, and last the plain form. The lines are built by hand instead of
// parsed, so a failure here points at the writers. `sgr` holds just the numbers between the
// bracket and the m.
struct SgrCase {
  const char* name;
  Attribute attribute;
  const char* sgr;
};

class RunColours : public ::testing::TestWithParam<SgrCase> {};

TEST_P(RunColours, AreTheirSgr) {
  const std::vector<ColourLine> lines{{{GetParam().attribute, "x"}}};
  EXPECT_EQ(AnsiText(lines), std::string("\x1b[") + GetParam().sgr + "mx\x1b[0m\n");
}

// PC and SGR number the colours differently: in 0x16, brown is PC colour 6 but SGR 33, and blue is
// 1 but 44. A foreground of 8 and above moves to the 90s, as 0x0E does with 93. A background of 8
// and above keeps its dark colour and adds 5, so 0xFF ends in 47.
INSTANTIATE_TEST_SUITE_P(
    Attributes, RunColours,
    ::testing::Values(SgrCase{"light grey on black", 0x07, "0;37;40"},
                      SgrCase{"blue on black", 0x01, "0;34;40"},
                      SgrCase{"brown on blue", 0x16, "0;33;44"}, SgrCase{"yellow", 0x0E, "0;93;40"},
                      SgrCase{"light blue", 0x09, "0;94;40"},
                      SgrCase{"white on red", 0x4F, "0;97;41"},
                      SgrCase{"black on cyan", 0x30, "0;30;46"},
                      SgrCase{"blinking light red on black", 0x8C, "0;5;91;40"},
                      SgrCase{"blinking white on grey", 0xFF, "0;5;97;47"}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

TEST(AnsiText, ColoursEachRunAndResetsAtEveryLineWithColour) {
  const std::vector<ColourLine> lines{{{0x09, "="}, {0x0E, " Hi"}}, {}, {{0x0B, "ok"}}};
  // No reset stands between the two runs of the first line, because each sequence starts with 0.
  // The blank line is a bare LF.
  EXPECT_EQ(AnsiText(lines), "\x1b[0;94;40m=\x1b[0;93;40m Hi\x1b[0m\n\n\x1b[0;96;40mok\x1b[0m\n");
}

TEST(AnsiText, ShowsControlBytesAsTheirPicturesAndNothingElseAsControl) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  // CR and LF are in this run as glyphs, so they too must come out as pictures.
  const std::vector<ColourLine> lines{{{0x07, all}}};
  const std::string text = AnsiText(lines);
  // The SGR sequences of the run and the line end taken out, no control character is left.
  const std::string rest =
      std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), std::string()).substr(0);
  // The writer's own line end is the one control character allowed, and the loop below leaves it
  // out.
  ASSERT_EQ(rest.back(), '\n');
  // The cast matters where char is signed: the bytes of UTF-8 glyphs would be negative and count
  // as below 0x20.
  for (const char c : rest.substr(0, rest.size() - 1))
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << int(c);
  EXPECT_NE(rest.find("\u263A\u263B\u2665"), std::string::npos);        // 01h-03h
  EXPECT_NE(rest.find("\u25D9\u2642\u2640\u266A"), std::string::npos);  // 0Ah-0Dh
  EXPECT_NE(rest.find("\u2190"), std::string::npos);                    // 1Bh, the escape byte
  // 7Fh lies above the printable ASCII range but is a control character too; its picture is the
  // house, U+2302.
  EXPECT_NE(rest.find("~\u2302\u00C7"), std::string::npos);             // 7Eh-80h
}

TEST(PlainText, IsTheGlyphsAndLineEndsAlone) {
  // The two runs differ in colour, yet they must join without a trace of it, and the empty second
  // line still gives its LF.
  const std::vector<ColourLine> lines{{{0x09, "\xCD\xCD"}, {0x0E, " \x01"}}, {}};
  EXPECT_EQ(PlainText(lines), "\u2550\u2550 \u263A\n\n");
}

}  // namespace
}  // namespace bulletin_view
