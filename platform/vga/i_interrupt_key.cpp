// SPDX-License-Identifier: GPL-2.0-or-later
// The SIGINT handler that turns Ctrl-C into a waiting key.
#include "platform/vga/i_interrupt_key.h"

#include <signal.h>

namespace platform {
namespace {

volatile sig_atomic_t interruptWaiting = 0;

void OnInterrupt(int) { interruptWaiting = 1; }

}  // namespace

void CountInterruptAsKey() {
  struct sigaction onInterrupt {};
  onInterrupt.sa_handler = OnInterrupt;
  onInterrupt.sa_flags = SA_RESTART;
  sigemptyset(&onInterrupt.sa_mask);
  sigaction(SIGINT, &onInterrupt, nullptr);
}

bool InterruptWaiting() { return interruptWaiting != 0; }

bool TakeInterrupt() {
  if (!interruptWaiting) return false;
  interruptWaiting = 0;
  return true;
}

}  // namespace platform
