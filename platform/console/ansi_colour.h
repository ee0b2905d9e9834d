// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// PC text colours as ANSI terminal colours.

namespace platform {

// The ANSI colour (0-7) of a PC colour's low three bits: PC attributes order them blue, green,
// red; ANSI red, green, blue.
constexpr int AnsiColourOf(int pcColour) {
  constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ANSI_OF_PC[pcColour & 7];
}

// The select-graphic-rendition code of a PC foreground colour 0-15: 30-37, bright 90-97.
constexpr int AnsiForegroundCode(int pcColour) {
  return ((pcColour & 8) != 0 ? 90 : 30) + AnsiColourOf(pcColour);
}

// The code of a PC background colour 0-7: 40-47.
constexpr int AnsiBackgroundCode(int pcColour) { return 40 + AnsiColourOf(pcColour); }

}  // namespace platform
