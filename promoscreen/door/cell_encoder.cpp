// SPDX-License-Identifier: GPL-2.0-or-later
// ANSI text for the cells that changed, with the fewest colour changes between them.
#include "promoscreen/door/cell_encoder.h"

#include "platform/console/ansi_colour.h"
#include "platform/cp437/cp437.h"
#include "promoscreen/door/colour_match.h"
#include "promoscreen/tools/message_encoding.h"

namespace promoscreen {
namespace {

// Turns a frame into terminal bytes by making its cells and writing just those that differ from
// the last frame encoded. For each such cell Encode has MoveTo place the cursor, then Put choose a
// character and set its colours through Colours. MoveTo and Colours leave out what the terminal
// already has, judged by a model of its cursor and colours. That model holds only while the bytes
// reach the terminal complete and in order; after a loss, Forget must come before the next Encode.
constexpr std::size_t CUT_EVERY = 256;  // bytes between the places a frame may be sent apart

void AppendNumber(std::string& out, unsigned value) { out += std::to_string(value); }

// Appends bare SGR parameters, without the opening ESC [ or the closing m, so that Colours can
// join both colours in one sequence.
void AppendColour(std::string& out, CellColours colours, std::uint32_t colour, bool foreground) {
  switch (colours) {
    case CellColours::Console: {
      const int ansi = platform::AnsiColourOf(static_cast<int>(colour));
      // Bit 3 of a PC colour number is its brightness and selects the base. A bright red
      // foreground, PC number 12, is 90 plus ANSI red 1, so 91.
      const bool bright = (colour & 8) != 0;
      AppendNumber(out, static_cast<unsigned>(
                            (foreground ? (bright ? 90 : 30) : (bright ? 100 : 40)) + ansi));
      return;
    }
    case CellColours::Xterm:
      out += foreground ? "38;5;" : "48;5;";
      AppendNumber(out, colour);
      return;
    case CellColours::Rgb:
      out += foreground ? "38;2;" : "48;2;";
      AppendNumber(out, Red(colour));
      out += ';';
      AppendNumber(out, Green(colour));
      out += ';';
      AppendNumber(out, Blue(colour));
      return;
  }
}

}  // namespace

std::string CellGlyph(std::uint8_t glyph, Charset charset) {
  // The intro's font: the PC's pictures below 80h, the ISO 8859-1 shapes above; 80h-9Fh and NUL
  // show as blanks.
  if (glyph == 0 || (glyph >= 0x80 && glyph < 0xA0)) return " ";
  const std::string utf8 = Utf8FromGlyphBytes(std::string(1, static_cast<char>(glyph)));
  if (charset == Charset::Utf8) return utf8;
  const std::string cp437 = platform::HostTextAsCp437(utf8);
  // An empty conversion is caught below as well: element 0 of an empty string is NUL, which is
  // under 20h. Bytes under 20h have pictures in code page 437, but a terminal may act on them as
  // controls.
  const auto byte = static_cast<unsigned char>(cp437[0]);
  if (cp437.size() != 1 || byte < 0x20 || byte == 0x7F) return "?";
  return cp437;
}

CellEncoder::CellEncoder(CellColours colours, Charset charset, std::string_view message)
    : colours_(colours), picture_(colours, message) {
  // The counter is wider than a byte, since a std::uint8_t could never reach 256 and the loop
  // would not end.
  for (unsigned i = 0; i < 256; ++i) glyphs_[i] = CellGlyph(static_cast<std::uint8_t>(i), charset);
  upperHalf_ = charset == Charset::Utf8 ? "\u2580" : "\xDF";
  lowerHalf_ = charset == Charset::Utf8 ? "\u2584" : "\xDC";
}

// Takes the short relative move when the target lies further right in the same row, else an
// absolute one. From column 5 to 9 it writes ESC [4C; to row 12, column 0 it writes ESC [13H, as
// the terminal counts from 1 and a missing column means 1.
void CellEncoder::MoveTo(unsigned row, unsigned column, std::string& out) {
  if (cursorKnown_ && row == row_ && column == column_) return;
  if (cursorKnown_ && row == row_ && column > column_) {
    out += "\x1B[";
    if (column - column_ > 1) AppendNumber(out, column - column_);
    out += 'C';
  } else {
    out += "\x1B[";
    AppendNumber(out, row + 1);
    if (column > 0) {
      out += ';';
      AppendNumber(out, column + 1);
    }
    out += 'H';
  }
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

void CellEncoder::Colours(std::uint32_t foreground, std::uint32_t background, std::string& out) {
  const bool newForeground = !coloursKnown_ || foreground != foreground_;
  const bool newBackground = !coloursKnown_ || background != background_;
  if (!newForeground && !newBackground) return;
  out += "\x1B[";
  if (newForeground) AppendColour(out, colours_, foreground, true);
  if (newForeground && newBackground) out += ';';
  if (newBackground) AppendColour(out, colours_, background, false);
  out += 'm';
  coloursKnown_ = true;
  foreground_ = foreground;
  background_ = background;
}

void CellEncoder::Put(const Cell& cell, std::string& out) {
  if (cell.text) {
    Colours(cell.upper, cell.lower, out);
    out += glyphs_[cell.glyph];
  } else if (cell.upper == cell.lower) {
    // A blank shows its background, whatever the character colour.
    Colours(coloursKnown_ ? foreground_ : cell.upper, cell.upper, out);
    out += ' ';
  } else if (coloursKnown_ && foreground_ == cell.lower && background_ == cell.upper) {
    // The terminal's two colours are this cell's the other way round, so the lower block needs no
    // colour change. With foreground 4 and background 1 set, a cell of upper 1 and lower 4 lands
    // here.
    out += lowerHalf_;
  } else if (coloursKnown_ && foreground_ == cell.lower) {
    // The foreground already fits the lower half, so only the background is sent.
    Colours(cell.lower, cell.upper, out);
    out += lowerHalf_;
  } else {
    Colours(cell.upper, cell.lower, out);
    out += upperHalf_;
  }
  // After the last column the terminal's cursor stays put while column_ counts on, so the next
  // move must be absolute.
  if (++column_ >= CELL_COLUMNS) cursorKnown_ = false;
}

void CellEncoder::Encode(const platform::VgaCard& card, unsigned number, EncodedFrame& out) {
  picture_.Make(card, number, screen_);
  std::string& bytes = out.bytes;
  std::size_t lastCut = bytes.size();
  if (!sent_) {
    coloursKnown_ = false;
    cursorKnown_ = false;
  }
  for (unsigned row = 0; row < CELL_ROWS; ++row) {
    for (unsigned column = 0; column < CELL_COLUMNS; ++column) {
      const Cell& cell = screen_[row * CELL_COLUMNS + column];
      if (sent_ && cell == last_[row * CELL_COLUMNS + column]) continue;
      MoveTo(row, column, bytes);
      Put(cell, bytes);
      // Cuts fall after whole cells, so a frame sent in pieces is never split inside an escape
      // sequence.
      if (bytes.size() - lastCut >= CUT_EVERY) {
        out.cuts.push_back(bytes.size());
        lastCut = bytes.size();
      }
    }
  }
  last_ = screen_;
  sent_ = true;
}

}  // namespace promoscreen
