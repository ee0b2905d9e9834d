// SPDX-License-Identifier: GPL-2.0-or-later
// The 80x25 text console model: cells, cursor and colour in force, passed on to a device.
#include "platform/console/console.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint8_t BLINK_BIT = 0x80;
constexpr std::uint8_t BACKGROUND_BITS = 0x70;

// A foreground of 16-31 is the colour 16 lower, blinking.
std::uint8_t ForegroundBits(int foreground) {
  const auto bits = static_cast<std::uint8_t>(foreground & 0x0F);
  return (foreground & 0x10) != 0 ? static_cast<std::uint8_t>(bits | BLINK_BIT) : bits;
}

std::uint8_t BackgroundBits(int background) {
  return static_cast<std::uint8_t>((background & 0x07) << 4);
}

bool HoldsMoreThanBlanks(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos;
}

}  // namespace

Console::Console(ConsoleDevice& device) : device_(device) {}

void Console::SetTextMode() {}

void Console::ClearScreen() {
  for (auto& line : cells_) {
    line.fill(ConsoleCell{' ', attribute_});
  }
  row_ = 1;
  column_ = 1;
  line_.clear();
  lastFullLine_.clear();
  device_.Changed(*this, 1, CONSOLE_ROWS);
}

void Console::SetColour(int foreground, int background) {
  attribute_ = static_cast<std::uint8_t>(ForegroundBits(foreground) | BackgroundBits(background));
}

void Console::SetForeground(int foreground) {
  attribute_ =
      static_cast<std::uint8_t>(ForegroundBits(foreground) | (attribute_ & BACKGROUND_BITS));
}

void Console::Locate(int row, int column) {
  row_ = std::clamp(row, 1, CONSOLE_ROWS);
  column_ = std::clamp(column, 1, CONSOLE_COLUMNS);
  StartLine();
  device_.Changed(*this, row_, row_);
}

void Console::Write(std::string_view cp437) {
  if (cp437.empty()) {
    return;
  }
  const int firstRow = row_;
  line_ += cp437;
  bool scrolled = false;
  for (const char c : cp437) {
    scrolled = PutCharacter(static_cast<std::uint8_t>(c)) || scrolled;
  }
  if (scrolled) {
    device_.Changed(*this, 1, CONSOLE_ROWS);
  } else {
    device_.Changed(*this, firstRow, row_);
  }
}

void Console::LineEnd() {
  StartLine();
  if (NextRow()) {
    device_.Changed(*this, 1, CONSOLE_ROWS);
  } else {
    device_.Changed(*this, row_, row_);
  }
}

Status Console::Finish(std::string_view failureNotice) {
  return device_.Finish(*this, failureNotice);
}

std::string Console::RowText(int row) const {
  std::string text;
  text.reserve(CONSOLE_COLUMNS);
  for (const ConsoleCell& cell : cells_.at(static_cast<std::size_t>(row - 1))) {
    text.push_back(static_cast<char>(cell.character));
  }
  return text;
}

std::uint8_t Console::AttributeAt(int row, int column) const {
  return cells_.at(static_cast<std::size_t>(row - 1))
      .at(static_cast<std::size_t>(column - 1))
      .attribute;
}

std::string Console::LastLineWritten() const {
  return HoldsMoreThanBlanks(line_) ? line_ : lastFullLine_;
}

void Console::StartLine() {
  if (HoldsMoreThanBlanks(line_)) lastFullLine_ = std::move(line_);
  line_.clear();
}

// The rows move up by one; the new bottom row is blank in the colour in force.
void Console::ScrollUp() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(ConsoleCell{' ', attribute_});
}

// Column 1 of the next row, scrolling on row 25; true when the screen scrolled.
bool Console::NextRow() {
  column_ = 1;
  if (row_ < CONSOLE_ROWS) {
    ++row_;
    return false;
  }
  ScrollUp();
  return true;
}

// The cursor moves on as soon as column 80 is written; true when that scrolled the screen.
bool Console::PutCharacter(std::uint8_t character) {
  cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
      ConsoleCell{character, attribute_};
  if (column_ < CONSOLE_COLUMNS) {
    ++column_;
    return false;
  }
  return NextRow();
}

}  // namespace platform
