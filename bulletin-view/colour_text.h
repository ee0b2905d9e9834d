// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A display file with the board's @X colour codes, as lines of coloured runs of code page 437
// text, the way the board shows it to a caller.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bulletin_view {

// A PC text attribute: the background in the high four bits (8 and above blink), the foreground
// in the low four.
using Attribute = std::uint8_t;

// The colour in force before the first code, and the saved one until @X00 saves another: light
// grey on black.
inline constexpr Attribute START_ATTRIBUTE = 0x07;

// Code page 437 bytes in one colour; never a line end.
struct ColourRun {
  Attribute attribute;
  std::string text;

  bool operator==(const ColourRun&) const = default;
};

// One line of the file: its runs, next ones always in different colours; empty for a blank line.
using ColourLine = std::vector<ColourRun>;

// The lines of a display file. CR LF ends a line (a CR LF at the very end starts no further
// line); @X and two hex digits (either case), b the background and f the foreground, set the
// colour of what follows, except @X00, which saves the colour in force, and @XFF, which goes
// back to the saved one. A code that is not whole stays as text, and every other byte, the
// control bytes included, is a glyph of the line.
std::vector<ColourLine> ParseColourText(std::span<const std::uint8_t> bytes);

}  // namespace bulletin_view
