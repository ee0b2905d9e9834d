// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen's console message on Linux: standard error, coloured when that is a terminal.
#include "platform/console/i_message_console.h"

#include <unistd.h>

#include "platform/console/ansi_colour.h"
#include "platform/cp437/shown_text.h"
#include "platform/io/i_posix_io.h"

namespace platform {

std::string AnsiForeground(std::uint8_t attribute) {
  return "\x1b[" + std::to_string(AnsiForegroundCode(attribute & 0x0F)) + "m";
}

void LinuxMessageConsole::SetTextColour(std::uint8_t attribute) { attribute_ = attribute; }

void LinuxMessageConsole::Write(std::string_view text) {
  if (::isatty(STDERR_FILENO)) {
    WriteAll(STDERR_FILENO, AnsiForeground(attribute_) + EscapedText(text) + "\x1b[0m");
  } else {
    WriteAll(STDERR_FILENO, EscapedText(text));
  }
}

void LinuxMessageConsole::LineEnd() { WriteAll(STDERR_FILENO, "\n"); }

void LinuxMessageConsole::WriteErrorLine(std::string_view line) {
  WriteAll(STDERR_FILENO, EscapedText(line) + "\n");
}

}  // namespace platform
