// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS font stand-in holds the PC BIOS shapes.
#include <gtest/gtest.h>

#include "platform/vga/bios_font.h"

namespace platform {
namespace {

// Compares five glyphs of BIOS_FONT_8X8, row by row, with the expected bytes, so a table that is
// shifted or has its rows in another order is caught.
TEST(BiosFont, HoldsThePcBiosShapes) {
  struct Case {
    unsigned ch;
    std::array<std::uint8_t, 8> rows;
  };
  const Case cases[] = {{0, {0, 0, 0, 0, 0, 0, 0, 0}},
                        {1, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
                        {'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
                        {'H', {0xCC, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0xCC, 0x00}},
                        {' ', {0, 0, 0, 0, 0, 0, 0, 0}}};
  // Glyph `ch` starts at byte ch * 8, so 'A' (65) takes bytes 520 to 527.
  for (const Case& c : cases)
    for (unsigned r = 0; r < 8; ++r)
      EXPECT_EQ(BIOS_FONT_8X8[c.ch * 8 + r], c.rows[r]) << "glyph " << c.ch << " row " << r;
}

}  // namespace
}  // namespace platform
