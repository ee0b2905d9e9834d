// SPDX-License-Identifier: GPL-2.0-or-later
// The console model as text for the devices.
#include "platform/console/screen_text.h"

#include "platform/console/ansi_colour.h"
#include "platform/cp437/cp437.h"

namespace platform {

namespace {

bool isBlank(std::uint8_t character) { return character == ' ' || character == 0; }

int lastNonBlankColumn(const Console& console, int row) {
  const auto& cells = console.cells()[static_cast<std::size_t>(row - 1)];
  for (int column = CONSOLE_COLUMNS; column >= 1; --column) {
    if (!isBlank(cells[static_cast<std::size_t>(column - 1)].character)) {
      return column;
    }
  }
  return 0;
}

int lastNonBlankRow(const Console& console) {
  int lastRow = 0;
  for (int row = 1; row <= CONSOLE_ROWS; ++row) {
    if (lastNonBlankColumn(console, row) > 0) {
      lastRow = row;
    }
  }
  return lastRow;
}

}  // namespace

std::string lastScreenLine(const Console& console) {
  const int lastRow = lastNonBlankRow(console);
  if (lastRow == 0) return {};
  int firstRow = lastRow;
  while (firstRow > 1 && lastNonBlankColumn(console, firstRow - 1) == CONSOLE_COLUMNS) --firstRow;
  std::string line;
  for (int row = firstRow; row <= lastRow; ++row) line += console.rowText(row);
  const auto first = line.find_first_not_of(std::string_view(" \0", 2));
  const auto last = line.find_last_not_of(std::string_view(" \0", 2));
  std::string text;
  for (auto at = first; at <= last; ++at) text += cp437Glyph(static_cast<std::uint8_t>(line[at]));
  return text;
}

std::string plainScreenText(const Console& console) {
  const int lastRow = lastNonBlankRow(console);
  std::string text;
  for (int row = 1; row <= lastRow; ++row) {
    const auto& cells = console.cells()[static_cast<std::size_t>(row - 1)];
    const int width = lastNonBlankColumn(console, row);
    for (int column = 1; column <= width; ++column) {
      text += cp437Glyph(cells[static_cast<std::size_t>(column - 1)].character);
    }
    text += '\n';
  }
  return text;
}

std::string ansiAttribute(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  return "\x1b[0;" + std::string(blink ? "5;" : "") +
         std::to_string(ansiForegroundCode(foreground)) + ";" +
         std::to_string(ansiBackgroundCode(background)) + "m";
}

std::string ansiCursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string ansiRow(const Console& console, int row) {
  std::string text = ansiCursorTo(row, 1);
  int current = -1;
  for (const ConsoleCell& cell : console.cells()[static_cast<std::size_t>(row - 1)]) {
    if (cell.attribute != current) {
      text += ansiAttribute(cell.attribute);
      current = cell.attribute;
    }
    text += cp437Glyph(cell.character);
  }
  return text;
}

}  // namespace platform
