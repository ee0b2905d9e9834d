// SPDX-License-Identifier: GPL-2.0-or-later
// The scroll strip: its start, the column drawing, the per-frame step and its wrap.
#include "promoscreen/scroller.h"

#include "promoscreen/tests/intro_fixture.h"
#include "promoscreen/text_drawing.h"

namespace promoscreen::testing {
namespace {

struct Scroller : IntroFixture {
  void SetUp() override {
    LoadFont(*state);
    state->scrollStrip = strip;
    InitScroller(*state);
  }
  void SetMessage(std::string_view text) {
    std::copy(text.begin(), text.end(), state->textBuffer.begin());
    state->textLength = static_cast<std::uint16_t>(text.size());
  }
  // The colour a glyph's pixel shows with in the strip.
  unsigned Expected(char ch, unsigned row, unsigned column) const {
    return state->fontTable[std::uint8_t(ch) * 8 + row / 2] & (0x80 >> column) ? 181 : 194;
  }
};

TEST_F(Scroller, InitScrollerFillsTheStripWithWhite) {
  for (std::uint8_t b : strip) ASSERT_EQ(b, 194);
  EXPECT_EQ(state->scrollPos, 1);
}

TEST_F(Scroller, ColumnNIsPixelColumnOfItsCharacterWithRowsDoubled) {
  SetMessage("AH");
  struct Case {
    unsigned n;
    char ch;
    unsigned column;
  };
  const Case cases[] = {{1, 'A', 0}, {2, 'A', 1}, {8, 'A', 7}, {9, 'H', 0}, {16, 'H', 7}};
  for (const Case& c : cases) {
    DrawScrollColumn(*state, c.n);
    for (unsigned row = 0; row < 16; ++row)
      EXPECT_EQ(StripPixel(319, row), Expected(c.ch, row, c.column)) << c.n << " row " << row;
    EXPECT_EQ(StripPixel(318, 0), 194);
  }
}

TEST_F(Scroller, FullBitmapRowGivesTwoBlackRowsInAllEightColumns) {
  state->fontTable['#' * 8 + 3] = 0xFF;
  SetMessage("#");
  for (unsigned n = 1; n <= 8; ++n) {
    DrawScrollColumn(*state, n);
    EXPECT_EQ(StripPixel(319, 6), 181) << n;
    EXPECT_EQ(StripPixel(319, 7), 181) << n;
  }
}

TEST_F(Scroller, EmptyMessageKeepsThePlainStripAndScrollPos1) {
  SetMessage("");
  state->textBuffer[0] = '#';  // must not be read
  strip[319] = 7;
  ScrollStep(*state, *vga);
  EXPECT_EQ(StripPixel(318, 0), 7);    // shifted left
  EXPECT_EQ(StripPixel(319, 0), 194);  // the new column is plain
  strip[318] = 194;
  for (unsigned frame = 0; frame < 20; ++frame) {
    ScrollStep(*state, *vga);
    EXPECT_EQ(state->scrollPos, 1);
  }
  for (std::uint8_t b : strip) ASSERT_EQ(b, 194);
}

TEST_F(Scroller, ScrollPosRunsThroughAllColumnsAndStartsAgainAt1) {
  struct Case {
    std::string text;
    unsigned columns;
  };
  const Case cases[] = {{"x", 8}, {"MARLIN", 48}, {std::string(5000, 'w'), 40000}};
  for (const Case& c : cases) {
    SetMessage(c.text);
    state->scrollPos = 1;
    unsigned highest = 0;
    for (unsigned frame = 0; frame < c.columns; ++frame) {
      highest = std::max<unsigned>(highest, state->scrollPos);
      ScrollStep(*state, *vga);
      ASSERT_NE(state->scrollPos, 0);
    }
    EXPECT_EQ(highest, c.columns) << c.text.size();
    EXPECT_EQ(state->scrollPos, 1) << c.text.size();
  }
}

// Frame k shows the strip as pass k - 1 left it: plain in the first frame, column 1 at x = 319
// in the second, which then moves left one pixel per frame.
TEST_F(Scroller, FirstColumnReachesTheScreenInTheSecondFrame) {
  SetMessage("H");
  vga->card.frameBuffer.fill(3);
  ScrollStep(*state, *vga);
  for (unsigned y = 165; y <= 180; ++y)
    for (unsigned x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), 194) << x << "," << y;
  EXPECT_EQ(Pixel(0, 164), 3);
  EXPECT_EQ(Pixel(319, 181), 3);
  ScrollStep(*state, *vga);
  for (unsigned row = 0; row < 16; ++row)
    EXPECT_EQ(Pixel(319, 165 + row), Expected('H', row, 0)) << row;
  for (unsigned frame = 3; frame <= 9; ++frame) ScrollStep(*state, *vga);
  for (unsigned column = 0; column < 8; ++column)  // the whole 'H', leftmost column at x = 312
    for (unsigned row = 0; row < 16; ++row)
      EXPECT_EQ(Pixel(312 + column, 165 + row), Expected('H', row, column)) << column << "," << row;
  EXPECT_EQ(Pixel(311, 165), 194);
}

TEST(ScrollerWithoutStrip, NullStripIsNeverWrittenThrough) {
  auto state = std::make_unique<IntroState>();
  platform::HeadlessDisplay display({});
  auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
  state->textLength = 1;
  state->textBuffer[0] = 'A';
  InitScroller(*state);
  for (unsigned frame = 0; frame < 10; ++frame) ScrollStep(*state, *vga);
  for (std::uint8_t b : vga->card.frameBuffer) ASSERT_EQ(b, 0);
  EXPECT_EQ(state->scrollPos, 3);  // the columns still count on
}

}  // namespace
}  // namespace promoscreen::testing
