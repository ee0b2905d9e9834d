// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A frame as 80 x 25 character cells: each cell two points of 4 x 4 pixels (its upper and lower
// half, each the mean of its pixels' colours, matched to the terminal's colours), except where the
// slogan and the scroller stand, which are their own characters in the text's colour on the mean
// of the pixels around them.
//
// The scroller's row moves a cell every 8 frames, as the picture's scroller moves a character:
// in frame n, cell column c shows character c - 79 + floor((n - 9) / 8) of the endless message
// (none when that is below 0), so that a character stands in the last column from the frame on
// which it has fully entered the picture's strip.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/vga/vga.h"

namespace promoscreen {

constexpr unsigned CELL_COLUMNS = 80;
constexpr unsigned CELL_ROWS = 25;
constexpr unsigned SLOGAN_CELL_ROW = 12;    // pixel rows 96-103, about the slogan's 100-107
constexpr unsigned SCROLLER_CELL_ROW = 21;  // pixel rows 168-175, inside the strip's 165-180

enum class CellColours {
  Console,  // the 16 console colours, by PC number
  Xterm,    // xterm's colours 16-255
  Rgb,      // 0xRRGGBB
};

struct Cell {
  std::uint32_t upper = 0;  // a picture cell's upper point; a text cell's character colour
  std::uint32_t lower = 0;  // its lower point; the background behind the character
  std::uint8_t glyph = 0;   // 0: a picture cell; else the intro's glyph byte of the character
  bool text = false;        // a character of the slogan or the scroller (perhaps a blank)
  bool operator==(const Cell&) const = default;
};

using CellScreen = std::array<Cell, CELL_COLUMNS * CELL_ROWS>;

class CellPicture {
 public:
  CellPicture(CellColours colours, std::string_view message);
  // Frame `number`, shown by `card`.
  void Make(const platform::VgaCard& card, unsigned number, CellScreen& screen);

 private:
  std::uint32_t Match(std::uint32_t rgb);
  void MakePoints(const platform::VgaCard& card, CellScreen& screen);
  void MakeText(const platform::VgaCard& card, unsigned row, unsigned column, std::uint8_t glyph,
                std::uint8_t colourIndex, CellScreen& screen);

  CellColours colours_;
  std::string_view message_;
  std::array<std::uint32_t, 256> palette_{};
  std::array<std::uint64_t, 1024> matched_{};  // cached matches: rgb << 8 | colour, + 1 << 40
};

// The message character in cell column `column` of the scroller in frame `number`; 0 for none.
std::uint8_t ScrollerGlyph(std::string_view message, unsigned number, unsigned column);

}  // namespace promoscreen
