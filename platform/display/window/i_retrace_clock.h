// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The retraces of mode 13h on the monotonic clock: ticks at 70.086 Hz from the first wait.

#include <cstdint>

namespace platform {

class RetraceClock {
 public:
  // Sleeps until the first tick after now and returns its number; a late caller skips the
  // ticks it missed rather than catching up.
  std::uint64_t WaitNextTick();

 private:
  bool started_ = false;
  std::int64_t start_ = 0;
  std::uint64_t lastTick_ = 0;
};

}  // namespace platform
