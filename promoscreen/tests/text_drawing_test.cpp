// SPDX-License-Identifier: GPL-2.0-or-later
// Glyphs small and large, text runs, and the font they come from.
#include "promoscreen/text_drawing.h"

#include "platform/vga/bios_font.h"
#include "promoscreen/tests/intro_fixture.h"

namespace promoscreen::testing {
namespace {

// Its eight rows are fontTable[1600] to fontTable[1607], one byte per row.
constexpr std::uint8_t TEST_GLYPH = 200;
// Row 0 sets only the leftmost pixel and row 1 only the rightmost, so a mirrored glyph fails. The
// full and the empty row show foreground and background alone.
constexpr std::array<std::uint8_t, 8> TEST_ROWS = {0x80, 0x01, 0xFF, 0x00, 0xA5, 0x3C, 0x42, 0x81};

// The highest bit is the leftmost pixel: Set(0, 0) tests 0x80 & 0x80, and Set(1, 7) tests 0x01 &
// 0x01.
bool Set(unsigned row, unsigned column) { return TEST_ROWS[row] & (0x80 >> column); }

struct TextDrawing : IntroFixture {
  void SetUp() override {
    // Has to come first: it fills the whole table and would overwrite the test glyph.
    LoadFont(*state);
    for (unsigned r = 0; r < 8; ++r) state->fontTable[TEST_GLYPH * 8 + r] = TEST_ROWS[r];
    // Colour 7 marks pixels that nothing has drawn on.
    vga->card.frameBuffer.fill(7);
  }
};

TEST_F(TextDrawing, LoadFontCopiesTheBiosTable) {
  // The fixture's own state has the test glyph patched in, so the comparison needs an untouched
  // one.
  IntroState fresh;
  LoadFont(fresh);
  EXPECT_EQ(fresh.fontTable, platform::BIOS_FONT_8X8);
}

TEST_F(TextDrawing, GlyphWritesForegroundAndBackgroundUnlessTransparent) {
  for (std::uint8_t bg : {std::uint8_t{9}, TRANSPARENT}) {
    vga->card.frameBuffer.fill(7);
    DrawGlyph(*state, *vga, 10, 20, 33, bg, TEST_GLYPH);
    // Goes two pixels beyond the 8 by 8 glyph on each side, to catch drawing outside its cell.
    for (unsigned y = 18; y < 30; ++y)
      for (unsigned x = 8; x < 20; ++x) {
        const bool inside = x >= 10 && x < 18 && y >= 20 && y < 28;
        const unsigned expected = !inside               ? 7
                                  : Set(y - 20, x - 10) ? 33
                                  : bg == TRANSPARENT   ? 7
                                                        : bg;
        EXPECT_EQ(Pixel(x, y), expected) << "bg " << int(bg) << " at " << x << "," << y;
      }
  }
}

TEST_F(TextDrawing, LargeGlyphIsFourTimesAsBigWithAColourPerPixelRow) {
  for (std::uint8_t bg : {std::uint8_t{9}, TRANSPARENT}) {
    vga->card.frameBuffer.fill(7);
    DrawGlyphLarge(*state, *vga, 100, 50, 210, bg, TEST_GLYPH);
    for (unsigned y = 48; y < 84; ++y)
      for (unsigned x = 98; x < 134; ++x) {
        const bool inside = x >= 100 && x < 132 && y >= 50 && y < 82;
        // Wraps to a huge number for y = 48 and 49, but it is used only when `inside` is true.
        const unsigned r = y - 50;
        // Each bitmap bit covers 4 by 4 pixels while the colour goes up with every pixel row: y =
        // 55 gives r = 5, bitmap row 1 and colour 215.
        const unsigned expected = !inside                     ? 7
                                  : Set(r / 4, (x - 100) / 4) ? 210 + r
                                  : bg == TRANSPARENT         ? 7
                                                              : bg;
        ASSERT_EQ(Pixel(x, y), expected) << "bg " << int(bg) << " at " << x << "," << y;
      }
  }
  EXPECT_EQ(Pixel(100, 50), 210);  // top row, leftmost pixel set
  EXPECT_EQ(Pixel(131, 81), 241);  // bottom row, rightmost pixel set
}

TEST_F(TextDrawing, LargeGlyphColourWrapsAt256) {
  DrawGlyphLarge(*state, *vga, 0, 0, 250, TRANSPARENT, TEST_GLYPH);
  // 250 + 31 = 281, which is 25 in a byte. The last bitmap row, 0x81, has its rightmost bit set,
  // so this pixel is foreground.
  EXPECT_EQ(Pixel(31, 31), (250 + 31) % 256);
}

TEST_F(TextDrawing, TextAdvancesOneGlyphWidthPerCharacter) {
  // Where char is signed, char(200) is negative, so the drawing code must turn it back into 0 to
  // 255 before it indexes the font.
  const std::string text = {char(TEST_GLYPH), ' ', char(TEST_GLYPH)};
  DrawText(*state, *vga, 4, 100, 195, TRANSPARENT, text);
  DrawTextLarge(*state, *vga, 0, 25, 210, TRANSPARENT, text);
  // Characters 0 and 2 are the test glyph. The third one starts at x = 4 + 16 = 20 in small text
  // and at 64 in large text, so the blank must advance too.
  for (unsigned i : {0u, 2u}) {
    EXPECT_EQ(Pixel(4 + 8 * i, 100), 195) << i;      // row 0 of the glyph: leftmost pixel
    EXPECT_EQ(Pixel(4 + 8 * i + 7, 101), 195) << i;  // row 1: rightmost pixel
    EXPECT_EQ(Pixel(32 * i, 25), 210) << i;
    EXPECT_EQ(Pixel(32 * i + 31, 29), 214) << i;
  }
  EXPECT_EQ(Pixel(12, 100), 7);  // the blank
  EXPECT_EQ(Pixel(32, 25), 7);
}

TEST_F(TextDrawing, EmptyTextDrawsNothing) {
  DrawText(*state, *vga, 0, 0, 1, 2, "");
  DrawTextLarge(*state, *vga, 0, 0, 1, 2, "");
  for (std::uint8_t b : vga->card.frameBuffer) ASSERT_EQ(b, 7);
}

TEST_F(TextDrawing, GlyphsAtTheScreenEdgeAreClipped) {
  // Only 20 by 10 of the 32 by 32 pixels are on the 320 by 200 screen. The background is not
  // transparent, so unset bits would leave a trace as well if they wrapped.
  DrawGlyphLarge(*state, *vga, 300, 190, 1, 2, TEST_GLYPH);
  EXPECT_EQ(Pixel(319, 199), 1 + 9);  // pixel row 9: bitmap row 2, all set
  EXPECT_EQ(Pixel(0, 0), 7);          // nothing wrapped to the top or the next row
  // Where x = 320 of row 190 would land if columns ran on into the next row of the frame buffer.
  EXPECT_EQ(Pixel(0, 191), 7);
}

}  // namespace
}  // namespace promoscreen::testing
