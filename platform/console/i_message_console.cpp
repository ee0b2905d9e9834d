// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen's console message on Linux: standard error, coloured when that is a terminal.
#include "platform/console/i_message_console.h"

#include "platform/console/ansi_colour.h"
#include "platform/cp437/shown_text.h"
#include "platform/stdio/i_stdio.h"

namespace platform {

std::string AnsiForeground(std::uint8_t attribute) {
  // The mask drops the background and blink bits: 0x4C leaves 12, whose bit 3 picks base 90 and
  // whose low bits 4 map to 1, giving 91.
  return "\x1b[" + std::to_string(AnsiForegroundCode(attribute & 0x0F)) + "m";
}

// Sends nothing; the colour is kept until a later Write to a terminal uses it.
void LinuxMessageConsole::SetTextColour(std::uint8_t attribute) { attribute_ = attribute; }

void LinuxMessageConsole::Write(std::string_view text) {
  if (StandardErrorIsTerminal()) {
    // Each write ends with its own reset, so the colour doesn't carry over into LineEnd or
    // WriteErrorLine, which set none.
    WriteStandardError(AnsiForeground(attribute_) + EscapedText(text) + "\x1b[0m");
  } else {
    WriteStandardError(EscapedText(text));
  }
}

void LinuxMessageConsole::LineEnd() { WriteStandardError("\n"); }

void LinuxMessageConsole::WriteErrorLine(std::string_view line) {
  WriteStandardError(EscapedText(line) + "\n");
}

}  // namespace platform
