// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen's command line and window title.
#include "promoscreen/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoscreen {
namespace {

TEST(DisplayOptions, OnlyTheExactFullscreenOptionCounts) {
  struct Case {
    std::vector<const char*> arguments;
    bool fullscreen;
  };
  const Case cases[] = {
      {{}, false},
      {{"--fullscreen"}, true},
      {{"ignored", "--fullscreen", "words"}, true},
      {{"--fullscreen=yes"}, false},
      {{"-f"}, false},
      {{"--FULLSCREEN"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDisplayOptions(c.arguments).fullscreen, c.fullscreen)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
  }
}

TEST(CommandLine, HelpAndVersionOnlyAsTheOnlyArgument) {
  struct Case {
    std::vector<const char*> arguments;
    const char* startsWith;  // nullptr: no text asked for
  };
  const Case cases[] = {
      {{"--help"}, "usage: promoscreen [--fullscreen]\n"},
      {{"--version"}, "promoscreen (bbs-door-kit) "},
      {{"--help", "--fullscreen"}, nullptr},
      {{"--fullscreen"}, nullptr},
      {{"--helpme"}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    const auto text = InformationAsked(c.arguments);
    const char* first = c.arguments.empty() ? "(none)" : c.arguments.front();
    ASSERT_EQ(text.has_value(), c.startsWith != nullptr) << first;
    if (text) {
      EXPECT_EQ(text->rfind(c.startsWith, 0), 0u) << first;
    }
  }
}

TEST(DisplayOptions, TheWindowNamesProgramAndBoard) {
  EXPECT_EQ(WindowTitle(), "promoscreen - MARLIN BBS");
}

}  // namespace
}  // namespace promoscreen
