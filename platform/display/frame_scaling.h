#pragma once
// The card's picture as 8-bit RGB for files: the DAC widened as the screen shows it, and the
// whole-factor nearest enlargement that keeps every VGA pixel a sharp square block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vga/vga.h"

namespace platform {

// The 256 DAC entries as 8-bit red, green, blue (DacTo8Bit of each component).
std::array<std::uint8_t, 256 * 3> DacColours8Bit(const VgaCard& card);

// Bytes of one RGB picture enlarged `scale` times: 320 * scale by 200 * scale pixels.
constexpr std::size_t ExpandedFrameSize(unsigned scale) {
  return FRAME_BUFFER_SIZE * 3 * std::size_t{scale} * scale;
}

// The picture through the DAC, each pixel a scale x scale block, row after row; `rgb` holds
// ExpandedFrameSize(scale) bytes.
void ExpandFrame(const VgaCard& card, unsigned scale, std::span<std::uint8_t> rgb);

}  // namespace platform
