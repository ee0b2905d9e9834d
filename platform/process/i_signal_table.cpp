// SPDX-License-Identifier: GPL-2.0-or-later
// The signal roles' table and their installation with sigaction.
#include "platform/process/i_signal_table.h"

#include <signal.h>

#include <array>

namespace platform::signals {
namespace {

// Install finds the row for a role and turns it into a struct sigaction, so what a role does is
// decided in the table and not by its callers.
struct Disposition {
  SignalRole role;
  void (*handler)(int);  // nullptr: ignored
  int flags;
  bool blocksEndingSignals;  // the signals that end the program wait while the handler runs
  bool respectsTheStart;     // a signal ignored at the start stays ignored
};

// Stop goes without SA_RESTART, so a blocking call it interrupts can fail with EINTR and let the
// program poll its stop request.
constexpr std::array<Disposition, 4> TABLE = {{
    {SignalRole::Ignored, nullptr, 0, false, false},
    {SignalRole::Stop, HandleStop, 0, true, true},
    {SignalRole::EndAfterHooks, HandleEndAfterHooks, SA_RESTART, true, true},
    {SignalRole::InterruptKey, HandleInterruptKey, SA_RESTART, false, false},
}};

// SIGQUIT is here too because its handler runs the same hooks as HandleStop.
constexpr std::array<int, 4> ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

const Disposition& DispositionOf(SignalRole role) {
  for (const Disposition& disposition : TABLE)
    if (disposition.role == role) return disposition;
  // A role without a row gets the first one, so Ignored must stay in front.
  return TABLE.front();
}

// A failed query counts as ignored, which makes Install leave the signal alone.
bool IgnoredNow(int signalNumber) {
  struct sigaction current {};
  return ::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN;
}

}  // namespace

void Install(int signalNumber, SignalRole role) {
  const Disposition& disposition = DispositionOf(role);
  // Under nohup, SIGHUP is already SIG_IGN, so installing Stop for it ends here.
  if (disposition.respectsTheStart && IgnoredNow(signalNumber)) return;
  struct sigaction action {};
  if (disposition.handler != nullptr)
    action.sa_handler = disposition.handler;
  else
    action.sa_handler = SIG_IGN;
  action.sa_flags = disposition.flags;
  sigemptyset(&action.sa_mask);
  if (disposition.blocksEndingSignals)
    for (const int ending : ENDING_SIGNALS) sigaddset(&action.sa_mask, ending);
  ::sigaction(signalNumber, &action, nullptr);
}

void EndBySignal(int signalNumber) {
  // The default action must be back before the raise, or the handler would run again.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signalNumber, &byDefault, nullptr);
  ::raise(signalNumber);
}

}  // namespace platform::signals
