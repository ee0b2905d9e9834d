// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen's console message on Linux: standard error, in its text colour on a terminal.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/message_console.h"

namespace platform {

class LinuxMessageConsole final : public MessageConsole {
 public:
  void SetTextColour(std::uint8_t attribute) override;
  void Write(std::string_view text) override;
  void LineEnd() override;
  void WriteErrorLine(std::string_view line) override;

 private:
  std::uint8_t attribute_ = 7;
};

// The terminal escape that selects the foreground colour of a text attribute, e.g. "\x1b[93m"
// for 14 (yellow).
std::string AnsiForeground(std::uint8_t attribute);

}  // namespace platform
