// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The frames that make one seamless loop of the whole intro picture.
//
// The bars repeat every 200 frames from frame 1 on (frame 0 is the picture before they first
// move); the scroller repeats every 8 x p frames once the strip, blank at the start, is full of
// message columns, p the message's shortest period (the message scrolls as an endless line, so
// "ABAB" repeats after 2 characters). In frame n, strip column x shows message column n - 320 + x
// when that is at least 1, else the strip's blank start: from frame 321 on, the strip is full of
// the message.

#include <cstddef>
#include <string_view>

namespace promoscreen {

constexpr unsigned BAR_PERIOD_FRAMES = 200;

struct FrameRange {
  unsigned first = 0;
  unsigned last = 0;
  unsigned Count() const { return last - first + 1; }
};

// The fewest characters after which the endless line of the message repeats: the length of the
// shortest text whose repetitions make up the message (2 for "ABAB", 4 for "ABCA"); 0 when empty.
std::size_t MessagePeriod(std::string_view message);

// lcm(200, 8 x MessagePeriod): 7600 for the shipped 190 characters, 400 for "ABAB", 200 for an
// empty message; at most 999800 (4999 characters that never repeat).
unsigned PicturePeriod(std::string_view message);

// One period of the picture, P frames from the first on which the scroll strip is full of the
// message (frame 321; frame 1 for an empty message, which leaves the strip as it starts):
// frame first + P equals frame first.
FrameRange SeamlessLoop(std::string_view message);

}  // namespace promoscreen
