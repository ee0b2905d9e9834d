// SPDX-License-Identifier: GPL-2.0-or-later
// The console model as text for the devices.
#include "platform/console/screen_text.h"

#include "platform/console/ansi_colour.h"
#include "platform/cp437/cp437.h"

namespace platform {

namespace {

// Builds plain text and ANSI drawing from the console's cells, each character passing through
// Cp437Glyph. The plain side first finds the last used row and column and stops there, while the
// ANSI side draws the whole row. Rows and columns count from 1, the cell arrays from 0. Bytes 20h
// and 00h both count as blank because both show as a space.
bool IsBlank(std::uint8_t character) { return character == ' ' || character == 0; }

// Searches from the right; the column found is also the row's printed width, and 0 means a blank
// row.
int LastNonBlankColumn(const Console& console, int row) {
  const auto& cells = console.cells()[static_cast<std::size_t>(row - 1)];
  for (int column = CONSOLE_COLUMNS; column >= 1; --column) {
    if (!IsBlank(cells[static_cast<std::size_t>(column - 1)].character)) {
      return column;
    }
  }
  return 0;
}

int LastNonBlankRow(const Console& console) {
  int lastRow = 0;
  for (int row = 1; row <= CONSOLE_ROWS; ++row) {
    if (LastNonBlankColumn(console, row) > 0) {
      lastRow = row;
    }
  }
  return lastRow;
}

}  // namespace

std::string LastScreenLine(const Console& console) {
  const std::string line = console.LastLineWritten();
  // The explicit length 2 keeps the NUL in the set; without it only spaces would be trimmed.
  const auto first = line.find_first_not_of(std::string_view(" \0", 2));
  if (first == std::string::npos) return {};
  const auto last = line.find_last_not_of(std::string_view(" \0", 2));
  std::string text;
  for (auto at = first; at <= last; ++at) text += Cp437Glyph(static_cast<std::uint8_t>(line[at]));
  return text;
}

std::string PlainScreenText(const Console& console) {
  const int lastRow = LastNonBlankRow(console);
  std::string text;
  for (int row = 1; row <= lastRow; ++row) {
    const auto& cells = console.cells()[static_cast<std::size_t>(row - 1)];
    const int width = LastNonBlankColumn(console, row);
    for (int column = 1; column <= width; ++column) {
      text += Cp437Glyph(cells[static_cast<std::size_t>(column - 1)].character);
    }
    text += '\n';
  }
  return text;
}

std::string AnsiAttribute(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  // Bits 4 to 6 only, since bit 7 is blink: 8Ch gives foreground 12, background 0 and blinking.
  const int background = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  // The leading 0 resets the terminal, so blink from an earlier cell does not carry over.
  return "\x1b[0;" + std::string(blink ? "5;" : "") +
         std::to_string(AnsiForegroundCode(foreground)) + ";" +
         std::to_string(AnsiBackgroundCode(background)) + "m";
}

std::string AnsiCursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string AnsiRow(const Console& console, int row) {
  std::string text = AnsiCursorTo(row, 1);
  // No attribute equals -1, so the first cell sends its colours whatever was in force before.
  int current = -1;
  for (const ConsoleCell& cell : console.cells()[static_cast<std::size_t>(row - 1)]) {
    if (cell.attribute != current) {
      text += AnsiAttribute(cell.attribute);
      current = cell.attribute;
    }
    text += Cp437Glyph(cell.character);
  }
  return text;
}

}  // namespace platform
