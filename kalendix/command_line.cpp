// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's two informational arguments, --help and --version.
#include "kalendix/command_line.h"

#include <string_view>

#include "platform/stdio/version_text.h"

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
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view argument = arguments.front();
  if (argument == "--help") return std::string(USAGE);
  if (argument == "--version") return platform::VersionText("kalendix");
  return std::nullopt;
}

}  // namespace kalendix
