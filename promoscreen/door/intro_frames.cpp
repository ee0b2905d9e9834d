// SPDX-License-Identifier: GPL-2.0-or-later
// The stepped intro on a display without keys: it runs until the door stops asking.
#include "promoscreen/door/intro_frames.h"

#include <limits>

namespace promoscreen {

IntroFrames::IntroFrames(std::span<const std::uint8_t> message)
    : display_({true, std::numeric_limits<unsigned>::max(), {}}), intro_(display_, message) {}

void IntroFrames::AdvanceTo(unsigned number) {
  while (intro_.Frame() < number && intro_.Step()) {
  }
}

}  // namespace promoscreen
