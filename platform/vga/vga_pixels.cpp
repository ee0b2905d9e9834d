// The card's picture through the DAC, as 32-bit or 24-bit pixels.
#include "platform/vga/vga_pixels.h"

#include <array>

namespace platform {

void FrameToXrgb8888(const VgaCard& card, std::uint32_t* pixels) {
  std::array<std::uint32_t, 256> colours;
  for (unsigned i = 0; i < 256; ++i) {
    colours[i] = (std::uint32_t{DacTo8Bit(card.dac[i * 3])} << 16) |
                 (std::uint32_t{DacTo8Bit(card.dac[i * 3 + 1])} << 8) |
                 DacTo8Bit(card.dac[i * 3 + 2]);
  }
  for (std::size_t i = 0; i < FRAME_BUFFER_SIZE; ++i) pixels[i] = colours[card.frameBuffer[i]];
}

void FrameToRgb888(const VgaCard& card, std::uint8_t* rgb) {
  std::array<std::uint8_t, 256 * 3> colours;
  for (unsigned i = 0; i < colours.size(); ++i) colours[i] = DacTo8Bit(card.dac[i]);
  for (std::size_t i = 0; i < FRAME_BUFFER_SIZE; ++i) {
    const unsigned entry = card.frameBuffer[i] * 3u;
    rgb[i * 3] = colours[entry];
    rgb[i * 3 + 1] = colours[entry + 1];
    rgb[i * 3 + 2] = colours[entry + 2];
  }
}

}  // namespace platform
