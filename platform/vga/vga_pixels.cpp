// SPDX-License-Identifier: GPL-2.0-or-later
// The picture through the DAC: one colour lookup per frame-buffer byte.
#include "platform/vga/vga_pixels.h"

#include <algorithm>
#include <bit>

namespace platform {

namespace {

// Turns DAC entries into pixel values for 32-bit surfaces or byte triples. A layout made from
// whole-byte masks tells DacColours where to pack each component. For other masks, FromMasks
// builds one table per channel, and ConvertRow then translates pixels already packed in the
// default layout. Both mask functions return nothing when the masks do not suit them, so the
// result must be tested before use.
std::optional<int> WholeByteShift(std::uint32_t mask) {
  for (int shift = 0; shift <= 24; shift += 8)
    if (mask == 0xFFu << shift) return shift;
  return std::nullopt;
}

// Where a mask of one run of 1 to 16 bits starts, and how wide it is.
struct BitRun {
  int shift = 0;
  int width = 0;
};

std::optional<BitRun> OneRun(std::uint32_t mask) {
  // Zero has no lowest set bit: countr_zero would give 32, too far to shift a 32-bit value.
  if (mask == 0) return std::nullopt;
  const int shift = std::countr_zero(mask);
  const int width = std::countr_one(mask >> shift);
  // The width test comes first because a full mask has width 32, which must not reach the shift.
  // Mask 0xF0F gives width 4 with 0xF0 left over, so it is refused as two runs.
  if (width > 16 || (mask >> shift) >> width != 0) return std::nullopt;
  return BitRun{shift, width};
}

// Each 8-bit value put in `run`: its bits repeated from the top down to fill a wider run (so
// that 0xFF becomes all ones), or its top bits in a narrower one.
std::array<std::uint32_t, 256> ComponentTable(BitRun run) {
  std::array<std::uint32_t, 256> table;
  for (std::uint32_t value = 0; value < 256; ++value) {
    std::uint32_t bits = 0;
    for (int filled = 0; filled < run.width; filled += 8) {
      const int room = run.width - filled;
      // For width 10, value 0xAB gives 0x2AC, then its top two bits fill the rest: 0x2AE. For
      // width 5 a single pass gives 0x15.
      bits |= room >= 8 ? value << (room - 8) : value >> (8 - room);
    }
    table[value] = bits << run.shift;
  }
  return table;
}

}  // namespace

std::optional<MaskedPixels> MaskedPixels::FromMasks(std::uint32_t redMask, std::uint32_t greenMask,
                                                    std::uint32_t blueMask,
                                                    std::uint32_t alwaysSet) {
  const auto red = OneRun(redMask), green = OneRun(greenMask), blue = OneRun(blueMask);
  if (!red || !green || !blue || (redMask & greenMask) || (redMask & blueMask) ||
      (greenMask & blueMask))
    return std::nullopt;
  MaskedPixels pixels;
  pixels.red_ = ComponentTable(*red);
  pixels.green_ = ComponentTable(*green);
  pixels.blue_ = ComponentTable(*blue);
  // Bits inside a colour mask are removed, or they would force that channel on in every pixel.
  pixels.alwaysSet_ = alwaysSet & ~(redMask | greenMask | blueMask);
  return pixels;
}

void MaskedPixels::ConvertRow(std::span<const std::uint32_t> from,
                              std::span<std::uint32_t> to) const {
  const std::size_t count = std::min(from.size(), to.size());
  for (std::size_t i = 0; i < count; ++i) to[i] = Convert(from[i]);
}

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
    // In the default layout, components 63, 21 and 0 widen to 0xFF, 0x55 and 0, giving 0x00FF5500.
    colours[i] = (std::uint32_t{DacTo8Bit(card.dac[i * 3])} << layout.redShift) |
                 (std::uint32_t{DacTo8Bit(card.dac[i * 3 + 1])} << layout.greenShift) |
                 (std::uint32_t{DacTo8Bit(card.dac[i * 3 + 2])} << layout.blueShift) |
                 layout.alwaysSet;
  }
  return colours;
}

std::array<std::uint8_t, 256 * 3> DacColoursRgb(const VgaCard& card) {
  std::array<std::uint8_t, 256 * 3> colours;
  // The DAC already stores red, green, blue in turn, so widening byte by byte keeps the order.
  std::transform(card.dac.begin(), card.dac.end(), colours.begin(), DacTo8Bit);
  return colours;
}

}  // namespace platform
