// SPDX-License-Identifier: GPL-2.0-or-later
// Frames due from time stamps, counted on the retrace ticks so that no rounding drifts.
#include "platform/display/frame_pacer.h"

#include "platform/display/retrace_timing.h"

namespace platform {

void FramePacer::Start(std::int64_t now) {
  last_ = now;
  paced_ = 0;
  frame_ = 0;
  resumes_ = 0;
}

std::uint64_t FramePacer::FramesDue(std::int64_t now) {
  const std::int64_t gap = now - last_;
  if (gap <= 0) return 0;  // a stamp that does not move on is no later than the last
  last_ = now;
  if (gap > MAX_GAP) {
    ++resumes_;
    return 0;
  }
  paced_ += gap;
  const std::uint64_t due = RetraceTickAfter(paced_) - 1;  // the last retrace up to now
  const std::uint64_t steps = due - frame_;
  frame_ = due;
  return steps;
}

}  // namespace platform
