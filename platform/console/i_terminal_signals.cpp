// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's normal attributes given back when a stop signal ends kalendix.
#include <signal.h>
#include <unistd.h>

#include "platform/console/i_terminal.h"
#include "platform/result.h"

namespace platform {

namespace {

// An interrupted run (Ctrl-C during the beep's wait, say) still gives the terminal back its
// normal attributes; then the signal ends the program as it would have.
void RestoreAttributesAndEnd(int signalNumber) {
  constexpr char restore[] = "\x1b[0m\r\n";
  // Nothing more can be done for a terminal that takes nothing.
  Ignore(::write(STDOUT_FILENO, restore, sizeof restore - 1));
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void RestoreTerminalOnStopSignals() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    signal(signalNumber, RestoreAttributesAndEnd);
  }
}

}  // namespace platform
