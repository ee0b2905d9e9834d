// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's two informational arguments, --help and --version.
#include "kalendix/command_line.h"

#include <string_view>
#include <vector>

#include "platform/stdio/information_options.h"

namespace kalendix {

namespace {

constexpr std::string_view USAGE =
    "Usage: kalendix [CONFIGURATION-FILE]\n"
    "Writes today's calendar bulletin as the configuration file says (KALENDIX.CFG in the\n"
    "working directory when none is named) and shows the result on the console.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 the bulletin was written, 1 the configuration file was not found,\n"
    "n the run stopped on run-time error n. See kalendix(1).\n";

}  // namespace

std::optional<std::string> informationAsked(std::span<char* const> arguments) {
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  return platform::InformationAsked("kalendix", USAGE, words);
}

}  // namespace kalendix
