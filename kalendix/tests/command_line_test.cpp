// SPDX-License-Identifier: GPL-2.0-or-later
// --help and --version answer only as the only argument.
#include "kalendix/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalendix {
namespace {

// Passes words to informationAsked as a main function would, but without the program name, and
// checks when a text comes back instead of nothing. The char pointers borrow the strings of the
// by-value parameter, which live until the call has returned.
std::optional<std::string> askedWith(std::vector<std::string> words) {
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  return informationAsked(arguments);
}

TEST(CommandLine, HelpAndVersionAsTheOnlyArgument) {
  EXPECT_EQ(askedWith({"--version"}), std::string("kalendix (bbs-door-kit) ") + BBS_VERSION + "\n");
  const std::optional<std::string> help = askedWith({"--help"});
  ASSERT_TRUE(help);
  // Searching backwards from position 0 can match only at the start, so this tests the first line
  // without fixing the rest of the help.
  EXPECT_EQ(help->rfind("Usage: kalendix [CONFIGURATION-FILE]\n", 0), 0u);
}

TEST(CommandLine, EverythingElseNamesTheConfiguration) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {}, {"my.cfg"}, {"--help", "x"}, {"x", "--version"}, {"--HELP"}, {" --help"}, {"-h"}}) {
    EXPECT_FALSE(askedWith(words)) << words.size();
  }
}

}  // namespace
}  // namespace kalendix
