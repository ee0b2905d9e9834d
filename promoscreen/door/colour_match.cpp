// SPDX-License-Identifier: GPL-2.0-or-later
// Nearest colours by the squared distance in RGB.
#include "promoscreen/door/colour_match.h"

#include "platform/vga/vga.h"

namespace promoscreen {
namespace {

// Finds the closest entry of a fixed terminal palette by trying each in turn with Distance, and
// converts palettes to 8-bit RGB. The searches keep no state, so equal input gives equal output
// and callers may cache it.
constexpr unsigned CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

// The channels are made signed first, as unsigned differences could wrap. The largest result,
// black to white, is 3 * 255 * 255 = 195075.
unsigned Distance(Rgb a, Rgb b) {
  const int red = static_cast<int>(Red(a)) - static_cast<int>(Red(b));
  const int green = static_cast<int>(Green(a)) - static_cast<int>(Green(b));
  const int blue = static_cast<int>(Blue(a)) - static_cast<int>(Blue(b));
  return static_cast<unsigned>(red * red + green * green + blue * blue);
}

}  // namespace

const std::array<Rgb, 16> CONSOLE_COLOURS = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::uint8_t NearestConsoleColour(Rgb colour) {
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < 16; ++i)
    if (Distance(colour, CONSOLE_COLOURS[i]) < Distance(colour, CONSOLE_COLOURS[best])) best = i;
  return best;
}

Rgb XtermColour(std::uint8_t index) {
  if (index >= 232) {
    // The greys run from 8 at 232 to 238 at 255.
    const unsigned grey = 8 + 10 * (index - 232u);
    return MakeRgb(grey, grey, grey);
  }
  // The index must be at least 16, or the subtraction wraps and reads past CUBE_LEVELS. For 196,
  // cube is 180, giving levels 5, 0, 0: pure red.
  const unsigned cube = index - 16u;
  return MakeRgb(CUBE_LEVELS[cube / 36], CUBE_LEVELS[cube / 6 % 6], CUBE_LEVELS[cube % 6]);
}

std::uint8_t NearestXtermColour(Rgb colour) {
  std::uint8_t best = 16;
  for (unsigned i = 17; i < 256; ++i) {
    const auto index = static_cast<std::uint8_t>(i);
    // The strict comparison lets the lower number keep a tie.
    if (Distance(colour, XtermColour(index)) < Distance(colour, XtermColour(best))) best = index;
  }
  return best;
}

std::array<Rgb, 256> PaletteOf(const std::array<std::uint8_t, 256 * 3>& dac) {
  std::array<Rgb, 256> palette{};
  for (unsigned i = 0; i < 256; ++i)
    palette[i] = MakeRgb(platform::DacTo8Bit(dac[3 * i]), platform::DacTo8Bit(dac[3 * i + 1]),
                         platform::DacTo8Bit(dac[3 * i + 2]));
  return palette;
}

}  // namespace promoscreen
