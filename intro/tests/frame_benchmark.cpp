// One frame's work: the bar step, the scroller step and the picture through the DAC.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "intro/raster_bars.h"
#include "intro/scroller.h"
#include "intro/text_drawing.h"
#include "platform/display/headless_display.h"
#include "platform/vga/vga_pixels.h"

namespace {

// Sets the intro up in the same order as RunIntro, but puts the message straight into textBuffer
// and leaves out the still texts. All of this happens before the timed loop and does not count in
// the result.
void OneFrame(benchmark::State& bench) {
  platform::HeadlessDisplay display({});
  auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
  auto state = std::make_unique<promoscreen::IntroState>();
  std::vector<std::uint8_t> strip(promoscreen::SCROLL_STRIP_SIZE);
  std::vector<std::uint32_t> pixels(platform::FRAME_BUFFER_SIZE);
  const std::string_view message = "Call MARLIN BBS today!                 ";
  std::copy(message.begin(), message.end(), state->textBuffer.begin());
  state->textLength = static_cast<std::uint16_t>(message.size());
  state->scrollStrip = strip;
  platform::SetVideoMode(*vga, 0x13);
  promoscreen::InitPalette(*vga);
  promoscreen::DrawBackground(*vga);
  promoscreen::InitRasterBars(*state);
  promoscreen::LoadFont(*state);
  promoscreen::InitScroller(*state);
  // There is no retrace wait and no key test here, so the time measured is work and not waiting.
  for (auto _ : bench) {
    promoscreen::StepRasterBars(*state, *vga);
    promoscreen::ScrollStep(*state, *vga);
    platform::FrameToXrgb8888(vga->card, pixels.data());
    // Makes the compiler treat the pixels as used; otherwise it could drop work whose result is
    // not read.
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(OneFrame);

}  // namespace
