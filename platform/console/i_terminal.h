// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The console on Linux: an ANSI terminal, or the final screen as plain text.

#include <memory>

#include "platform/console/console.h"

namespace platform {

// An ANSI terminal when standard output is one, whose normal attributes SIGINT, SIGTERM, SIGHUP
// and SIGQUIT give back before they end the program; otherwise the final screen as plain UTF-8
// text (on standard error after a failure), except that a failure shows only the screen's last
// line when standard error is no terminal either (the journal, cron's mail). A failure's notice
// follows on standard error.
std::unique_ptr<ConsoleDevice> MakeConsoleDevice();

// For a run whose standard output carries data of its own: no screen is shown anywhere, and a
// failure's notice goes to standard error.
std::unique_ptr<ConsoleDevice> MakeNoticeOnlyConsoleDevice();

// The terminal's normal attributes given back by the signals that end the program at once, as a
// hook of the process's own handlers.
void RestoreTerminalOnStopSignals();

}  // namespace platform
