// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen's VGA on a web page: each frame shown, the palette indices and the DAC become RGBA
// pixels in the page's <canvas>, scaled as the window scales them (sharp by a whole factor, then
// smoothed, letterboxed at 4:3). The page's own keys, clicks and taps end the intro at once
// (SteppedIntro::End), so the key test finds none. Built with emscripten only.

#include <cstdint>
#include <vector>

#include "platform/display/window_scaler.h"
#include "platform/vga/vga.h"

namespace platform {

class WebDisplay final : public VgaDisplay {
 public:
  bool Present() override { return true; }
  Status ModeChanged(const VgaCard&) override { return Done{}; }
  // Returns at once: the page shows the last of the frames its clock stepped (Show).
  Status WaitRetrace(const VgaCard&) override { return Done{}; }
  bool KeyWaiting() override { return false; }
  int ReadKey() override { return 0x1C0D; }  // Enter

  // How the picture fills an area of `width` x `height` pixels.
  enum class Fit {
    Letterboxed,  // at 4:3, as large as it fits, sharp then smoothed as in the window, in a
                  // canvas of the area's size, black around the picture
    OwnPixels,    // its 320 x 200 pixels at the top left, one canvas pixel each
    Placed,       // as Letterboxed, in a canvas of the picture's size, placed where it lies in
                  // the area (the canvas's parent), which shows black around it; where that
                  // place is not on whole CSS pixels, in a canvas as large as the area
  };

  // Puts the card's picture into the canvas; text mode shows black. Only the rows whose look
  // changed since the last time are put again.
  void Show(const VgaCard& card, int width, int height, Fit fit);

 private:
  void Resize(int width, int height, Fit fit);
  void PutRows(int first, int last) const;

  WindowScaler scaler_;
  std::vector<std::uint32_t> pixels_;  // the canvas, RGBA bytes in memory order
  int width_ = 0;                      // the area
  int height_ = 0;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  Fit fit_ = Fit::Letterboxed;
  bool blank_ = true;  // the canvas is black
};

}  // namespace platform
