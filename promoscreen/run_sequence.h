// SPDX-License-Identifier: GPL-2.0-or-later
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

// The steps of the run after its start-up checks and the message read, also for a caller that
// keeps the time itself (SteppedIntro), which takes the scroll strip first as the run does.

// Mode 13h and the one-time drawing: palette, background, bars, font, texts, scroller. The
// picture is then frame 0. Fails when the picture cannot be shown; text mode is then back.
platform::Status ShowStillPicture(IntroState& state, platform::Vga& vga);
// One pass of the frame loop: the palette writes fall into the retrace, the strip copy comes
// after them. True when a key ends the loop; fails when the picture can no longer be shown.
platform::Result<bool> FramePassEndsLoop(IntroState& state, platform::Vga& vga);
// The key, text mode again, the strip given back.
void EndIntro(IntroState& state, platform::Vga& vga);

}  // namespace promoscreen
