// The seamless loop of the picture: its period and its first frame.
#include "promoscreen/tools/render_loop.h"

#include <numeric>

#include "promoscreen/intro_state.h"

namespace promoscreen {

unsigned PicturePeriod(std::size_t messageLength) {
  if (messageLength == 0) return BAR_PERIOD_FRAMES;
  return static_cast<unsigned>(std::lcm(std::size_t{BAR_PERIOD_FRAMES}, 8 * messageLength));
}

FrameRange SeamlessLoop(std::size_t messageLength) {
  const unsigned first = messageLength == 0 ? 1 : SCROLL_STRIP_WIDTH + 1;
  return {first, first + PicturePeriod(messageLength) - 1};
}

}  // namespace promoscreen
