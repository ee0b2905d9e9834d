// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The intro's frames paced from a display's own time stamps (a browser's animation frames): as
// many frames as retraces came since the last stamp, at 70.086 Hz. A gap longer than MAX_GAP (a
// hidden page, a stall) stops the intro's clock for its length, so that no burst of catch-up
// frames follows it. Portable.

#include <cstdint>

namespace platform {

class FramePacer {
 public:
  static constexpr std::int64_t MAX_GAP = 100'000'000;  // nanoseconds: 7 frames

  // The clock starts at `now` (nanoseconds on the caller's clock) with frame 0 shown.
  void Start(std::int64_t now);
  // The frames to step at `now`: those whose retrace came since the last call.
  std::uint64_t FramesDue(std::int64_t now);

  // The frame shown after the steps given so far.
  std::uint64_t Frame() const { return frame_; }
  // Nanoseconds on the intro's clock: the time since Start less the gaps it stood still for.
  std::int64_t PacedTime() const { return paced_; }
  // How often a gap stopped the clock.
  unsigned Resumes() const { return resumes_; }

 private:
  std::int64_t last_ = 0;
  std::int64_t paced_ = 0;
  std::uint64_t frame_ = 0;
  unsigned resumes_ = 0;
};

}  // namespace platform
