// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Cells as ANSI text: a picture cell is an upper or lower half block (or a blank) in its two
// colours, a text cell its character; colours by SGR 30-37/90-97 and 40-47/100-107 (console),
// 38;5/48;5 (xterm's 256) or 38;2/48;2 (24-bit). After the first whole screen only the cells
// that differ from the last frame encoded are sent, with the cursor moved to them.
//
// The screen must have autowrap off (CSI ? 7 l): a cell in the last column leaves the cursor
// where it is.

#include <array>
#include <string>
#include <string_view>

#include "promoscreen/door/cell_picture.h"
#include "promoscreen/door/frame_encoder.h"

namespace promoscreen {

enum class Charset {
  Cp437,  // code page 437 bytes, the board terminals' own
  Utf8,
};

class CellEncoder final : public FrameEncoder {
 public:
  CellEncoder(CellColours colours, Charset charset, std::string_view message);

  void Encode(const platform::VgaCard& card, unsigned number, EncodedFrame& out) override;
  void Forget() override { sent_ = false; }

 private:
  void MoveTo(unsigned row, unsigned column, std::string& out);
  void Colours(std::uint32_t foreground, std::uint32_t background, std::string& out);
  void Put(const Cell& cell, std::string& out);

  CellColours colours_;
  CellPicture picture_;
  std::array<std::string, 256> glyphs_;  // each glyph byte as the charset shows it
  std::string upperHalf_, lowerHalf_;
  CellScreen screen_{};
  CellScreen last_{};
  bool sent_ = false;
  // The terminal's state as the bytes so far leave it.
  bool coloursKnown_ = false;
  std::uint32_t foreground_ = 0, background_ = 0;
  bool cursorKnown_ = false;
  unsigned row_ = 0, column_ = 0;
};

// What the terminal shows for one of the intro's glyph bytes: the same character, never a
// control; a character the charset lacks as "?".
std::string CellGlyph(std::uint8_t glyph, Charset charset);

}  // namespace promoscreen
