// The seamless loop, worked out from the message's columns backwards from its end.
#include "tools/render_loop.h"

#include <numeric>

#include "intro/intro_state.h"

namespace promoscreen {
namespace {

// Whether message column c (1 .. 8 x length) draws only background pixels.
bool ColumnIsBlank(std::span<const std::uint8_t> message,
                   const std::array<std::uint8_t, 2048>& font, std::size_t c) {
  const std::uint8_t ch = message[(c - 1) / 8];
  const auto mask = static_cast<std::uint8_t>(0x80 >> ((c - 1) % 8));
  for (unsigned row = 0; row < 8; ++row)
    if (font[ch * 8u + row] & mask) return false;
  return true;
}

}  // namespace

unsigned PicturePeriod(std::size_t messageLength) {
  if (messageLength == 0) return BAR_PERIOD_FRAMES;
  return static_cast<unsigned>(std::lcm(std::size_t{BAR_PERIOD_FRAMES}, 8 * messageLength));
}

// Frame n and frame n + P differ only where frame n still shows the blank start: in strip
// columns x with n - 320 + x <= 0, i.e. k = 320 - n - x = 0, 1, ... columns before the message's
// first. Frame n + P shows there the column k before the end of the message (or the blank start
// too, once k >= P). So the loop may begin at 321 - k for the first k that is not blank.
FrameRange SeamlessLoop(std::span<const std::uint8_t> message,
                        const std::array<std::uint8_t, 2048>& font) {
  const unsigned period = PicturePeriod(message.size());
  const std::size_t columns = 8 * message.size();
  unsigned first = 1;
  for (std::size_t k = 0; k < SCROLL_STRIP_WIDTH && k < period && columns > 0; ++k) {
    if (!ColumnIsBlank(message, font, columns - k % columns)) {
      first = static_cast<unsigned>(SCROLL_STRIP_WIDTH + 1 - k);
      break;
    }
  }
  return {first, first + period - 1};
}

}  // namespace promoscreen
