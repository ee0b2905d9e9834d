// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Text in the 8x8 font: small glyphs, glyphs four times as large with a colour per pixel row,
// and the still texts of the picture.

#include <cstdint>
#include <string_view>

#include "promoscreen/intro_state.h"

namespace promoscreen {

constexpr std::uint8_t TRANSPARENT = 255;  // as a background: leave background pixels alone
constexpr std::string_view titleText = "MARLIN BBS";
constexpr std::string_view sloganText = "      For worldwide communication      ";
constexpr std::uint8_t SLOGAN_COLOUR = 195;
constexpr unsigned SLOGAN_TOP = 100;  // its screen row

void LoadFont(IntroState& state);
void DrawGlyph(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y, std::uint8_t fg,
               std::uint8_t bg, std::uint8_t ch);
void DrawGlyphLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                    std::uint8_t fg, std::uint8_t bg, std::uint8_t ch);
void DrawText(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y, std::uint8_t fg,
              std::uint8_t bg, std::string_view text);
void DrawTextLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                   std::uint8_t fg, std::uint8_t bg, std::string_view text);

}  // namespace promoscreen
