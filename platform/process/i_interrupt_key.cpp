// SPDX-License-Identifier: GPL-2.0-or-later
// The SIGINT handler that turns Ctrl-C into a waiting key.
#include "platform/process/i_interrupt_key.h"

#include <signal.h>

#include "platform/process/i_signal_table.h"

namespace platform {
namespace {

volatile sig_atomic_t interruptWaiting = 0;

}  // namespace

namespace signals {

extern "C" void HandleInterruptKey(int /*signalNumber*/) { interruptWaiting = 1; }

}  // namespace signals

void CountInterruptAsKey() { signals::Install(SIGINT, signals::SignalRole::InterruptKey); }

bool InterruptWaiting() { return interruptWaiting != 0; }

bool TakeInterrupt() {
  if (!interruptWaiting) return false;
  interruptWaiting = 0;
  return true;
}

}  // namespace platform
