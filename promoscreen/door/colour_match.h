// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colours a terminal can be told, and the nearest of them to a colour of the frame: the
// nearest by the plain distance of 8-bit red, green and blue (squared differences summed), the
// lower number winning a tie.

#include <array>
#include <cstdint>

namespace promoscreen {

// 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(unsigned red, unsigned green, unsigned blue) {
  return (red << 16) | (green << 8) | blue;
}
constexpr unsigned Red(Rgb colour) { return (colour >> 16) & 0xFF; }
constexpr unsigned Green(Rgb colour) { return (colour >> 8) & 0xFF; }
constexpr unsigned Blue(Rgb colour) { return colour & 0xFF; }

// The 16 colours of the PC text console, by PC number (1 blue, 4 red, 6 brown, 14 yellow).
extern const std::array<Rgb, 16> CONSOLE_COLOURS;

// The PC number of the nearest console colour.
std::uint8_t NearestConsoleColour(Rgb colour);
// The nearest of xterm's 256 colours, taken from 16-255 (the 6x6x6 cube and the 24 greys),
// whose look every terminal shares, unlike that of 0-15.
std::uint8_t NearestXtermColour(Rgb colour);
// What xterm shows for one of 16-255.
Rgb XtermColour(std::uint8_t index);

// The frame's palette as 8-bit colours.
std::array<Rgb, 256> PaletteOf(const std::array<std::uint8_t, 256 * 3>& dac);

}  // namespace promoscreen
