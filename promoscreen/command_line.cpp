// SPDX-License-Identifier: GPL-2.0-or-later
// Reading promoscreen's command line, and its window title.
#include "promoscreen/command_line.h"

#include <string_view>
#include <vector>

#include "platform/stdio/information_options.h"
#include "promoscreen/text_drawing.h"

namespace promoscreen {

namespace {

// Turns the argument list into a text to print or a set of display options, and builds the
// window's title. The two readers each scan the arguments on their own and share no state.
constexpr std::string_view HELP =
    "usage: promoscreen [--fullscreen]\n"
    "Shows the board's intro in a window until a key is pressed; Alt+Enter switches between\n"
    "the window and the whole screen. The scrolled message is stored in this executable;\n"
    "promoscreen-message shows and replaces it.\n";

}  // namespace

std::optional<std::string> InformationAsked(std::span<const char* const> arguments) {
  // Each pointer becomes a view up to its terminating NUL, so the span must not include the null
  // pointer that ends argv.
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  return platform::InformationAsked("promoscreen", HELP, words);
}

DisplayOptions ReadDisplayOptions(std::span<const char* const> arguments) {
  DisplayOptions options;
  // The match is exact, and a repeated --fullscreen changes nothing.
  for (std::string_view argument : arguments)
    if (argument == "--fullscreen") options.fullscreen = true;
  return options;
}

std::string WindowTitle() { return "promoscreen - " + std::string(titleText); }

}  // namespace promoscreen
