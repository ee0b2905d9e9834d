// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The DAC contents that the video BIOS loads when it sets mode 13h.

#include <array>
#include <cstdint>

namespace platform {

std::array<std::uint8_t, 256 * 3> Mode13DefaultPalette();

}  // namespace platform
