// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-message's command line: show or set, --bytes after the action, --to PATH at the end
// of set only.
#include "promoscreen/tools/message_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoscreen {
namespace {

using Action = MessageOptions::Action;
// Checks ParseMessageOptions with two tables: command lines that must parse, each with the fields
// expected, and command lines that must be refused. The arguments start at the action, without the
// program's name.
constexpr auto UTF8 = MessageEncoding::Utf8;
constexpr auto BYTES = MessageEncoding::Bytes;
// Expects that no path was given, which differs from a path that is an empty string.
const std::optional<std::string> NONE;

TEST(MessageOptions, ReadsShowAndSet) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    MessageEncoding encoding;
    std::string messageFile;
    std::optional<std::string> executable, toPath;
    // Last and defaulted, so only rows that expect quiet need to spell it out.
    bool quiet = false;
  };
  // Options count only between the action and the first name, and each only once: in "set --bytes
  // --quiet --quiet" the second --quiet is already the message file.
  const Case cases[] = {
      {{"show"}, Action::Show, UTF8, "", NONE, NONE},
      {{"show", "/opt/promoscreen"}, Action::Show, UTF8, "", "/opt/promoscreen", NONE},
      {{"show", "--bytes"}, Action::Show, BYTES, "", NONE, NONE},
      {{"show", "--bytes", "p"}, Action::Show, BYTES, "", "p", NONE},
      {{"set", "m.txt"}, Action::Set, UTF8, "m.txt", NONE, NONE},
      {{"set", "m.txt", "p"}, Action::Set, UTF8, "m.txt", "p", NONE},
      {{"set", "--bytes", "m.bin", "p"}, Action::Set, BYTES, "m.bin", "p", NONE},
      {{"set", "m.txt", "--to", "/usr/local/bin/promoscreen"},
       Action::Set,
       UTF8,
       "m.txt",
       NONE,
       "/usr/local/bin/promoscreen"},
      {{"set", "--bytes", "m", "p", "--to", "q"}, Action::Set, BYTES, "m", "p", "q"},
      // A name that looks like an option is a name where a name stands.
      {{"set", "--help"}, Action::Set, UTF8, "--help", NONE, NONE},
      {{"show", "--bytes", "--bytes"}, Action::Show, BYTES, "", "--bytes", NONE},
      {{"set", "--quiet", "m", "p"}, Action::Set, UTF8, "m", "p", NONE, true},
      {{"set", "--quiet", "--bytes", "m", "--to", "q"}, Action::Set, BYTES, "m", NONE, "q", true},
      {{"set", "--bytes", "--quiet", "--quiet"}, Action::Set, BYTES, "--quiet", NONE, NONE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto options = ParseMessageOptions(c.args);
    // Stops the whole test at a refused row, since the checks below dereference the result.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->action, c.action);
    EXPECT_EQ(options->encoding, c.encoding);
    EXPECT_EQ(options->messageFile, c.messageFile);
    EXPECT_EQ(options->executable, c.executable);
    EXPECT_EQ(options->toPath, c.toPath);
    EXPECT_EQ(options->quiet, c.quiet);
  }
}

TEST(MessageOptions, RefusesWhatTheUsageDoesNotShow) {
  // "set --quiet" is refused because the word is taken as the option, leaving no message file,
  // whereas "set --help" above parses with --help as the file. The first row is the empty command
  // line.
  const std::vector<std::vector<std::string_view>> refused = {
      {},
      {"list"},
      {"SHOW"},
      {"--bytes", "show"},
      {"show", "p", "extra"},
      {"show", "--to", "q"},
      {"set"},
      {"set", "--bytes"},
      {"set", "m", "p", "extra"},
      {"set", "m", "--to"},
      {"set", "--to", "q", "m"},
      {"set", "m", "--to", "q", "--to", "r"},
      {"set", "m", "p", "--to", "q", "r"},
      {"show", "--quiet"},  // show prints the message, nothing else
      {"set", "--quiet"},
  };
  // EXPECT rather than ASSERT, so one wrongly accepted row does not hide the others.
  for (const auto& args : refused)
    EXPECT_FALSE(ParseMessageOptions(args)) << testing::PrintToString(args);
}

}  // namespace
}  // namespace promoscreen
