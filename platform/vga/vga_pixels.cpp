// The picture through the DAC: one colour lookup per frame-buffer byte.
#include "platform/vga/vga_pixels.h"

#include <algorithm>

namespace platform {

namespace {

std::optional<int> WholeByteShift(std::uint32_t mask) {
  for (int shift = 0; shift <= 24; shift += 8)
    if (mask == 0xFFu << shift) return shift;
  return std::nullopt;
}

}  // namespace

std::optional<PixelLayout> WholeByteLayout(std::uint32_t redMask, std::uint32_t greenMask,
                                           std::uint32_t blueMask, std::uint32_t alwaysSet) {
  const auto red = WholeByteShift(redMask), green = WholeByteShift(greenMask),
             blue = WholeByteShift(blueMask);
  if (!red || !green || !blue) return std::nullopt;
  return PixelLayout{*red, *green, *blue, alwaysSet};
}

std::array<std::uint32_t, 256> DacColours(const VgaCard& card, PixelLayout layout) {
  std::array<std::uint32_t, 256> colours;
  for (unsigned i = 0; i < 256; ++i) {
    colours[i] = (std::uint32_t{DacTo8Bit(card.dac[i * 3])} << layout.redShift) |
                 (std::uint32_t{DacTo8Bit(card.dac[i * 3 + 1])} << layout.greenShift) |
                 (std::uint32_t{DacTo8Bit(card.dac[i * 3 + 2])} << layout.blueShift) |
                 layout.alwaysSet;
  }
  return colours;
}

std::array<std::uint8_t, 256 * 3> DacColoursRgb(const VgaCard& card) {
  std::array<std::uint8_t, 256 * 3> colours;
  std::transform(card.dac.begin(), card.dac.end(), colours.begin(), DacTo8Bit);
  return colours;
}

}  // namespace platform
