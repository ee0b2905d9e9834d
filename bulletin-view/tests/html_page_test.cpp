// SPDX-License-Identifier: GPL-2.0-or-later
// The HTML forms: runs as spans in the PC colours, escaped text, the page around the <pre>.
#include "bulletin-view/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace bulletin_view {
namespace {

// Checks the HTML writers by building the expected spans with Span and looking for them in the
// output. The colour cases and the escaping test search for one piece each, the fragment test
// compares everything after the opening tag, and the page test checks the parts around the
// fragment. Span does not escape its text, so what is passed to it must already be in its final
// form.
std::string Span(const char* colours, const char* text) {
  return std::string("<span style=\"") + colours + "\">" + text + "</span>";
}

// `style` must have the foreground first and no blanks, exactly as the writer puts it, since it is
// matched as text.
struct ColourCase {
  const char* name;
  Attribute attribute;
  const char* style;
};

class SpanColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SpanColours, AreThePcColours) {
  const std::vector<ColourLine> lines{{{GetParam().attribute, "x"}}};
  EXPECT_NE(HtmlFragment(lines).find(Span(GetParam().style, "x")), std::string::npos);
}

// The low digit picks the foreground and the high one the background: 0x16 is colour 6, #aa5500,
// on colour 1, #0000aa. In 0x8C the 8 is looked up as a colour of its own, #555555.
INSTANTIATE_TEST_SUITE_P(
    Attributes, SpanColours,
    ::testing::Values(
        ColourCase{"light grey", 0x07, "color:#aaaaaa;background:#000000"},
        ColourCase{"brown on blue", 0x16, "color:#aa5500;background:#0000aa"},
        ColourCase{"yellow", 0x0E, "color:#ffff55;background:#000000"},
        ColourCase{"light blue on red", 0x49, "color:#5555ff;background:#aa0000"},
        ColourCase{"blink shows as bright background", 0x8C, "color:#ff5555;background:#555555"},
        ColourCase{"white on blinking white", 0xFF, "color:#ffffff;background:#ffffff"}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

TEST(HtmlFragment, IsOnePreWithARunPerSpanAndALineEndPerLine) {
  const std::vector<ColourLine> lines{{}, {{0x09, "\xCD"}, {0x0E, "a"}}};
  const std::string html = HtmlFragment(lines);
  ASSERT_EQ(html.rfind("<pre style=\"", 0), 0u);
  // The first > closes the <pre> tag, as its style holds none.
  const auto body = html.substr(html.find('>') + 1);
  // The first line end belongs to the <pre> tag and the second is the blank line.
  EXPECT_EQ(body, "\n\n" + Span("color:#5555ff;background:#000000", "\u2550") +
                      Span("color:#ffff55;background:#000000", "a") + "\n</pre>\n");
  EXPECT_NE(html.find("background:#000000"), std::string::npos);
  EXPECT_NE(html.find("monospace"), std::string::npos);
}

TEST(HtmlFragment, EscapesEveryHtmlCharacter) {
  // The input already holds "&amp;", which must come out as "&amp;amp;": the text is never taken
  // for finished HTML.
  const std::vector<ColourLine> lines{{{0x07, "<b>&amp;\"q\" 'a'</b>"}}};
  EXPECT_NE(
      HtmlFragment(lines).find(">&lt;b&gt;&amp;amp;&quot;q&quot; &#39;a&#39;&lt;/b&gt;</span>"),
      std::string::npos);
}

TEST(HtmlPage, IsAStandalonePageWithTheFragmentAndAnEscapedTitle) {
  const std::vector<ColourLine> lines{{{0x07, "x"}}};
  // A lone 0x81 is not valid UTF-8, so the title is read as code page 437, where that byte is ü.
  const std::string page = HtmlPage(lines, "<TODAY>.TXT \x81");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>&lt;TODAY&gt;.TXT \u00FC</title>"), std::string::npos);
  EXPECT_NE(page.find(HtmlFragment(lines)), std::string::npos);
  // The closing brace ties the match to the page's own style sheet; in the <pre> style a semicolon
  // follows the colour.
  EXPECT_NE(page.find("background:#000000}"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

}  // namespace
}  // namespace bulletin_view
