// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The message scroller: an off-screen strip of 320 x 16, shifted left one pixel per frame, with
// the next message column drawn into its rightmost column.

#include "promoscreen/intro_state.h"

namespace promoscreen {

constexpr std::uint8_t SCROLL_TEXT_COLOUR = 181;
constexpr std::uint8_t SCROLL_BACKGROUND = 194;
constexpr unsigned SCROLL_SCREEN_OFFSET = 52800;  // screen row 165

void InitScroller(IntroState& state);
void DrawScrollColumn(IntroState& state, unsigned n);
void ScrollStep(IntroState& state, platform::Vga& vga);

}  // namespace promoscreen
