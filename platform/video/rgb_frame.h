// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The card's picture as 24-bit RGB for files, enlarged by a whole factor (nearest neighbour) so
// that every VGA pixel stays a sharp square block. The window's own scaling is WindowScaler's.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vga/vga.h"

namespace platform {

// Bytes of one RGB picture enlarged `scale` times: 320 * scale by 200 * scale pixels.
constexpr std::size_t ExpandedFrameSize(unsigned scale) {
  return FRAME_BUFFER_SIZE * 3 * std::size_t{scale} * scale;
}

// The picture through the DAC, each pixel a scale x scale block, row after row; `rgb` holds
// ExpandedFrameSize(scale) bytes.
void ExpandFrame(const VgaCard& card, unsigned scale, std::span<std::uint8_t> rgb);

}  // namespace platform
