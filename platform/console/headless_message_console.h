// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A MessageConsole without a screen: it keeps what it is given as one line of text, for the
// renderer (which shows none of it) and for the tests (which read it back).

#include <string>
#include <string_view>

#include "platform/console/message_console.h"

namespace platform {

class HeadlessMessageConsole final : public MessageConsole {
 public:
  void SetTextColour(std::uint8_t attribute) override {
    log_ += "[colour " + std::to_string(attribute) + "]";
  }
  void Write(std::string_view text) override { log_ += text; }
  void LineEnd() override { log_ += "[line end]"; }
  void WriteErrorLine(std::string_view line) override {
    log_ += "[error line]";
    log_ += line;
  }

  // Everything so far, e.g. "[colour 14][line end]No VGACard detected ...[line end]".
  const std::string& Log() const { return log_; }

 private:
  std::string log_;
};

}  // namespace platform
