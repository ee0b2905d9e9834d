// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG frame writer's workers: as many as the CPUs the process may use.
#include <gtest/gtest.h>
#include <sched.h>

#include "platform/png/i_png_frames.h"

namespace platform {
namespace {

TEST(UsableCpuCount, FollowsTheAffinityMask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  EXPECT_EQ(UsableCpuCount(), static_cast<unsigned>(CPU_COUNT(&before)));
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCpuCount(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace platform
