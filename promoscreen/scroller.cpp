// SPDX-License-Identifier: GPL-2.0-or-later
// The message scroller. Without a strip (the allocation was refused) there is nothing to draw
// into or copy from.
#include "promoscreen/scroller.h"

namespace promoscreen {

void InitScroller(IntroState& state) {
  if (!platform::IsNull(state.scrollStrip))
    platform::FillBytes(state.scrollStrip, SCROLL_BACKGROUND, SCROLL_STRIP_SIZE);
  state.scrollPos = 1;
}

// Column n of the message is pixel column (n - 1) mod 8 of character (n - 1) div 8; each bitmap
// row fills two strip rows.
void DrawScrollColumn(IntroState& state, unsigned n) {
  if (platform::IsNull(state.scrollStrip)) return;
  const platform::FarPointer column = state.scrollStrip.subspan(SCROLL_STRIP_WIDTH - 1);
  if (state.textLength == 0) {
    for (unsigned row = 0; row < SCROLL_STRIP_ROWS; ++row)
      column[row * SCROLL_STRIP_WIDTH] = SCROLL_BACKGROUND;
    return;
  }
  const std::uint8_t ch = state.textBuffer[(n - 1) / 8];
  const auto mask = static_cast<std::uint8_t>(0x80 >> ((n - 1) % 8));
  for (unsigned j = 0; j < 8; ++j) {
    const std::uint8_t colour =
        (state.fontTable[ch * 8u + j] & mask) ? SCROLL_TEXT_COLOUR : SCROLL_BACKGROUND;
    column[(2 * j) * SCROLL_STRIP_WIDTH] = colour;
    column[(2 * j + 1) * SCROLL_STRIP_WIDTH] = colour;
  }
}

// The screen gets the strip as the previous frame left it; then the strip moves on.
void ScrollStep(IntroState& state, platform::Vga& vga) {
  if (!platform::IsNull(state.scrollStrip)) {
    platform::CopyToVideoMemory(vga.card, SCROLL_SCREEN_OFFSET, state.scrollStrip,
                                SCROLL_STRIP_SIZE);
    for (unsigned row = 0; row < SCROLL_STRIP_ROWS; ++row) {
      const platform::FarPointer line = state.scrollStrip.subspan(row * SCROLL_STRIP_WIDTH);
      platform::CopyBytes(line, line.subspan(1), SCROLL_STRIP_WIDTH - 1);
    }
  }
  DrawScrollColumn(state, state.scrollPos);
  ++state.scrollPos;
  if (state.scrollPos > 8u * state.textLength) state.scrollPos = 1;
}

}  // namespace promoscreen
