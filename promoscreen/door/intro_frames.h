// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The intro's frames in order, from the same steps as the program and its renderer: frame N
// here is the renderer's frame N.

#include <cstdint>
#include <span>

#include "platform/display/headless/headless_display.h"
#include "platform/result.h"
#include "promoscreen/stepped_intro.h"

namespace promoscreen {

class IntroFrames {
 public:
  // `message`: the glyph bytes the scroller shows.
  explicit IntroFrames(std::span<const std::uint8_t> message);

  // Frame 0, the still picture.
  platform::Status Start() { return intro_.Start(); }
  // On to frame `number`, through the frames between (none when it is the current one or one
  // before it).
  void AdvanceTo(unsigned number);

  unsigned Frame() const { return intro_.Frame(); }
  const platform::VgaCard& Card() const { return intro_.Card(); }

 private:
  platform::HeadlessDisplay display_;
  SteppedIntro intro_;
};

}  // namespace promoscreen
