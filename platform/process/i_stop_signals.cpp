// SPDX-License-Identifier: GPL-2.0-or-later
// The stop signals' handler: it records a stop request, or runs the hooks, removes the registered
// files and ends the program by the signal; the hooks and the registered files are fixed tables
// that it reads lock-free on every machine.
#include "platform/process/i_stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/process/i_signal_table.h"

namespace platform {
namespace {

constexpr std::array<int, 3> STOP_SIGNALS = {SIGINT, SIGTERM, SIGHUP};

// What the handler shares with the program, in any thread, is made of std::atomic_flag, the one
// atomic type that is lock-free on every machine, and plain data that a flag publishes.
std::atomic_flag requestingStops;
std::atomic_flag stopClaimed;   // the first stop signal recorded, by the handler
std::atomic_flag stopRecorded;  // stopSignal written
int stopSignal = 0;

// A slot is held by its registration, its name published when filled; whoever sets `settled`
// first, the handler (to remove the file) or the registration's end (to keep it), decides.
struct Registered {
  std::atomic_flag held;
  std::atomic_flag published;
  std::atomic_flag settled;
  int directory = -1;
  char name[NAME_MAX + 1] = {};
};
constexpr std::size_t SLOTS = 64;
std::array<Registered, SLOTS> registered;

struct Hook {
  std::atomic_flag held;
  std::atomic_flag published;
  EndingHook run = nullptr;
};
constexpr std::size_t HOOKS = 4;
std::array<Hook, HOOKS> hooks;

void RunHooks() {
  for (const Hook& hook : hooks)
    if (hook.published.test()) hook.run();
}

void RemoveRegisteredFiles() {
  for (Registered& slot : registered) {
    if (!slot.published.test() || slot.settled.test_and_set()) continue;
    // Settled here, the slot cannot be given back and filled again while it is read.
    if (slot.published.test()) ::unlinkat(slot.directory, slot.name, 0);
  }
}

}  // namespace

namespace signals {

extern "C" void HandleStop(int signalNumber) {
  if (requestingStops.test() && !stopClaimed.test_and_set()) {
    stopSignal = signalNumber;
    stopRecorded.test_and_set();
    return;
  }
  RunHooks();
  RemoveRegisteredFiles();
  EndBySignal(signalNumber);
}

extern "C" void HandleEndAfterHooks(int signalNumber) {
  RunHooks();
  EndBySignal(signalNumber);
}

}  // namespace signals

void HandleStopSignals(OnStopSignal what) {
  if (what == OnStopSignal::RequestAStop)
    requestingStops.test_and_set();
  else
    requestingStops.clear();
  for (const int signalNumber : STOP_SIGNALS)
    signals::Install(signalNumber, signals::SignalRole::Stop);
}

void RunBeforeEndingBySignal(EndingHook hook) {
  for (Hook& slot : hooks) {
    if (slot.held.test_and_set()) continue;
    slot.run = hook;
    slot.published.test_and_set();
    break;
  }
  signals::Install(SIGQUIT, signals::SignalRole::EndAfterHooks);
}

int StopSignal() { return stopRecorded.test() ? stopSignal : 0; }

StopSignalsHeld::StopSignalsHeld() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signalNumber : STOP_SIGNALS) sigaddset(&stops, signalNumber);
  ::pthread_sigmask(SIG_BLOCK, &stops, &saved_);
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

RemovalOnStop::RemovalOnStop(int directory, std::string_view name) {
  if (name.size() > NAME_MAX) return;
  for (std::size_t i = 0; i < registered.size(); ++i) {
    Registered& slot = registered[i];
    if (slot.held.test_and_set()) continue;
    slot.directory = directory;
    std::memcpy(slot.name, name.data(), name.size());
    slot.name[name.size()] = '\0';
    slot.published.test_and_set();
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovalOnStop::RemovalOnStop(RemovalOnStop&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

RemovalOnStop& RemovalOnStop::operator=(RemovalOnStop&& other) noexcept {
  if (this != &other) {
    Cancel();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void RemovalOnStop::Cancel() {
  if (slot_ < 0) return;
  Registered& slot = registered[static_cast<std::size_t>(std::exchange(slot_, -1))];
  if (!slot.settled.test_and_set()) {
    slot.published.clear();
    slot.settled.clear();
    slot.held.clear();
    return;
  }
  // The handler has the slot: the program ends as soon as it has removed the files.
  for (;;) ::pause();
}

}  // namespace platform
