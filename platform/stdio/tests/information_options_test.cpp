// SPDX-License-Identifier: GPL-2.0-or-later
// --help and --version answer only alone, exactly spelt; anything else is the program's own.
#include "platform/stdio/information_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Runs a table of command lines through InformationAsked and compares each answer with the
// expected text, or with nullopt where the arguments are left to the program.
TEST(InformationOptions, HelpAndVersionOnlyAlone) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<std::string> text;
  };
  // BBS_VERSION is the macro that VersionText uses too, so a new version number needs no change
  // here.
  const std::string version = std::string("tool (bbs-door-kit) ") + BBS_VERSION + "\n";
  const Case cases[] = {
      {{"--help"}, "usage: tool FILE\n"},
      {{"--version"}, version},
      {{}, std::nullopt},
      {{"--help", "--version"}, std::nullopt},
      {{"FILE", "--help"}, std::nullopt},
      {{"--version", "FILE"}, std::nullopt},
      {{"--HELP"}, std::nullopt},
      {{"-h"}, std::nullopt},
      {{"--help="}, std::nullopt},
      {{" --version"}, std::nullopt},
      {{"--"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, so the case without arguments gets a name of its
    // own.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.front()));
    EXPECT_EQ(InformationAsked("tool", "usage: tool FILE\n", c.arguments), c.text);
  }
}

}  // namespace
}  // namespace platform
