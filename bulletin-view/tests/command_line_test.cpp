// SPDX-License-Identifier: GPL-2.0-or-later
// bulletin-view's command line: the forms, --fragment, --title and the page's title, and what
// is refused.
#include "bulletin-view/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace bulletin_view {
namespace {

// Runs ParseViewOptions over tables of command lines: good ones with the options they give, bad
// ones with their exact message, and those whose page title matters. Parse takes the arguments as
// a vector so that a case can list them in braces. The result may outlive that vector, because
// ViewOptions keeps the file and the title in strings of its own.
platform::Result<ViewOptions> Parse(std::vector<std::string_view> args) {
  return ParseViewOptions(args);
}

// The title has no column here; the PageTitles cases below cover its text.
struct GoodCase {
  const char* name;
  std::vector<std::string_view> args;
  // "-" also where the command line names no file, since that is the default.
  std::string file;
  OutputForm form;
  bool fragment;
};

class GoodCommandLines : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLines, GiveTheirOptions) {
  const auto options = Parse(GetParam().args);
  // Stops the test here on a refusal, as the lines below read the options, and prints the parser's
  // reason.
  ASSERT_TRUE(options) << options.Why();
  EXPECT_EQ(options->file, GetParam().file);
  // Worked out from the case instead of listed: a file other than "-" must have been named, and
  // "-" counts as named only when it is the whole command line. For {"--html"} the file is "-" but
  // the flag stays false. This holds as long as no case puts a named "-" beside other arguments.
  EXPECT_EQ(options->fileNamed,
            GetParam().file != "-" || GetParam().args == std::vector<std::string_view>{"-"});
  EXPECT_EQ(options->form, GetParam().form);
  EXPECT_EQ(options->fragment, GetParam().fragment);
}

// "html fragment" puts --fragment before --html to show that the pair is checked only after all
// arguments are read. After "--", the argument "--x" is a file, not an unknown option. In the last
// case --title swallows --text, so it does not clash with --html.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLines,
    ::testing::Values(
        GoodCase{"file alone", {"T.TXT"}, "T.TXT", OutputForm::Chosen, false},
        GoodCase{"ansi", {"T.TXT", "--ansi"}, "T.TXT", OutputForm::Ansi, false},
        GoodCase{"text first", {"--text", "T"}, "T", OutputForm::Text, false},
        GoodCase{"html", {"--html", "T"}, "T", OutputForm::Html, false},
        GoodCase{"html fragment", {"--fragment", "T", "--html"}, "T", OutputForm::Html, true},
        GoodCase{"same form twice", {"--html", "--html", "T"}, "T", OutputForm::Html, false},
        GoodCase{
            "a dash file after dashes", {"--ansi", "--", "--x"}, "--x", OutputForm::Ansi, false},
        GoodCase{"a lone dash is a file", {"-"}, "-", OutputForm::Chosen, false},
        GoodCase{"no file: standard input", {}, "-", OutputForm::Chosen, false},
        GoodCase{"options only: standard input", {"--html"}, "-", OutputForm::Html, false},
        GoodCase{"a title that looks like an option",
                 {"--title", "--text", "--html", "T"},
                 "T",
                 OutputForm::Html,
                 false}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

// `why` is the whole message, so rewording one in the parser means changing it here too.
struct BadCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* why;
};

class BadCommandLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLines, AreRefusedSayingWhy) {
  const auto options = Parse(GetParam().args);
  ASSERT_FALSE(options);
  EXPECT_EQ(options.Why(), GetParam().why);
}

// Two files, an unknown option, two forms and a missing title text are refused while the arguments
// are read; the other cases get through the loop and fail in the checks after it. "title of a
// fragment" names --html, so it passes the --fragment check and is caught by the one for --title.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BadCommandLines,
    ::testing::Values(
        BadCase{"two files", {"A", "B"}, "one FILE only"},
        BadCase{"unknown option", {"A", "--colour"}, "unknown option --colour"},
        BadCase{"two forms", {"A", "--ansi", "--html"}, "choose one of --ansi, --html and --text"},
        BadCase{"fragment without html", {"A", "--fragment"}, "--fragment goes with --html"},
        BadCase{"fragment with ansi", {"A", "--ansi", "--fragment"}, "--fragment goes with --html"},
        BadCase{"empty name", {""}, "an empty FILE name"},
        BadCase{"title without text",
                {"A", "--html", "--title"},
                "--title wants the TEXT of the title"},
        BadCase{"title without html",
                {"A", "--title", "Today"},
                "--title goes with --html, without --fragment"},
        BadCase{"title of a fragment",
                {"A", "--html", "--fragment", "--title", "Today"},
                "--title goes with --html, without --fragment"}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

struct TitleCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* title;
};

class PageTitles : public ::testing::TestWithParam<TitleCase> {};

// The arguments go through the real parser, so PageTitle sees the same defaults and optional title
// as in the program.
TEST_P(PageTitles, ShowNoFoldersUnlessAsked) {
  const auto options = Parse(GetParam().args);
  ASSERT_TRUE(options) << options.Why();
  EXPECT_EQ(PageTitle(*options), GetParam().title);
}

// "Heute <im> Board" comes back with its angle brackets, because escaping is left to HtmlPage. The
// empty title is expected as "", not as TODAY.TXT: a title that was given counts even without
// text.
INSTANTIATE_TEST_SUITE_P(
    Titles, PageTitles,
    ::testing::Values(
        TitleCase{"a bare name", {"--html", "TODAY.TXT"}, "TODAY.TXT"},
        TitleCase{"the server's path left out", {"--html", "/srv/bbs/bull/TODAY.TXT"}, "TODAY.TXT"},
        TitleCase{"a relative path", {"--html", "bull/TODAY.TXT"}, "TODAY.TXT"},
        TitleCase{"a folder's name as given", {"--html", "bull/"}, "bull/"},
        TitleCase{"the title asked for",
                  {"--html", "/srv/bbs/bull/TODAY.TXT", "--title", "Heute <im> Board"},
                  "Heute <im> Board"},
        TitleCase{"an empty title", {"--title", "", "--html", "bull/TODAY.TXT"}, ""},
        TitleCase{"standard input", {"--html"}, "Bulletin"}),
    [](const auto& testCase) { return bbs_testing::CaseName(testCase.param.name); });

}  // namespace
}  // namespace bulletin_view
