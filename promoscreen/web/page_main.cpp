// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's module: promoscreen's intro stepped on the page's clock and shown in its canvas.
// The page calls these functions; the message comes from the page, as the renderer wrote it.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/display/frame_pacer.h"
#include "platform/display/web/i_web_display.h"
#include "promoscreen/frame_numbers.h"
#include "promoscreen/stepped_intro.h"
#include "promoscreen/text_block.h"

namespace {

// The page's values, alive while the page is open.
struct PageState {
  platform::WebDisplay display;
  std::array<std::uint8_t, promoscreen::TEXT_BUFFER_SIZE> message{};
  std::unique_ptr<promoscreen::SteppedIntro> intro;
  platform::FramePacer pacer;
};

PageState& Page() {
  static PageState page;
  return page;
}

std::int64_t Nanoseconds(double milliseconds) {
  return static_cast<std::int64_t>(std::llround(milliseconds * 1e6));
}

}  // namespace

extern "C" {

// Where the page puts the message's glyph bytes before intro_start.
EMSCRIPTEN_KEEPALIVE std::uint8_t* intro_message_buffer() { return Page().message.data(); }

// The intro from the beginning with the first `length` bytes of the message: 1 when it runs.
EMSCRIPTEN_KEEPALIVE int intro_start(int length) {
  PageState& page = Page();
  const auto size =
      static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(page.message.size())));
  page.intro = std::make_unique<promoscreen::SteppedIntro>(
      page.display, std::span<const std::uint8_t>(page.message).first(size));
  return page.intro->Start() ? 1 : 0;
}

// Steps until frame `frame` is the picture (or the intro ended): the frame reached.
EMSCRIPTEN_KEEPALIVE int intro_step_to(int frame) {
  promoscreen::SteppedIntro& intro = *Page().intro;
  while (intro.Running() && intro.Frame() < static_cast<unsigned>(frame)) intro.Step();
  return static_cast<int>(intro.Frame());
}

// The page's clock starts with frame 0 shown at `now` (milliseconds of an animation frame).
EMSCRIPTEN_KEEPALIVE void intro_pace_from(double now) { Page().pacer.Start(Nanoseconds(now)); }

// Steps the frames due at `now`: 1 while the intro runs.
EMSCRIPTEN_KEEPALIVE int intro_advance(double now) {
  PageState& page = Page();
  for (std::uint64_t due = page.pacer.FramesDue(Nanoseconds(now)); due > 0; --due)
    if (!page.intro->Step()) break;
  return page.intro->Running() ? 1 : 0;
}

// The picture into an area of `width` x `height` pixels, `fit` as the page asks: 0 letterboxed in
// a canvas of that size, 1 at 1:1 at its top left, 2 in a canvas of its own size placed in the
// area, the canvas's parent.
EMSCRIPTEN_KEEPALIVE void intro_show(int width, int height, int fit) {
  using Fit = platform::WebDisplay::Fit;
  PageState& page = Page();
  page.display.Show(page.intro->Card(), width, height,
                    fit == 1   ? Fit::OwnPixels
                    : fit == 2 ? Fit::Placed
                               : Fit::Letterboxed);
}

// The last frame that `?frame=N` draws, as promoscreen-render --frames numbers them.
EMSCRIPTEN_KEEPALIVE int intro_last_frame() {
  return static_cast<int>(promoscreen::LAST_RENDER_FRAME);
}

// A key, click or tap: the intro ends at once, as after the pass that finds it.
EMSCRIPTEN_KEEPALIVE void intro_end() { Page().intro->End(); }

// The frame shown, and the page's clock: milliseconds paced, and how often a gap stopped it.
EMSCRIPTEN_KEEPALIVE int intro_frame() { return static_cast<int>(Page().intro->Frame()); }
EMSCRIPTEN_KEEPALIVE double intro_paced_ms() { return Page().pacer.PacedTime() / 1e6; }
EMSCRIPTEN_KEEPALIVE int intro_resumes() { return static_cast<int>(Page().pacer.Resumes()); }
EMSCRIPTEN_KEEPALIVE double intro_frames_paced() {
  return static_cast<double>(Page().pacer.Frame());
}
}
