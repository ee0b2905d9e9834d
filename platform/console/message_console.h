// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text console as promoscreen uses it: one message in one colour.

#include <cstdint>
#include <string_view>

namespace platform {

class MessageConsole {
 public:
  virtual ~MessageConsole() = default;
  virtual void SetTextColour(std::uint8_t attribute) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;
  // One line for the user's log (standard error), plain, its line end added.
  virtual void WriteErrorLine(std::string_view line) = 0;
};

}  // namespace platform
