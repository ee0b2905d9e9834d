// SPDX-License-Identifier: GPL-2.0-or-later
// The 70.086 Hz retraces: when each one comes, and which one is next.
#include "platform/display/retrace_timing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::RetraceTickAfter;
using platform::RetraceTickTime;

constexpr std::int64_t SECOND = 1'000'000'000;

TEST(RetraceTiming, TicksComeAt70086PerThousandSeconds) {
  struct Case {
    std::uint64_t tick;
    std::int64_t nanos;
  };
  const Case cases[] = {
      {0, 0},
      {1, 14'268'184},          // 1/70.086 s, rounded down to the nanosecond
      {70, 998'772'936},        // just before one second
      {70'086, 1000 * SECOND},  // exactly 1000 s: no drift accumulates
      {2 * 70'086 + 1, 2000 * SECOND + 14'268'184},
  };
  for (const Case& c : cases) EXPECT_EQ(RetraceTickTime(c.tick), c.nanos) << c.tick;
}

TEST(RetraceTiming, TheNextTickIsTheFirstStrictlyLater) {
  for (std::uint64_t tick : {0ULL, 1ULL, 69ULL, 70ULL, 70'085ULL, 70'086ULL, 1'000'000ULL}) {
    const std::int64_t at = RetraceTickTime(tick);
    EXPECT_EQ(RetraceTickAfter(at), tick + 1) << "at tick " << tick;
    if (at > 0) {
      EXPECT_EQ(RetraceTickAfter(at - 1), tick) << "just before tick " << tick;
    }
  }
  EXPECT_EQ(RetraceTickAfter(-5), 0U);
}

TEST(RetraceTiming, OneSecondHoldsSeventyRetraces) {
  EXPECT_EQ(RetraceTickAfter(SECOND), 71U);         // ticks 1..70 fall inside (0 s, 1 s]
  EXPECT_EQ(RetraceTickAfter(60 * SECOND), 4206U);  // 60 s * 70.086 = 4205.16
}

}  // namespace
