// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The 80x25 colour text console of the video BIOS, as kalendix uses it.
//
// `Console` is the portable model: a screen of character/attribute cells, a cursor and the
// colour in force. Everything written to it is also passed on to a `ConsoleDevice`, which shows
// it (an ANSI terminal, the plain-text dump for pipes and cron, or nothing in tests).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

constexpr int CONSOLE_COLUMNS = 80;
constexpr int CONSOLE_ROWS = 25;

// One screen cell: a code page 437 character and its attribute
// (bits 0-3 foreground, bits 4-6 background, bit 7 blink).
struct ConsoleCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

using ConsoleCells = std::array<std::array<ConsoleCell, CONSOLE_COLUMNS>, CONSOLE_ROWS>;

class Console;

// Where the console is shown. The device reads the model's cells; it never changes them.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Called after every change of the model, with the rows that changed (1-based, inclusive).
  virtual void Changed(const Console& console, int firstRow, int lastRow) = 0;
  // Called once when the program ends: restore the terminal or print the final screen.
  // `failureNotice` is empty after success, else the one line that names the failure for a log.
  // A failure when the screen could not be written on standard output.
  virtual Status Finish(const Console& console, std::string_view failureNotice) = 0;
};

class Console {
 public:
  explicit Console(ConsoleDevice& device);

  // Rows and columns count from 1 at the top left, as the BIOS screens of kalendix do.
  void SetTextMode();  // 80x25 colour text; a no-op when already in it
  void ClearScreen();  // blanks in the colour in force, cursor to 1,1
  void SetColour(int foreground, int background);
  void SetForeground(int foreground);  // keeps the background; 16-31 blink
  void Locate(int row, int column);
  void Write(std::string_view cp437);             // wraps after column 80, scrolls past row 25
  void LineEnd();                                 // column 1 of the next row; scrolls on row 25
  Status Finish(std::string_view failureNotice);  // hands the final screen to the device

  const ConsoleCells& cells() const { return cells_; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  std::uint8_t attribute() const { return attribute_; }
  // The text of one row (80 bytes, code page 437) and its attribute at a column.
  std::string RowText(int row) const;
  std::uint8_t AttributeAt(int row, int column) const;
  // The last line written that holds more than blanks, whole however it wrapped or scrolled: the
  // text (code page 437) written from a line start (the clearing of the screen, Locate or
  // LineEnd) up to the next one. Empty when none was written since the screen was cleared.
  std::string LastLineWritten() const;

 private:
  void ScrollUp();
  bool NextRow();
  bool PutCharacter(std::uint8_t character);
  void StartLine();

  ConsoleDevice& device_;
  ConsoleCells cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint8_t attribute_ = 0x07;
  std::string line_;          // written since the current line started
  std::string lastFullLine_;  // the last line before it that held more than blanks
};

}  // namespace platform
