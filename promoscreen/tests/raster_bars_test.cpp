// SPDX-License-Identifier: GPL-2.0-or-later
// The sine table and the per-frame bar step: advance, wrap, blanking and which bar covers which.
#include "promoscreen/raster_bars.h"

#include "promoscreen/tests/intro_fixture.h"

namespace promoscreen::testing {
namespace {

// Indexed from 0, while barPosition keeps its bars in slots 1 to 4, so BARS[bar] goes with
// barPosition[bar + 1].
const std::array<std::uint8_t, 45>* const BARS[] = {&redBarColours, &yellowBarColours,
                                                    &blueBarColours, &greenBarColours};

struct RasterBars : IntroFixture {
  void SetUp() override { InitRasterBars(*state); }
  void ExpectBar(unsigned firstEntry, const std::array<std::uint8_t, 45>& colours) {
    for (unsigned i = 0; i < 15; ++i)
      EXPECT_EQ(Entry(firstEntry + i), Triple(colours, i + 1)) << "entry " << firstEntry + i;
  }
};

TEST_F(RasterBars, SineTableHasItsTellingValues) {
  struct Case {
    unsigned first, last, value;
  };
  const Case cases[] = {{1, 1, 84},    {47, 53, 161},  {60, 60, 157}, {100, 100, 81},
                        {147, 153, 1}, {200, 200, 81}, {43, 43, 159}, {7, 7, 98}};
  for (const Case& c : cases)
    for (unsigned i = c.first; i <= c.last; ++i) EXPECT_EQ(state->sineTable[i], c.value) << i;
  EXPECT_NE(state->sineTable[46], 161);
  EXPECT_NE(state->sineTable[54], 161);
  // A bar starts at its table value and lights 15 entries, so the maximum of 161 keeps the last
  // lit entry at 175.
  for (unsigned i = 1; i <= 200; ++i) {
    EXPECT_GE(state->sineTable[i], 1) << i;
    EXPECT_LE(state->sineTable[i], 161) << i;
  }
  EXPECT_EQ(state->barPosition, (std::array<std::uint8_t, 5>{0, 43, 7, 20, 30}));
}

TEST_F(RasterBars, PositionsAdvanceByOneAndWrapFrom200To1) {
  state->barPosition = {0, 199, 200, 1, 100};
  StepRasterBars(*state, *vga);
  EXPECT_EQ(state->barPosition, (std::array<std::uint8_t, 5>{0, 200, 1, 2, 101}));
  // 400 steps are two full rounds of 200 positions, so the bars must end where they were before
  // the loop. Slot 0 holds no bar and stays 0.
  for (unsigned frame = 0; frame < 400; ++frame) {
    StepRasterBars(*state, *vga);
    for (unsigned bar = 1; bar <= 4; ++bar) {
      ASSERT_GE(state->barPosition[bar], 1);
      ASSERT_LE(state->barPosition[bar], 200);
    }
  }
  EXPECT_EQ(state->barPosition, (std::array<std::uint8_t, 5>{0, 200, 1, 2, 101}));
}

// Bars 2..4 parked at position 150 (entries 1..15), far from the bar under test.
TEST_F(RasterBars, BarAtPosition1BlanksWhatItLitAtPosition200) {
  state->barPosition = {0, 1, 150, 150, 150};
  // Sets up what the bar left behind: position 200 has table value 81, so it lit entries 81 to 95.
  // At position 1 it starts at 84, and 81 to 83 would stay lit without the blanking.
  for (unsigned e = 81; e <= 95; ++e) platform::SetDacColour(*vga, e, 9, 9, 9);
  // The step draws at the position it finds, not at the advanced one, so the bar appears at
  // sineTable[1].
  StepRasterBars(*state, *vga);
  for (unsigned e = 81; e <= 83; ++e) EXPECT_EQ(Entry(e), (Rgb{0, 0, 0})) << e;
  ExpectBar(84, redBarColours);  // sineTable[1]
  EXPECT_EQ(Entry(99), (Rgb{0, 0, 0}));
}

TEST_F(RasterBars, LaterBarsCoverEarlierOnes) {
  state->barPosition = {0, 60, 60, 60, 60};
  StepRasterBars(*state, *vga);
  ExpectBar(157, greenBarColours);
  state->barPosition = {0, 60, 60, 60, 150};  // bar 4 away: bar 3 is in front
  StepRasterBars(*state, *vga);
  ExpectBar(157, blueBarColours);
}

// Bar 2 one position ahead of bar 1 blanks bar 1's fresh entries before lighting its own.
TEST_F(RasterBars, LaterBarsBlankingDarkensAnEarlierBarInThatFrame) {
  // Bar 1 lights 81 to 95, then bar 2 lights 78 to 92; entries 93 to 95, lit a moment before, go
  // dark.
  state->barPosition = {0, 100, 101, 150, 150};  // entries 81.. and 78..
  StepRasterBars(*state, *vga);
  ExpectBar(78, yellowBarColours);
  for (unsigned e = 93; e <= 95; ++e) EXPECT_EQ(Entry(e), (Rgb{0, 0, 0})) << e;
}

TEST_F(RasterBars, EachBarUsesItsOwnColoursAndNeverTouchesEntry181) {
  for (unsigned bar = 0; bar < 4; ++bar) {
    state->barPosition = {0, 150, 150, 150, 150};
    state->barPosition[bar + 1] = 100;
    StepRasterBars(*state, *vga);
    ExpectBar(81, *BARS[bar]);
  }
  platform::SetDacColour(*vga, 181, 1, 2, 3);
  // 200 steps take each bar through every position once. Entry 181 is the colour of the scroller's
  // glyph pixels and must survive them all.
  for (unsigned frame = 0; frame < 200; ++frame) StepRasterBars(*state, *vga);
  EXPECT_EQ(Entry(181), (Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace promoscreen::testing
