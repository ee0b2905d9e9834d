// SPDX-License-Identifier: GPL-2.0-or-later
// Text in the 8x8 font: small glyphs, large shaded glyphs and lines of them.
#include "promoscreen/text_drawing.h"

#include "platform/vga/bios_font.h"

namespace promoscreen {

void LoadFont(IntroState& state) { state.fontTable = platform::BIOS_FONT_8X8; }

namespace {

// One glyph with each bitmap pixel as a scale x scale block; the foreground colour grows by
// colourStep per screen row.
void DrawGlyphScaled(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                     std::uint8_t fg, std::uint8_t bg, std::uint8_t ch, unsigned scale,
                     unsigned colourStep) {
  for (unsigned r = 0; r < 8 * scale; ++r) {
    const std::uint8_t bits = state.fontTable[ch * 8u + r / scale];
    const auto rowColour = static_cast<std::uint8_t>(fg + colourStep * r);
    for (unsigned c = 0; c < 8 * scale; ++c) {
      if (bits & (0x80 >> (c / scale)))
        platform::PutPixel(vga, x + c, y + r, rowColour);
      else if (bg != TRANSPARENT)
        platform::PutPixel(vga, x + c, y + r, bg);
    }
  }
}

void DrawTextScaled(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                    std::uint8_t fg, std::uint8_t bg, std::string_view text, unsigned scale,
                    unsigned colourStep) {
  for (std::size_t i = 0; i < text.size(); ++i)
    DrawGlyphScaled(state, vga, x + 8 * scale * static_cast<unsigned>(i), y, fg, bg,
                    static_cast<std::uint8_t>(text[i]), scale, colourStep);
}

}  // namespace

void DrawGlyph(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y, std::uint8_t fg,
               std::uint8_t bg, std::uint8_t ch) {
  DrawGlyphScaled(state, vga, x, y, fg, bg, ch, 1, 0);
}

// Each bitmap pixel becomes a 4x4 block; the foreground colour steps by one per pixel row.
void DrawGlyphLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                    std::uint8_t fg, std::uint8_t bg, std::uint8_t ch) {
  DrawGlyphScaled(state, vga, x, y, fg, bg, ch, 4, 1);
}

void DrawText(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y, std::uint8_t fg,
              std::uint8_t bg, std::string_view text) {
  DrawTextScaled(state, vga, x, y, fg, bg, text, 1, 0);
}

void DrawTextLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                   std::uint8_t fg, std::uint8_t bg, std::string_view text) {
  DrawTextScaled(state, vga, x, y, fg, bg, text, 4, 1);
}

}  // namespace promoscreen
