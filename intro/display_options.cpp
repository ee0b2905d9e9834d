// Reading promoscreen's display option, and its window title.
#include "intro/display_options.h"

#include <string_view>

#include "intro/text_drawing.h"

namespace promoscreen {

DisplayOptions ReadDisplayOptions(std::span<const char* const> arguments) {
  DisplayOptions options;
  for (std::string_view argument : arguments)
    if (argument == "--fullscreen") options.fullscreen = true;
  return options;
}

std::string WindowTitle() { return "promoscreen - " + std::string(titleText); }

}  // namespace promoscreen
