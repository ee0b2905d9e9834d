// The picture through the DAC.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vga/vga_pixels.h"

namespace platform {
namespace {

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

}  // namespace
}  // namespace platform
