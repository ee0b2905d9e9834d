#pragma once
// The frames that make one seamless loop of the whole intro picture.
//
// The bars repeat every 200 frames from frame 1 on (frame 0 is the picture before they first
// move); the scroller repeats every 8 x length frames once the strip, blank at the start, shows
// nothing but message columns. In frame n, strip column x shows message column n - 320 + x when
// that is at least 1, else the strip's blank start. Where the message ends in blank columns the
// blank start already looks like them, so the loop can begin that many frames earlier.

#include <array>
#include <cstdint>
#include <span>

namespace promoscreen {

constexpr unsigned BAR_PERIOD_FRAMES = 200;

struct FrameRange {
  unsigned first = 0;
  unsigned last = 0;
  unsigned Count() const { return last - first + 1; }
};

// lcm(200, 8 x length): 7600 for 190 characters, 200 for an empty message.
unsigned PicturePeriod(std::size_t messageLength);

// The earliest P consecutive frames (P the picture period) after which the picture repeats
// exactly: frame first + P equals frame first, and no earlier start has that property.
FrameRange SeamlessLoop(std::span<const std::uint8_t> message,
                        const std::array<std::uint8_t, 2048>& font);

}  // namespace promoscreen
