// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen's command line: --help or --version as the only argument asks for a text;
// otherwise `--fullscreen` is its one display option and any other argument is ignored. And the
// title its window carries.

#include <optional>
#include <span>
#include <string>

namespace promoscreen {

// The usage or the version text when that is all the command line asks for.
std::optional<std::string> InformationAsked(std::span<const char* const> arguments);

struct DisplayOptions {
  bool fullscreen = false;  // start on the whole screen instead of in a window
};

DisplayOptions ReadDisplayOptions(std::span<const char* const> arguments);

// The program and the board: "promoscreen - MARLIN BBS".
std::string WindowTitle();

}  // namespace promoscreen
