// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The stand-in for the 8x8 character set of the PC BIOS ROM (F000:FA6E): 256 glyphs of 8 bytes,
// top row first, bit 7 the leftmost pixel. Glyphs 0..127 are the BIOS shapes; 128..255 are the
// Latin-1 shapes of the same console font.

#include <array>
#include <cstdint>

namespace platform {

extern const std::array<std::uint8_t, 2048> BIOS_FONT_8X8;

}  // namespace platform
