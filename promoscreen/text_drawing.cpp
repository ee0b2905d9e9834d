// SPDX-License-Identifier: GPL-2.0-or-later
// Text in the 8x8 font: small glyphs, large shaded glyphs and lines of them.
#include "promoscreen/text_drawing.h"

#include "platform/vga/bios_font.h"

namespace promoscreen {

void LoadFont(IntroState& state) { state.fontTable = platform::BIOS_FONT_8X8; }

namespace {

// How a glyph is drawn: its colours, the block that each bitmap pixel becomes, and how much the
// foreground colour grows per screen row.
struct GlyphStyle {
  std::uint8_t fg;
  std::uint8_t bg;  // TRANSPARENT: background pixels are left alone
  unsigned scale;
  unsigned colourStep;
};

GlyphStyle Small(std::uint8_t fg, std::uint8_t bg) { return {fg, bg, 1, 0}; }

// Each bitmap pixel becomes a 4x4 block; the foreground colour steps by one per pixel row.
GlyphStyle Large(std::uint8_t fg, std::uint8_t bg) { return {fg, bg, 4, 1}; }

void DrawGlyphScaled(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                     const GlyphStyle& style, std::uint8_t ch) {
  const unsigned scale = style.scale;
  for (unsigned r = 0; r < 8 * scale; ++r) {
    const std::uint8_t bits = state.fontTable[ch * 8u + r / scale];
    const auto rowColour = static_cast<std::uint8_t>(style.fg + style.colourStep * r);
    for (unsigned c = 0; c < 8 * scale; ++c) {
      if (bits & (0x80 >> (c / scale)))
        platform::PutPixel(vga, x + c, y + r, rowColour);
      else if (style.bg != TRANSPARENT)
        platform::PutPixel(vga, x + c, y + r, style.bg);
    }
  }
}

void DrawTextScaled(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                    const GlyphStyle& style, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    DrawGlyphScaled(state, vga, x + 8 * style.scale * static_cast<unsigned>(i), y, style,
                    static_cast<std::uint8_t>(text[i]));
}

}  // namespace

void DrawGlyph(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y, std::uint8_t fg,
               std::uint8_t bg, std::uint8_t ch) {
  DrawGlyphScaled(state, vga, x, y, Small(fg, bg), ch);
}

void DrawGlyphLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                    std::uint8_t fg, std::uint8_t bg, std::uint8_t ch) {
  DrawGlyphScaled(state, vga, x, y, Large(fg, bg), ch);
}

void DrawText(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y, std::uint8_t fg,
              std::uint8_t bg, std::string_view text) {
  DrawTextScaled(state, vga, x, y, Small(fg, bg), text);
}

void DrawTextLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                   std::uint8_t fg, std::uint8_t bg, std::string_view text) {
  DrawTextScaled(state, vga, x, y, Large(fg, bg), text);
}

}  // namespace promoscreen
