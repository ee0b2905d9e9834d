// SPDX-License-Identifier: GPL-2.0-or-later
// The cells of a frame: colours matched, the texts where they stand, and characters that are
// never terminal controls.
#include "promoscreen/door/cell_picture.h"

#include <gtest/gtest.h>

#include "promoscreen/door/cell_encoder.h"
#include "promoscreen/door/colour_match.h"
#include "promoscreen/door/intro_frames.h"
#include "promoscreen/text_drawing.h"

namespace promoscreen {
namespace {

// Checks the path from a frame to terminal characters: matching colours, placing scroller glyphs,
// building the cell screen and writing a glyph in either charset. Palette colours are fed back to
// the matchers; the xterm check compares colours rather than indexes, so an equal colour under
// another index would pass. The picture test steps real frames, while the scroller and glyph tests
// need no display.
TEST(ColourMatch, EachTerminalColourIsItsOwnNearest) {
  for (std::uint8_t i = 0; i < 16; ++i) EXPECT_EQ(NearestConsoleColour(CONSOLE_COLOURS[i]), i);
  for (unsigned i = 16; i < 256; ++i) {
    const auto index = static_cast<std::uint8_t>(i);
    EXPECT_EQ(XtermColour(NearestXtermColour(XtermColour(index))), XtermColour(index));
  }
  EXPECT_EQ(NearestConsoleColour(MakeRgb(240, 240, 100)), 14);  // yellow
  EXPECT_EQ(NearestConsoleColour(MakeRgb(150, 70, 10)), 6);     // brown
}

TEST(ScrollerGlyph, MovesACellEveryEightFrames) {
  const std::string_view message = "ABC";
  // The first letter enters at the right edge at frame 9 and stays there through 16; at 17 it is
  // in column 78 and 'B' follows it in 79. Three letters take 24 frames, so 'A' is back at 33.
  EXPECT_EQ(ScrollerGlyph(message, 8, 79), 0);
  EXPECT_EQ(ScrollerGlyph(message, 9, 79), 'A');
  EXPECT_EQ(ScrollerGlyph(message, 16, 79), 'A');
  EXPECT_EQ(ScrollerGlyph(message, 17, 79), 'B');
  EXPECT_EQ(ScrollerGlyph(message, 17, 78), 'A');
  EXPECT_EQ(ScrollerGlyph(message, 17, 77), 0);
  EXPECT_EQ(ScrollerGlyph(message, 9 + 8 * 3, 79), 'A');  // the endless line
  EXPECT_EQ(ScrollerGlyph("", 1000, 79), 0);
}

TEST(CellPicture, TextStandsWhereTheSloganAndScrollerAre) {
  const std::string message = "Hi";
  IntroFrames frames({reinterpret_cast<const std::uint8_t*>(message.data()), message.size()});
  ASSERT_TRUE(frames.Start());
  frames.AdvanceTo(17);
  CellPicture picture(CellColours::Console, message);
  CellScreen screen{};
  // The number and message must match those given to the frames: at 17 both letters of "Hi" are
  // in, in the last two columns.
  picture.Make(frames.Card(), 17, screen);
  const Cell& h = screen[SCROLLER_CELL_ROW * CELL_COLUMNS + 78];
  const Cell& i = screen[SCROLLER_CELL_ROW * CELL_COLUMNS + 79];
  EXPECT_TRUE(h.text && h.glyph == 'H' && i.glyph == 'i');
  EXPECT_EQ(h.upper, 0u);   // black text
  EXPECT_EQ(h.lower, 15u);  // on the white band
  // The slogan is centred, so a letter's column is this start plus its offset in the text.
  const unsigned start = (CELL_COLUMNS - static_cast<unsigned>(sloganText.size())) / 2;
  const std::size_t f = sloganText.find('F');
  const Cell& slogan = screen[SLOGAN_CELL_ROW * CELL_COLUMNS + start + f];
  EXPECT_TRUE(slogan.text);
  EXPECT_EQ(slogan.glyph, 'F');
  EXPECT_EQ(slogan.upper, 15u);
  EXPECT_FALSE(screen[SLOGAN_CELL_ROW * CELL_COLUMNS + start].text) << "a blank of the slogan";
  EXPECT_FALSE(screen[0].text);
}

TEST(CellGlyph, NeverSendsAControl) {
  for (const Charset charset : {Charset::Cp437, Charset::Utf8}) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const std::string shown = CellGlyph(static_cast<std::uint8_t>(byte), charset);
      // An empty string would draw nothing and shift the rest of the row.
      ASSERT_FALSE(shown.empty());
      for (const char c : shown) {
        // Plain char may be signed, and a byte such as 0x84 would then count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        EXPECT_FALSE(u < 0x20 || u == 0x7F) << "glyph byte " << byte;
      }
      if (charset == Charset::Cp437) {
        EXPECT_EQ(shown.size(), 1u);
      } else if (shown.size() == 2) {  // no C1 control (U+0080-U+009F) in UTF-8 either
        // U+0080 to U+009F are the bytes C2 80 to C2 9F; C2 A0, the no-break space, is the first
        // one allowed.
        EXPECT_FALSE(static_cast<unsigned char>(shown[0]) == 0xC2 &&
                     static_cast<unsigned char>(shown[1]) < 0xA0);
      }
    }
  }
  EXPECT_EQ(CellGlyph(0x01, Charset::Utf8), "\u263A");
  // The same glyph byte gives different output: U+00E4 in UTF-8, the single byte 0x84 in code page
  // 437.
  EXPECT_EQ(CellGlyph(0xE4, Charset::Utf8), "\u00E4");
  EXPECT_EQ(CellGlyph(0xE4, Charset::Cp437), "\x84");  // ä in code page 437
  EXPECT_EQ(CellGlyph(0xA0, Charset::Cp437), "\xFF");  // no-break space
  // Code page 437 has this face at byte 0x01, itself a control, so a question mark stands in.
  EXPECT_EQ(CellGlyph(0x01, Charset::Cp437), "?");
}

}  // namespace
}  // namespace promoscreen
