// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// When the retraces of mode 13h come: 70.086 Hz, exactly 70086 ticks every 1000 seconds, counted
// from tick 0. Portable: every display that paces the intro counts its frames with it.

#include <cstdint>

namespace platform {

// When tick `tick` comes, in nanoseconds after tick 0.
std::int64_t RetraceTickTime(std::uint64_t tick);

// The first tick strictly after `elapsed` nanoseconds.
std::uint64_t RetraceTickAfter(std::int64_t elapsed);

}  // namespace platform
