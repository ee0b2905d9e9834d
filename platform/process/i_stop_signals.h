// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// SIGINT, SIGTERM and SIGHUP, the signals that ask a program to stop, and the files that must go
// when they end it. A program that ends at once has its registered files removed first and then
// ends by the signal; a program that ends in order polls the stop request, cleans up itself and
// ends with exit code 128 + the signal, and is ended at once only by a second stop signal.

#include <signal.h>

#include <string_view>

namespace platform {

enum class OnStopSignal {
  EndAtOnce,     // remove the registered files, then end by the signal
  RequestAStop,  // record the signal for StopSignal(); a second one ends the program at once
};

// Process-wide, once at the program's start. A stop signal that the program was started with
// ignored (nohup, a background job of a script) stays ignored.
void HandleStopSignals(OnStopSignal what);

// A function that puts something back (a terminal's attributes, say) before a signal ends the
// program at once: a stop signal, or SIGQUIT, which registering a hook makes run the hooks before
// its default action (a core dump). It runs inside the signal handler, so it may only call
// async-signal-safe functions. The handlers that HandleStopSignals installed stay; at most four
// hooks are kept, and the program's first ones win.
using EndingHook = void (*)();
void RunBeforeEndingBySignal(EndingHook hook);

// 0 while no stop was asked for; else the number of the signal that asked.
int StopSignal();

// Holds the stop signals back in this thread while it lasts, so that a file and its
// RemovalOnStop come into being together.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// A file to be removed if a stop signal ends the program at once while the registration lasts:
// `name` inside the open directory `directory`, which must stay open that long. The handler
// reads a fixed table, without locks or allocation; when it is full, nothing is registered.
class RemovalOnStop {
 public:
  RemovalOnStop() = default;
  RemovalOnStop(int directory, std::string_view name);
  RemovalOnStop(RemovalOnStop&& other) noexcept;
  RemovalOnStop& operator=(RemovalOnStop&& other) noexcept;
  RemovalOnStop(const RemovalOnStop&) = delete;
  RemovalOnStop& operator=(const RemovalOnStop&) = delete;
  ~RemovalOnStop() { Cancel(); }

  explicit operator bool() const { return slot_ >= 0; }
  // Ends the registration: the file is the caller's again. When a stop signal is removing the
  // registered files at this moment, the program is ending and this never returns.
  void Cancel();

 private:
  int slot_ = -1;
};

}  // namespace platform
