// SPDX-License-Identifier: GPL-2.0-or-later
// The retrace ticks in whole nanoseconds, without rounding drift over any length of time.
#include "platform/display/retrace_timing.h"

namespace platform {

namespace {

// Converts both ways between tick numbers and nanoseconds by splitting off whole 1000-second
// cycles, so that only the remainder is rounded and its product stays below about 7.01e16, well
// within 64 bits.
constexpr std::int64_t NANOS_PER_SECOND = 1'000'000'000;
constexpr std::uint64_t TICKS_PER_CYCLE = 70086;
constexpr std::int64_t CYCLE_NANOS = 1000 * NANOS_PER_SECOND;

}  // namespace

std::int64_t RetraceTickTime(std::uint64_t tick) {
  const auto cycles = static_cast<std::int64_t>(tick / TICKS_PER_CYCLE);
  const auto rest = static_cast<std::int64_t>(tick % TICKS_PER_CYCLE);
  return cycles * CYCLE_NANOS + rest * CYCLE_NANOS / static_cast<std::int64_t>(TICKS_PER_CYCLE);
}

std::uint64_t RetraceTickAfter(std::int64_t elapsed) {
  // Tick 0 itself is still to come before time zero.
  if (elapsed < 0) return 0;
  const auto cycles = static_cast<std::uint64_t>(elapsed / CYCLE_NANOS);
  const auto rest = static_cast<std::uint64_t>(elapsed % CYCLE_NANOS);
  // The estimate rounds down, so the loop steps at least once, and twice when tick times' own
  // rounding matters: 14268184 ns estimates 0, but tick 1 comes at exactly that time, giving 2.
  std::uint64_t tick = cycles * TICKS_PER_CYCLE + rest * TICKS_PER_CYCLE / CYCLE_NANOS;
  while (RetraceTickTime(tick) <= elapsed) ++tick;
  return tick;
}

}  // namespace platform
