// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The fixed part of the picture: the palette layout and the still background rows.

#include <array>
#include <cstdint>

#include "platform/vga/vga.h"

namespace promoscreen {

using ColourTable = std::array<std::uint8_t, 45>;  // 15 RGB triples in DAC order

// The band of fixed colours that frames the scroller, palette entries 191..205.
extern const ColourTable bandColours;

void InitPalette(platform::Vga& vga);
void DrawBackground(platform::Vga& vga);

}  // namespace promoscreen
