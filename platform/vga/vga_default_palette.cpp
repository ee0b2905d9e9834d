// SPDX-License-Identifier: GPL-2.0-or-later
// The standard 256-colour palette of mode 13h (6-bit components): the 16 text colours, 16 greys,
// then three brightness groups of a 24-step hue circle at three saturations, then 8 black.
#include "platform/vga/vga_default_palette.h"

#include <cstddef>

namespace platform {
namespace {

constexpr std::uint8_t TEXT_COLOURS[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr std::uint8_t GREYS[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Five component levels, lowest to highest, for each brightness and saturation.
constexpr std::uint8_t HUE_LEVELS[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// Level numbers of red, green and blue around the hue circle: blue, magenta, red, yellow, green,
// cyan and back towards blue.
constexpr std::uint8_t HUE_CIRCLE[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

}  // namespace

std::array<std::uint8_t, 256 * 3> Mode13DefaultPalette() {
  std::array<std::uint8_t, 256 * 3> dac{};
  std::size_t entry = 0;
  auto put = [&](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    dac[entry * 3] = red;
    dac[entry * 3 + 1] = green;
    dac[entry * 3 + 2] = blue;
    ++entry;
  };
  for (const auto& colour : TEXT_COLOURS) put(colour[0], colour[1], colour[2]);
  for (std::uint8_t grey : GREYS) put(grey, grey, grey);
  for (const auto& levels : HUE_LEVELS)
    for (const auto& hue : HUE_CIRCLE) put(levels[hue[0]], levels[hue[1]], levels[hue[2]]);
  return dac;  // entries 248..255 stay black
}

}  // namespace platform
