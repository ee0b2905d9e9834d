// SPDX-License-Identifier: GPL-2.0-or-later
// Progress in frames and minutes:seconds left.
#include "platform/progress/progress_text.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::string ProgressText(unsigned done, unsigned total, double secondsElapsed) {
  std::string text = "frame " + std::to_string(done) + " of " + std::to_string(total);
  // Guards the division by zero and the unsigned `total - done`, which would wrap for 8 of 7.
  if (done == 0 || done > total) return text;
  // 350 of 7600 frames in 3 s leave 3 / 350 * 7250, about 62 s: "1:02".
  const double left = secondsElapsed / done * (total - done);
  // Rounded before the split, so 59.5 s becomes 1:00 and not 0:60.
  const auto seconds = static_cast<unsigned long>(std::lround(left));
  char clock[32];
  std::snprintf(clock, sizeof clock, ", %lu:%02lu left", seconds / 60, seconds % 60);
  return text + clock;
}

}  // namespace platform
