#pragma once
// promoscreen's command line: `--fullscreen` is its one display option; any other argument is
// ignored. And the title its window carries.

#include <span>
#include <string>

namespace promoscreen {

struct DisplayOptions {
  bool fullscreen = false;  // start on the whole screen instead of in a window
};

DisplayOptions ReadDisplayOptions(std::span<const char* const> arguments);

// The program and the board: "promoscreen - MARLIN BBS".
std::string WindowTitle();

}  // namespace promoscreen
