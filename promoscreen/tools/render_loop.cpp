// SPDX-License-Identifier: GPL-2.0-or-later
// The seamless loop of the picture: its period and its first frame.
#include "promoscreen/tools/render_loop.h"

#include <numeric>
#include <vector>

#include "promoscreen/intro_state.h"

namespace promoscreen {

std::size_t MessagePeriod(std::string_view message) {
  if (message.empty()) return 0;
  // border[i]: the length of the longest proper prefix of message[0..i] that is also its suffix.
  std::vector<std::size_t> border(message.size(), 0);
  for (std::size_t i = 1; i < message.size(); ++i) {
    std::size_t length = border[i - 1];
    while (length > 0 && message[i] != message[length]) length = border[length - 1];
    border[i] = message[i] == message[length] ? length + 1 : 0;
  }
  const std::size_t shortest = message.size() - border.back();
  return message.size() % shortest == 0 ? shortest : message.size();
}

unsigned PicturePeriod(std::string_view message) {
  const std::size_t period = MessagePeriod(message);
  if (period == 0) return BAR_PERIOD_FRAMES;
  return static_cast<unsigned>(std::lcm(std::size_t{BAR_PERIOD_FRAMES}, 8 * period));
}

FrameRange SeamlessLoop(std::string_view message) {
  const unsigned first = message.empty() ? 1 : SCROLL_STRIP_WIDTH + 1;
  return {first, first + PicturePeriod(message) - 1};
}

}  // namespace promoscreen
