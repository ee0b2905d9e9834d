// SPDX-License-Identifier: GPL-2.0-or-later
// The stop signals' handler: it records a stop request, or runs the hooks, removes the registered
// files and ends the program by the signal; the hooks and the registered files are fixed tables
// that it reads lock-free.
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

std::atomic<bool> requestingStops{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// A slot is claimed (FREE -> CLAIMED), filled and published (READY); it is given back
// (READY -> FREE) when its registration ends, or taken for good (READY -> TAKEN) by the handler.
enum SlotState : int { FREE, CLAIMED, READY, TAKEN };
struct Registered {
  std::atomic<int> state{FREE};
  int directory = -1;
  char name[NAME_MAX + 1] = {};
};
constexpr std::size_t SLOTS = 64;
std::array<Registered, SLOTS> registered;

constexpr std::size_t HOOKS = 4;
std::array<std::atomic<EndingHook>, HOOKS> hooks{};
static_assert(std::atomic<EndingHook>::is_always_lock_free);

void RunHooks() {
  for (const std::atomic<EndingHook>& hook : hooks)
    if (const EndingHook run = hook.load()) run();
}

void RemoveRegisteredFiles() {
  for (Registered& slot : registered) {
    int expected = READY;
    if (slot.state.compare_exchange_strong(expected, TAKEN))
      ::unlinkat(slot.directory, slot.name, 0);
  }
}

}  // namespace

namespace signals {

extern "C" void HandleStop(int signalNumber) {
  int none = 0;
  if (requestingStops.load() && stopSignal.compare_exchange_strong(none, signalNumber)) return;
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
  requestingStops.store(what == OnStopSignal::RequestAStop);
  for (const int signalNumber : STOP_SIGNALS)
    signals::Install(signalNumber, signals::SignalRole::Stop);
}

void RunBeforeEndingBySignal(EndingHook hook) {
  for (std::atomic<EndingHook>& slot : hooks) {
    EndingHook none = nullptr;
    if (slot.compare_exchange_strong(none, hook)) break;
  }
  signals::Install(SIGQUIT, signals::SignalRole::EndAfterHooks);
}

int StopSignal() { return stopSignal.load(); }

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
    int expected = FREE;
    if (!slot.state.compare_exchange_strong(expected, CLAIMED)) continue;
    slot.directory = directory;
    std::memcpy(slot.name, name.data(), name.size());
    slot.name[name.size()] = '\0';
    slot.state.store(READY);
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
  int expected = READY;
  if (registered[static_cast<std::size_t>(std::exchange(slot_, -1))].state.compare_exchange_strong(
          expected, FREE))
    return;
  // The handler has the slot: the program ends as soon as it has removed the files.
  for (;;) ::pause();
}

}  // namespace platform
