// SPDX-License-Identifier: GPL-2.0-or-later
// Palette to RGB and whole-factor nearest enlargement: one enlarged row is built per VGA row
// and copied down for the rest of its block.
#include "platform/video/rgb_frame.h"

#include <algorithm>
#include <cassert>

#include "platform/vga/vga_pixels.h"

namespace platform {

void ExpandFrame(const VgaCard& card, unsigned scale, std::span<std::uint8_t> rgb) {
  assert(rgb.size() == ExpandedFrameSize(scale));
  const auto colours = DacColoursRgb(card);
  const std::size_t rowBytes = std::size_t{SCREEN_WIDTH} * scale * 3;
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    std::uint8_t* rowStart = out;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const std::uint8_t* colour = &colours[card.frameBuffer[y * SCREEN_WIDTH + x] * 3u];
      for (unsigned k = 0; k < scale; ++k, out += 3) {
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
      }
    }
    for (unsigned k = 1; k < scale; ++k, out += rowBytes) std::copy_n(rowStart, rowBytes, out);
  }
}

}  // namespace platform
