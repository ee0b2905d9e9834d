#pragma once
// kalendix's console on Linux: the devices (an ANSI terminal, or the final screen as plain text),
// standard output, and the process-wide signal settings the terminal needs.

#include <memory>
#include <string_view>

#include "platform/console/console.h"

namespace platform {

// kalendix's process-wide signal settings, made once at the start of main: SIGXFSZ ignored
// (a file-size limit fails the write instead of ending the run), SIGPIPE ignored (a closed
// pipe loses the text), and when standard output is a terminal, SIGINT, SIGTERM, SIGHUP and
// SIGQUIT give it back its normal attributes before they end the program.
void setUpKalendixSignals();

// An ANSI terminal when standard output is one; otherwise the final screen as plain UTF-8 text
// (on standard error after a failure). A failure's notice follows on standard error.
std::unique_ptr<ConsoleDevice> makeConsoleDevice();

// All of `text` on standard output; false when it could not be written.
bool printOnStandardOutput(std::string_view text);

}  // namespace platform
