// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed part of the picture: palette entries and the rows that show them.
#include "promoscreen/palette.h"

namespace promoscreen {

const ColourTable bandColours = {63, 0,  0,  53, 0,  0,  63, 63, 63, 63, 63, 63, 63, 63, 63,
                                 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,
                                 63, 63, 63, 63, 63, 63, 63, 63, 63, 53, 0,  0,  63, 0,  0};

void InitPalette(platform::Vga& vga) {
  for (unsigned entry = 1; entry <= 188; ++entry)
    platform::SetDacColour(vga, static_cast<std::uint8_t>(entry), 0, 0, 0);
  platform::SetDacRun(vga, 191, 1, 45, bandColours);
  // The title gradient, written in two runs; entries 224 and 225 get the same colour.
  for (unsigned c = 0; c <= 14; ++c)
    platform::SetDacColour(vga, static_cast<std::uint8_t>(210 + c), 63,
                           static_cast<std::uint8_t>(2 * c), 3);
  for (unsigned c = 0; c <= 16; ++c)
    platform::SetDacColour(vga, static_cast<std::uint8_t>(225 + c), 63,
                           static_cast<std::uint8_t>(28 + 2 * c), 3);
}

void DrawBackground(platform::Vga& vga) {
  const unsigned width = platform::SCREEN_WIDTH;
  for (unsigned y = 0; y <= 179; ++y)
    platform::FillVideoMemory(vga.card, width * y, static_cast<std::uint8_t>(y + 1), width);
  for (unsigned c = 0; c <= 14; ++c) {
    const auto index = static_cast<std::uint8_t>(191 + c);
    platform::FillVideoMemory(vga.card, width * (157 + 2 * c), index, width);
    platform::FillVideoMemory(vga.card, width * (158 + 2 * c), index, width);
  }
}

}  // namespace promoscreen
