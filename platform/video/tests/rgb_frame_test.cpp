// SPDX-License-Identifier: GPL-2.0-or-later
// The picture for files: through the DAC as the screen shows it, each pixel a sharp block.
#include "platform/video/rgb_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vga/vga_pixels.h"

namespace platform {
namespace {

// Compares ExpandFrame with a plain lookup of one DAC entry per pixel, at scale 1 directly and at
// 2 and 3 block by block. Both sides take their colours from DacColoursRgb, so an error there
// would pass unseen; the last test therefore holds it to fixed numbers. The shared picture steps
// by 7 modulo 256 along a row and by 193 from row to row, so a shifted pixel or row changes
// colour.
std::unique_ptr<VgaCard> SmallPicture() {
  auto card = std::make_unique<VgaCard>();
  for (unsigned i = 0; i < card->dac.size(); ++i) card->dac[i] = static_cast<std::uint8_t>(i % 64);
  for (std::size_t i = 0; i < FRAME_BUFFER_SIZE; ++i)
    card->frameBuffer[i] = static_cast<std::uint8_t>(i * 7 + i / SCREEN_WIDTH);
  return card;
}

// Each pixel as its DAC entry shows: the widened colours of its frame-buffer byte.
std::vector<std::uint8_t> ThroughTheDac(const VgaCard& card) {
  const auto colours = DacColoursRgb(card);
  std::vector<std::uint8_t> rgb;
  for (const std::uint8_t entry : card.frameBuffer)
    rgb.insert(rgb.end(), &colours[entry * 3u], &colours[entry * 3u] + 3);
  return rgb;
}

TEST(ExpandFrame, AtScaleOneIsThePictureThroughTheDac) {
  const auto card = SmallPicture();
  std::vector<std::uint8_t> expanded(ExpandedFrameSize(1));
  ExpandFrame(*card, 1, expanded);
  EXPECT_EQ(expanded, ThroughTheDac(*card));
}

TEST(ExpandFrame, MakesEachPixelAScaleByScaleBlock) {
  const auto card = SmallPicture();
  const std::vector<std::uint8_t> plain = ThroughTheDac(*card);
  for (unsigned scale : {2u, 3u}) {
    std::vector<std::uint8_t> expanded(ExpandedFrameSize(scale));
    ExpandFrame(*card, scale, expanded);
    // Dividing by the scale leads back to the source pixel: at scale 3, x 4 and y 5 both give 1,
    // so byte 14412 must equal byte 963 of the plain picture.
    const std::size_t width = SCREEN_WIDTH * scale;
    for (std::size_t y = 0; y < SCREEN_HEIGHT * scale; ++y)
      for (std::size_t x = 0; x < width; ++x)
        for (std::size_t c = 0; c < 3; ++c)
          ASSERT_EQ(expanded[(y * width + x) * 3 + c],
                    plain[((y / scale) * SCREEN_WIDTH + x / scale) * 3 + c])
              << scale << ": " << x << "," << y;
  }
}

TEST(DacColoursRgb, WidenEveryComponentAsTheScreenDoes) {
  VgaCard card;
  // 32 tells the widening from a bare shift by two, which would give 128 rather than 130.
  card.dac[0] = 63, card.dac[1] = 0, card.dac[2] = 32;
  const auto colours = DacColoursRgb(card);
  EXPECT_EQ(colours[0], 255);
  EXPECT_EQ(colours[1], 0);
  EXPECT_EQ(colours[2], 130);
}

}  // namespace
}  // namespace platform
