// Palette to RGB and whole-factor nearest enlargement: one enlarged row is built per VGA row
// and copied down for the rest of its block.
#include "platform/display/frame_scaling.h"

#include <algorithm>
#include <cassert>

namespace platform {

std::array<std::uint8_t, 256 * 3> DacColours8Bit(const VgaCard& card) {
  std::array<std::uint8_t, 256 * 3> colours{};
  std::transform(card.dac.begin(), card.dac.end(), colours.begin(), DacTo8Bit);
  return colours;
}

void ExpandFrame(const VgaCard& card, unsigned scale, std::span<std::uint8_t> rgb) {
  assert(rgb.size() == ExpandedFrameSize(scale));
  const auto colours = DacColours8Bit(card);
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
