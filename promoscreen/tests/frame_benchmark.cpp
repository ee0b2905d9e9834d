// SPDX-License-Identifier: GPL-2.0-or-later
// One frame as the window shows it: the bar step, the scroller step, and the scaler drawing the
// changed rows into the window's shared image at 640x480, 960x720 and 1600x1200 (the box's rows,
// or where rows repeat the distinct rows, which the display repeats); and the picture through
// the DAC alone, as the renderer takes it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/display/window_scaler.h"
#include "platform/vga/vga_pixels.h"
#include "promoscreen/raster_bars.h"
#include "promoscreen/scroller.h"
#include "promoscreen/text_drawing.h"

namespace {

struct RunningIntro {
  RunningIntro() {
    const std::string_view message = "Call MARLIN BBS today!                 ";
    std::copy(message.begin(), message.end(), state->textBuffer.begin());
    state->textLength = static_cast<std::uint16_t>(message.size());
    state->scrollStrip = strip;
    platform::Ignore(platform::SetVideoMode(*vga, 0x13));
    promoscreen::InitPalette(*vga);
    promoscreen::DrawBackground(*vga);
    promoscreen::InitRasterBars(*state);
    promoscreen::LoadFont(*state);
    promoscreen::InitScroller(*state);
  }
  void Step() {
    promoscreen::StepRasterBars(*state, *vga);
    promoscreen::ScrollStep(*state, *vga);
  }
  platform::HeadlessDisplay display{{}};
  std::unique_ptr<platform::Vga> vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
  std::unique_ptr<promoscreen::IntroState> state = std::make_unique<promoscreen::IntroState>();
  std::vector<std::uint8_t> strip = std::vector<std::uint8_t>(promoscreen::SCROLL_STRIP_SIZE);
};

void WindowFrame(benchmark::State& bench) {
  const int width = static_cast<int>(bench.range(0)), height = static_cast<int>(bench.range(1));
  RunningIntro intro;
  platform::WindowScaler scaler;
  const platform::Box box = platform::Letterbox(width, height);
  scaler.Resize({0, 0, box.width, box.height}, platform::SharpFactor(box.width, box.height));
  const bool distinctOnly = scaler.RowsRepeat();
  const int rows = distinctOnly ? scaler.DistinctRowCount() : box.height;
  std::vector<std::uint32_t> image(static_cast<std::size_t>(box.width) * rows);
  const platform::PixelTarget target{image, box.width, rows, box.width};
  std::size_t drawn = 0;
  for (auto _ : bench) {
    intro.Step();
    const auto colours = platform::DacColours(intro.vga->card);
    const platform::VgaCard& card = intro.vga->card;
    for (const platform::RowBand& band : distinctOnly
                                             ? scaler.DrawDistinctRows(card, colours, target)
                                             : scaler.Draw(card, colours, target))
      drawn += static_cast<std::size_t>(band.last - band.first);
    benchmark::DoNotOptimize(image.data());
  }
  bench.counters["rows drawn"] =
      benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
  bench.counters["distinct rows only"] = distinctOnly ? 1 : 0;
}
BENCHMARK(WindowFrame)->Args({640, 480})->Args({960, 720})->Args({1600, 1200});

}  // namespace
