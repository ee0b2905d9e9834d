// SPDX-License-Identifier: GPL-2.0-or-later
// The picture through the DAC.
#include "platform/vga/vga_pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Entries 200 to 202 are loaded by writing the card's DAC bytes directly, three per entry, and
// both colour tables must widen them alike through (v << 2) | (v >> 4). For example 16 gives 64 |
// 1 = 0x41 and 62 gives 248 | 3 = 0xFB, so 63 reaches full 0xFF and 0 stays 0.
TEST(Pixels, EachDacEntryShowsWidenedToEightBits) {
  auto card = std::make_unique<VgaCard>();
  const std::uint8_t dac[][3] = {{0, 1, 2}, {16, 31, 32}, {62, 63, 5}};
  for (unsigned e = 0; e < 3; ++e)
    for (unsigned k = 0; k < 3; ++k) card->dac[(200 + e) * 3 + k] = dac[e][k];
  const auto xrgb = DacColours(*card);
  const auto rgb = DacColoursRgb(*card);
  EXPECT_EQ(xrgb[200], 0x00000408u);
  EXPECT_EQ(xrgb[201], 0x00417D82u);
  EXPECT_EQ(xrgb[202], 0x00FBFF14u);
  EXPECT_EQ(xrgb[0], 0u);  // entry 0 is black here
  const std::uint8_t last[] = {rgb[202 * 3], rgb[202 * 3 + 1], rgb[202 * 3 + 2]};
  EXPECT_EQ(last[0], 0xFB);
  EXPECT_EQ(last[1], 0xFF);
  EXPECT_EQ(last[2], 0x14);
  EXPECT_EQ(rgb[201 * 3], 0x41);
}

// A layout exists only if each mask is exactly one whole byte on a byte boundary; its shifts are
// then the masks' lowest bits. In the third case red shares its bits with the always-set value,
// which is still handed through unchanged.
TEST(Pixels, WholeByteLayoutsOnlyFromMasksOfOneByteEach) {
  struct Case {
    std::uint32_t red, green, blue;
    std::optional<PixelLayout> layout;
  };
  const Case cases[] = {
      {0x00FF0000, 0x0000FF00, 0x000000FF, PixelLayout{16, 8, 0, 0xFF000000}},
      {0x000000FF, 0x0000FF00, 0x00FF0000, PixelLayout{0, 8, 16, 0xFF000000}},
      {0xFF000000, 0x00FF0000, 0x0000FF00, PixelLayout{24, 16, 8, 0xFF000000}},
      {0x0000F800, 0x000007E0, 0x0000001F, std::nullopt},  // 16-bit 5-6-5
      {0x3FF00000, 0x000FFC00, 0x000003FF, std::nullopt},  // 10 bits each
      {0x00FF8000, 0x0000FF00, 0x000000FF, std::nullopt},  // one mask not on a byte
  };
  for (const Case& c : cases) {
    const auto layout = WholeByteLayout(c.red, c.green, c.blue, 0xFF000000);
    // Asserted, not expected: once both sides agree on having a layout, the skip below guards both
    // optionals before they are dereferenced.
    ASSERT_EQ(layout.has_value(), c.layout.has_value()) << std::hex << c.red;
    if (!layout) continue;
    EXPECT_EQ(layout->redShift, c.layout->redShift);
    EXPECT_EQ(layout->greenShift, c.layout->greenShift);
    EXPECT_EQ(layout->blueShift, c.layout->blueShift);
    EXPECT_EQ(layout->alwaysSet, 0xFF000000u);
  }
}

// A component wider than 8 bits gets its top bits repeated below: in 10 bits 0x80 becomes 0x200 |
// 2 = 0x202, 0x41 becomes 0x105 and 0x01 becomes 4, packed as 0x20241404. A narrower one loses its
// low bits: in 5-6-5 the blue 0x08 becomes 1.
TEST(Pixels, MaskedPixelsWidenOrCutEachComponentIntoItsBits) {
  struct Case {
    const char* what;
    std::uint32_t red, green, blue, alwaysSet;
    std::uint32_t from, expected;
  };
  const Case cases[] = {
      {"10 bits, white", 0x3FF00000, 0x000FFC00, 0x000003FF, 0, 0x00FFFFFF, 0x3FFFFFFF},
      {"10 bits, black", 0x3FF00000, 0x000FFC00, 0x000003FF, 0, 0, 0},
      {"10 bits, top bits repeated below", 0x3FF00000, 0x000FFC00, 0x000003FF, 0, 0x00804101,
       0x20241404},
      {"10 bits, blue on top, opaque", 0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000, 0x00FF0000,
       0xC00003FF},
      {"5-6-5, top bits", 0xF800, 0x07E0, 0x001F, 0, 0x00FF8008, 0xFC01},
      {"16 bits, byte twice", 0xFFFF0000, 0x0000FF00, 0x000000FF, 0, 0x00A10000, 0xA1A10000},
  };
  for (const Case& c : cases) {
    const auto pixels = MaskedPixels::FromMasks(c.red, c.green, c.blue, c.alwaysSet);
    ASSERT_TRUE(pixels) << c.what;
    EXPECT_EQ(pixels->Convert(c.from), c.expected)
        << c.what << std::hex << ": got 0x" << pixels->Convert(c.from);
    // The output starts at 1, which no expected pixel equals, so a pixel the row conversion
    // skipped would show.
    std::vector<std::uint32_t> row(3, 0), converted(3, 1);
    row[1] = c.from;
    pixels->ConvertRow(row, converted);
    EXPECT_EQ(converted[1], c.expected) << c.what;
    EXPECT_EQ(converted[0], pixels->Convert(0)) << c.what;
  }
}

// Each row breaks one rule: no blue bits, bit 11 missing from green, bit 20 claimed by red and
// green, and red running from bit 15 to 31. Sixteen bits, the longest run allowed, is converted in
// the test above.
TEST(Pixels, MaskedPixelsOnlyFromSeparateRunsOfUpToSixteenBits) {
  const std::uint32_t refused[][3] = {
      {0x3FF00000, 0x000FFC00, 0},           // a channel without bits
      {0x3FF00000, 0x000FF400, 0x000003FF},  // a gap inside green
      {0x3FF00000, 0x001FFC00, 0x000003FF},  // red and green overlap
      {0xFFFF8000, 0x00007F00, 0x000000FF},  // 17 bits of red
  };
  for (const auto& masks : refused)
    EXPECT_FALSE(MaskedPixels::FromMasks(masks[0], masks[1], masks[2], 0)) << std::hex << masks[1];
}

}  // namespace
}  // namespace platform
