// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen's intro stepped frame by frame by a caller that keeps the time (the web page): the
// run's own steps after its start-up checks, with the message given instead of read from the
// executable, which the caller has verified.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/result.h"
#include "platform/vga/vga.h"
#include "promoscreen/intro_state.h"

namespace promoscreen {

class SteppedIntro {
 public:
  // `message`: the glyph bytes of the text block, cut to what the text buffer holds.
  SteppedIntro(platform::VgaDisplay& display, std::span<const std::uint8_t> message);
  ~SteppedIntro();
  SteppedIntro(const SteppedIntro&) = delete;
  SteppedIntro& operator=(const SteppedIntro&) = delete;

  // From the beginning: a fresh state with the message, the scroll strip and the one-time
  // drawing; frame 0 is the picture. Fails when it cannot be shown (nothing runs then).
  platform::Status Start();
  // One pass of the frame loop; when its key test finds a key, the intro ends as the program
  // does. False once the intro is not running.
  bool Step();
  // Ends the intro now, as a key would after the current pass (nothing when not running).
  void End();

  bool Running() const { return running_; }
  // The frames stepped since Start: the picture is that frame.
  unsigned Frame() const { return frame_; }
  const platform::VgaCard& Card() const { return vga_.card; }

 private:
  std::vector<std::uint8_t> message_;
  std::unique_ptr<IntroState> state_;
  platform::Vga vga_;
  bool running_ = false;
  unsigned frame_ = 0;
};

}  // namespace promoscreen
