// SPDX-License-Identifier: GPL-2.0-or-later
// InitPalette and DrawBackground: the fixed palette layout and the rows that show it.
#include "promoscreen/palette.h"

#include "promoscreen/raster_bars.h"
#include "promoscreen/tests/intro_fixture.h"

namespace promoscreen::testing {
namespace {

using Palette = IntroFixture;

TEST_F(Palette, InitPaletteSetsTheLayoutAndLeavesTheRestAlone) {
  ASSERT_TRUE(platform::SetVideoMode(*vga, 0x13));
  const Rgb unusedBefore[] = {Entry(0), Entry(189), Entry(190), Entry(206), Entry(242)};
  InitPalette(*vga);
  for (unsigned e = 1; e <= 188; ++e) EXPECT_EQ(Entry(e), (Rgb{0, 0, 0})) << e;
  for (unsigned c = 0; c < 15; ++c) EXPECT_EQ(Entry(191 + c), Triple(bandColours, c + 1)) << c;
  EXPECT_EQ(Entry(194), (Rgb{63, 63, 63}));
  EXPECT_EQ(Entry(195), (Rgb{63, 63, 63}));
  const Rgb unusedAfter[] = {Entry(0), Entry(189), Entry(190), Entry(206), Entry(242)};
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(unusedAfter[i], unusedBefore[i]) << i;
}

// The title gradient in two runs: 210..224 = (63, 2c, 3), 225..241 = (63, 28 + 2c, 3).
TEST_F(Palette, TitleGradientRepeatsTheColourOfEntry224) {
  InitPalette(*vga);
  struct Case {
    unsigned entry;
    Rgb colour;
  };
  const Case cases[] = {{210, {63, 0, 3}},  {211, {63, 2, 3}},  {223, {63, 26, 3}},
                        {224, {63, 28, 3}}, {225, {63, 28, 3}}, {226, {63, 30, 3}},
                        {240, {63, 58, 3}}, {241, {63, 60, 3}}};
  for (const Case& c : cases) EXPECT_EQ(Entry(c.entry), c.colour) << c.entry;
}

TEST_F(Palette, BackgroundRowsShowTheirOwnEntryThenTheBandThenBlack) {
  ASSERT_TRUE(platform::SetVideoMode(*vga, 0x13));
  DrawBackground(*vga);
  auto expectedIndex = [](unsigned y) -> unsigned {
    if (y <= 156) return y + 1;
    if (y <= 186) return 191 + (y - 157) / 2;
    return 0;
  };
  for (unsigned y = 0; y < 200; ++y)
    for (unsigned x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), expectedIndex(y)) << x << "," << y;
  EXPECT_EQ(vga->card.frameBuffer[50240], 191);  // first band row
}

}  // namespace
}  // namespace promoscreen::testing
