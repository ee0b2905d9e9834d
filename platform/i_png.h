#pragma once
// Encodes the VGA picture as an 8-bit palette PNG in memory (libpng).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/result.h"
#include "platform/vga.h"

namespace platform {

// A 320x200 PNG of colour type 3: one palette index per pixel, the 256 entries of `palette`
// (8-bit red, green, blue) as PLTE. Low compression levels favour speed.
Result<std::vector<std::uint8_t>> EncodePalettePng(
    std::span<const std::uint8_t, FRAME_BUFFER_SIZE> pixels,
    std::span<const std::uint8_t, 256 * 3> palette, int compressionLevel);

}  // namespace platform
