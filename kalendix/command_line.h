// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// kalendix's two informational arguments, --help and --version.

#include <optional>
#include <span>
#include <string>

namespace kalendix {

// The text that `kalendix --help` or `kalendix --version` prints, when that is the only
// argument (`arguments` are those after the program's name); none otherwise, and the
// arguments then name the configuration file.
std::optional<std::string> informationAsked(std::span<char* const> arguments);

}  // namespace kalendix
