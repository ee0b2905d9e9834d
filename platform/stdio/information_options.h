// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The options that every program of the kit takes alone, --help and --version, and the exit code
// of a command line that a program cannot run.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int EXIT_USAGE = 2;

// The text that `--help` or `--version` asks for when it is the only argument (`arguments` are
// those after the program's name): `help`, or the version line of `program`; none otherwise.
std::optional<std::string> InformationAsked(std::string_view program, std::string_view help,
                                            std::span<const std::string_view> arguments);

}  // namespace platform
