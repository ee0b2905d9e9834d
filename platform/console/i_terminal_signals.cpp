// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's normal attributes given back when a signal ends kalendix at once.
#include <unistd.h>

#include "platform/console/i_terminal.h"
#include "platform/process/i_stop_signals.h"
#include "platform/result.h"

namespace platform {

namespace {

// An interrupted run (Ctrl-C during the beep's wait, say) still gives the terminal back its
// normal attributes; then the signal ends the program as it would have.
void RestoreAttributes() {
  constexpr char restore[] = "\x1b[0m\r\n";
  // Nothing more can be done for a terminal that takes nothing.
  Ignore(::write(STDOUT_FILENO, restore, sizeof restore - 1));
}

}  // namespace

void RestoreTerminalOnStopSignals() { RunBeforeEndingBySignal(RestoreAttributes); }

}  // namespace platform
