/*
 * Draws characters pixel by pixel from a font of eight bytes each, one byte per row with the
 * leftmost pixel in the top bit. Strings are laid out as a row of glyphs, at normal size or four
 * times enlarged, with no wrapping here. LoadFont must run first, because glyphs are read from the
 * state's font table. A background of TRANSPARENT leaves the pixels around the strokes as they
 * were.
 */
#include "intro/text_drawing.h"

#include "platform/bios_font.h"

namespace promoscreen {

void LoadFont(IntroState& state) { state.fontTable = platform::BIOS_FONT_8X8; }

void DrawGlyph(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
               std::uint8_t fg, std::uint8_t bg, std::uint8_t ch) {
  for (unsigned r = 0; r < 8; ++r) {
    // For 'A' (65) the eight rows are bytes 520 to 527.
    std::uint8_t bits = state.fontTable[ch * 8u + r];
    for (unsigned c = 0; c < 8; ++c) {
      if (bits & 0x80)
        platform::PutPixel(vga, x + c, y + r, fg);
      else if (bg != TRANSPARENT)
        platform::PutPixel(vga, x + c, y + r, bg);
      bits = static_cast<std::uint8_t>(bits << 1);
    }
  }
}

// Each bitmap pixel becomes a 4x4 block; the foreground colour steps by one per pixel row.
void DrawGlyphLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                    std::uint8_t fg, std::uint8_t bg, std::uint8_t ch) {
  for (unsigned r = 0; r < 32; ++r) {
    std::uint8_t bits = state.fontTable[ch * 8u + r / 4];
    // From 210 the rows run to 241. A start above 224 passes 255 and wraps round to colour 0.
    const auto rowColour = static_cast<std::uint8_t>(fg + r);
    for (unsigned c = 0; c < 32; ++c) {
      if (bits & 0x80)
        platform::PutPixel(vga, x + c, y + r, rowColour);
      else if (bg != TRANSPARENT)
        platform::PutPixel(vga, x + c, y + r, bg);
      // Moves to the next font pixel after columns 3, 7 and so on, which makes each one four
      // pixels wide.
      if (c % 4 == 3) bits = static_cast<std::uint8_t>(bits << 1);
    }
  }
}

void DrawText(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
              std::uint8_t fg, std::uint8_t bg, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    DrawGlyph(state, vga, x + 8 * static_cast<unsigned>(i), y, fg, bg,
              static_cast<std::uint8_t>(text[i]));
}

// At 32 pixels a character, ten characters fill a 320-pixel row.
void DrawTextLarge(const IntroState& state, platform::Vga& vga, unsigned x, unsigned y,
                   std::uint8_t fg, std::uint8_t bg, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    DrawGlyphLarge(state, vga, x + 32 * static_cast<unsigned>(i), y, fg, bg,
                   static_cast<std::uint8_t>(text[i]));
}

}  // namespace promoscreen
