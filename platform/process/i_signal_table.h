// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one place where the kit's signal handlers are installed: each role a signal can have, with
// its handler and flags, in one table, and each installed with sigaction.

namespace platform::signals {

enum class SignalRole {
  Ignored,        // the system call that would raise it fails instead
  Stop,           // a stop request or an end at once, as the stop signals are handled
  EndAfterHooks,  // the hooks run, then the signal's default action
  InterruptKey,   // a Ctrl-C key left waiting
};

// Gives `signalNumber` the role's handler. A role that respects the start leaves a signal the
// program was started with ignored (nohup, a background job of a script) ignored.
void Install(int signalNumber, SignalRole role);

// From a handler: the signal's default action back, and the signal raised again, so that it ends
// the program as soon as the handler returns and unblocks it.
void EndBySignal(int signalNumber);

// The handlers of the table, each async-signal-safe, written beside the state they use.
extern "C" void HandleStop(int signalNumber);
extern "C" void HandleEndAfterHooks(int signalNumber);
extern "C" void HandleInterruptKey(int signalNumber);

}  // namespace platform::signals
