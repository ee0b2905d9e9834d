// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading the thirteen configuration values from the configuration file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kalendix/kalendix_state.h"
#include "platform/dos/dos.h"

namespace kalendix {

constexpr int CONFIGURATION_VALUE_COUNT = 13;
constexpr std::size_t CONFIGURATION_BLOCK_SIZE = 128;
// The most bytes of the file that one value, with the blanks and separators around it, may
// take: far more than any screen or bulletin line needs, and little memory and time.
constexpr std::size_t MOST_VALUE_BYTES = 64 * 1024;

// The open configuration file, read a small block at a time through the DOS read call,
// so a file of any size costs no more than the values it holds. Notes in `lineEnds` which
// line-end bytes the blocks held.
class ConfigurationReader {
 public:
  ConfigurationReader(platform::Dos& dos, platform::FileHandle handle, LineEndsSeen& lineEnds);
  static constexpr int END_OF_FILE = -1;
  int peek();  // the next byte (0-255) without consuming it, or END_OF_FILE
  // Consumes the byte that peek() showed; throws RunTimeError 62 when the value being read
  // has taken more than MOST_VALUE_BYTES.
  void skip();
  void startValue() { valueBytes_ = 0; }

 private:
  platform::Dos& dos_;
  platform::FileHandle handle_;
  LineEndsSeen& lineEnds_;
  std::array<std::uint8_t, CONFIGURATION_BLOCK_SIZE> block_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  std::size_t valueBytes_ = 0;
};

// One value from the current position; moves past it and past the separator that ended it.
// Throws RunTimeError 62 when no value is left, or when the value is too long.
std::string readValue(ConfigurationReader& reader);

// Opens configFileName, reads the thirteen values into the state in file order, closes it.
// A run-time error on the way names configFileName.
void readConfiguration(KalendixState& state, platform::Dos& dos);

// The thirteen values in the order in which the file holds them.
constexpr std::array<std::string KalendixState::*, CONFIGURATION_VALUE_COUNT> CONFIGURATION_VALUES =
    {&KalendixState::headerTitle,  &KalendixState::reservedLine, &KalendixState::bulletinDir,
     &KalendixState::bulletinFile, &KalendixState::language,     &KalendixState::eventDate,
     &KalendixState::eventName,    &KalendixState::openingLine,  &KalendixState::footerLine,
     &KalendixState::closingText,  &KalendixState::ruleColor,    &KalendixState::headerColor,
     &KalendixState::bodyColor};

}  // namespace kalendix
