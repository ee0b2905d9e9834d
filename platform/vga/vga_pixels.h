#pragma once
// The picture the card shows: each frame-buffer byte through the DAC, 6-bit components widened
// to 8 bits as (v << 2) | (v >> 4).

#include <cstdint>

#include "platform/vga/vga.h"

namespace platform {

// 64000 pixels, 0x00RRGGBB each, row after row.
void FrameToXrgb8888(const VgaCard& card, std::uint32_t* pixels);

// 64000 pixels of three bytes red, green, blue, row after row.
void FrameToRgb888(const VgaCard& card, std::uint8_t* rgb);

}  // namespace platform
