// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture the card shows: each frame-buffer byte through the DAC, 6-bit components widened
// to 8 bits as (v << 2) | (v >> 4).

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/vga/vga.h"

namespace platform {

// Where red, green and blue sit in a 32-bit pixel (bit shifts of whole bytes), and the bits set
// in every pixel (an alpha byte kept opaque). The default is 0x00RRGGBB.
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t alwaysSet = 0;
};

// The layout of 32-bit pixels whose red, green and blue masks are each one whole byte, with
// `alwaysSet` kept in every pixel; nothing for any other masks.
std::optional<PixelLayout> WholeByteLayout(std::uint32_t redMask, std::uint32_t greenMask,
                                           std::uint32_t blueMask, std::uint32_t alwaysSet);

// 32-bit pixels whose red, green and blue masks are each one run of 1 to 16 bits (10 bits a
// channel on a deep-colour display, for one): pixels of the default layout converted into them,
// each 8-bit component widened by repeating its bits, or cut to its top bits.
class MaskedPixels {
 public:
  static std::optional<MaskedPixels> FromMasks(std::uint32_t redMask, std::uint32_t greenMask,
                                               std::uint32_t blueMask, std::uint32_t alwaysSet);
  std::uint32_t Convert(std::uint32_t pixel) const {
    return red_[pixel >> 16 & 0xFF] | green_[pixel >> 8 & 0xFF] | blue_[pixel & 0xFF] | alwaysSet_;
  }
  // Convert on each pixel of `from` into `to`, as many as the shorter holds.
  void ConvertRow(std::span<const std::uint32_t> from, std::span<std::uint32_t> to) const;

 private:
  MaskedPixels() = default;
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
  std::uint32_t alwaysSet_ = 0;
};

// The 32-bit pixel that each of the 256 DAC entries shows as.
std::array<std::uint32_t, 256> DacColours(const VgaCard& card, PixelLayout layout = {});

// The 256 DAC entries as three bytes red, green, blue each: a PNG palette, or the colours of
// 24-bit pixels.
std::array<std::uint8_t, 256 * 3> DacColoursRgb(const VgaCard& card);

}  // namespace platform
