// SPDX-License-Identifier: GPL-2.0-or-later
// --help and --version, alone on the command line.
#include "platform/stdio/information_options.h"

#include "platform/stdio/version_text.h"

namespace platform {

std::optional<std::string> InformationAsked(std::string_view program, std::string_view help,
                                            std::span<const std::string_view> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  if (arguments.front() == "--help") return std::string(help);
  if (arguments.front() == "--version") return VersionText(program);
  return std::nullopt;
}

}  // namespace platform
