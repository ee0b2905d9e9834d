#pragma once
// promoscreen from start to end: start-up checks, the one-time drawing, the frame loop until a
// key, and the return to text mode. Returns the exit code.

#include "promoscreen/intro_state.h"

namespace promoscreen {

constexpr std::uint8_t CONSOLE_YELLOW = 14;
constexpr unsigned SCROLL_STRIP_PARAGRAPHS = 320;
constexpr std::uint8_t MODE_320X200X256 = 0x13;
constexpr std::uint8_t MODE_TEXT_80X25 = 0x03;

int RunIntro(IntroState& state, IntroPlatform& platform);

}  // namespace promoscreen
