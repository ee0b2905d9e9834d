#pragma once
// The frames that make one seamless loop of the whole intro picture.
//
// The bars repeat every 200 frames from frame 1 on (frame 0 is the picture before they first
// move); the scroller repeats every 8 x length frames once the strip, blank at the start, is full
// of message columns. In frame n, strip column x shows message column n - 320 + x when that is
// at least 1, else the strip's blank start: from frame 321 on, the strip is full of the message.

#include <cstddef>

namespace promoscreen {

constexpr unsigned BAR_PERIOD_FRAMES = 200;

struct FrameRange {
  unsigned first = 0;
  unsigned last = 0;
  unsigned Count() const { return last - first + 1; }
};

// lcm(200, 8 x length): 7600 for 190 characters, 200 for an empty message.
unsigned PicturePeriod(std::size_t messageLength);

// One period of the picture, P frames from the first on which the scroll strip is full of the
// message (frame 321; frame 1 for an empty message, which leaves the strip as it starts):
// frame first + P equals frame first.
FrameRange SeamlessLoop(std::size_t messageLength);

}  // namespace promoscreen
