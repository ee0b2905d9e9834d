// SPDX-License-Identifier: GPL-2.0-or-later
// The retrace clock: sleeps on CLOCK_MONOTONIC until each tick.
#include "platform/display/window/i_retrace_clock.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

#include "platform/display/retrace_timing.h"

namespace platform {

namespace {

constexpr std::int64_t NANOS_PER_SECOND = 1'000'000'000;

std::int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * NANOS_PER_SECOND + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline) {
  const timespec at{static_cast<time_t>(deadline / NANOS_PER_SECOND),
                    static_cast<long>(deadline % NANOS_PER_SECOND)};
  // The deadline is absolute, so a sleep cut short by a signal resumes with the same value and
  // gains no extra time.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace

std::uint64_t RetraceClock::WaitNextTick() {
  const std::int64_t now = MonotonicNow();
  // The first call only fixes the origin: it returns tick 0 without sleeping.
  if (!started_) {
    started_ = true;
    start_ = now;
    lastTick_ = 0;
    return 0;
  }
  // Tick numbers strictly rise: after tick 5, a computed 5 becomes 6, while a computed 9 stays 9
  // and skips 6 to 8.
  const std::uint64_t tick = std::max(RetraceTickAfter(now - start_), lastTick_ + 1);
  // Measured from start_, not from the last wake-up, so late wake-ups do not add up.
  SleepUntil(start_ + RetraceTickTime(tick));
  lastTick_ = tick;
  return tick;
}

}  // namespace platform
