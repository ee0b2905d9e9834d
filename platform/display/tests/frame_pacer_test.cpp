// SPDX-License-Identifier: GPL-2.0-or-later
// Frames paced from animation-frame time stamps: the count follows the retraces exactly, and a
// gap stops the clock instead of bringing a burst.
#include "platform/display/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/retrace_timing.h"

namespace {

using platform::FramePacer;

constexpr std::int64_t MILLI = 1'000'000;
constexpr std::int64_t SECOND = 1000 * MILLI;
constexpr std::int64_t START = 123'456 * MILLI;  // the caller's clock starts anywhere

// `count` stamps every `interval` from START; the frames stepped in all, and the most at one
// stamp.
struct Stepped {
  std::uint64_t total = 0;
  std::uint64_t most = 0;
};
Stepped StampEvery(FramePacer& pacer, std::int64_t interval, std::int64_t count) {
  Stepped run;
  for (std::int64_t i = 1; i <= count; ++i) {
    const std::uint64_t steps = pacer.FramesDue(START + i * interval);
    run.total += steps;
    run.most = std::max(run.most, steps);
  }
  return run;
}

TEST(FramePacer, StepsAsManyFramesAsRetracesCame) {
  struct Case {
    const char* what;
    std::int64_t interval;
    std::int64_t stamps;
    std::uint64_t total;  // retraces after the start up to the last stamp
    std::uint64_t most;   // at one stamp
  };
  const Case cases[] = {
      {"60 Hz for a second", 16'666'667, 60, 70, 2},
      {"144 Hz for a second", 6'944'444, 144, 70, 1},
      {"30 Hz for ten seconds", 33'333'334, 300, 700, 3},
      {"60 Hz for just under 1000 s, no drift", 16'666'666, 60'000, 70'085, 2},
      {"60 Hz for just over 1000 s", 16'666'667, 60'000, 70'086, 2},
      {"just after each retrace", platform::RetraceTickTime(1) + 1, 700, 700, 1},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.Start(START);
    const Stepped run = StampEvery(pacer, c.interval, c.stamps);
    EXPECT_EQ(run.total, c.total) << c.what;
    EXPECT_EQ(run.most, c.most) << c.what;
    EXPECT_EQ(pacer.Frame(), c.total) << c.what;
    EXPECT_EQ(pacer.Resumes(), 0U) << c.what;
  }
}

TEST(FramePacer, AGapStopsTheClockInsteadOfCatchingUp) {
  FramePacer pacer;
  pacer.Start(START);
  EXPECT_EQ(StampEvery(pacer, 10 * MILLI, 100).total, 70U);
  const std::int64_t paced = pacer.PacedTime();
  // A hidden page: five seconds without a stamp, then stamps again.
  EXPECT_EQ(pacer.FramesDue(START + 6 * SECOND), 0U);
  EXPECT_EQ(pacer.PacedTime(), paced);
  EXPECT_EQ(pacer.Resumes(), 1U);
  EXPECT_EQ(pacer.FramesDue(START + 6 * SECOND + 15 * MILLI), 1U);
  // A gap just within the bound is caught up; one just over it is not.
  EXPECT_EQ(pacer.FramesDue(START + 6 * SECOND + 15 * MILLI + FramePacer::MAX_GAP), 7U);
  EXPECT_EQ(pacer.FramesDue(START + 6 * SECOND + 16 * MILLI + 2 * FramePacer::MAX_GAP), 0U);
  EXPECT_EQ(pacer.Resumes(), 2U);
  EXPECT_EQ(pacer.Frame(), platform::RetraceTickAfter(pacer.PacedTime()) - 1);
}

TEST(FramePacer, StampsThatDoNotMoveOnStepNothing) {
  FramePacer pacer;
  pacer.Start(START);
  const std::vector<std::int64_t> stamps = {START, START - 50 * MILLI, START + 20 * MILLI,
                                            START + 20 * MILLI, START + 10 * MILLI};
  std::uint64_t total = 0;
  for (std::int64_t stamp : stamps) total += pacer.FramesDue(stamp);
  EXPECT_EQ(total, 1U);  // only the retrace at 14.3 ms came
  EXPECT_EQ(pacer.PacedTime(), 20 * MILLI);
  pacer.Start(START + SECOND);  // a new start forgets the old run
  EXPECT_EQ(pacer.Frame(), 0U);
  EXPECT_EQ(pacer.FramesDue(START + SECOND + 30 * MILLI), 2U);
}

}  // namespace
