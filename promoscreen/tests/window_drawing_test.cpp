// SPDX-License-Identifier: GPL-2.0-or-later
// The window's picture drawn frame after frame from the rows that the intro's writes changed is
// the picture drawn whole from the frame buffer, at sizes that hold the box's rows and at one
// that holds each distinct row once.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/display/window_scaler.h"
#include "platform/vga/vga_pixels.h"
#include "promoscreen/palette.h"
#include "promoscreen/raster_bars.h"
#include "promoscreen/scroller.h"
#include "promoscreen/tests/intro_fixture.h"
#include "promoscreen/text_drawing.h"

namespace promoscreen {
namespace {

struct Size {
  int width, height;
};

class WindowDrawing : public testing::IntroFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    const std::string_view message = "Call the board tonight!   ";
    std::copy(message.begin(), message.end(), state->textBuffer.begin());
    state->textLength = static_cast<std::uint16_t>(message.size());
    state->scrollStrip = strip;
    ASSERT_TRUE(platform::SetVideoMode(*vga, 0x13));
    InitPalette(*vga);
    InitRasterBars(*state);
    LoadFont(*state);
    InitScroller(*state);
  }
};

// What a scaler draws of the card, as the window's image holds it.
struct Image {
  explicit Image(const platform::WindowScaler& scaler)
      : box(scaler.Area()),
        distinct(scaler.RowsRepeat()),
        rows(distinct ? scaler.DistinctRowCount() : box.height),
        pixels(static_cast<std::size_t>(box.width) * rows) {}
  void Draw(platform::WindowScaler& scaler, const platform::VgaCard& card) {
    const auto colours = platform::DacColours(card);
    const platform::PixelTarget target{pixels, box.width, rows, box.width};
    if (distinct)
      platform::Ignore(scaler.DrawDistinctRows(card, colours, target));
    else
      platform::Ignore(scaler.Draw(card, colours, target));
  }
  platform::Box box;
  bool distinct;
  int rows;
  std::vector<std::uint32_t> pixels;
};

TEST_P(WindowDrawing, FromTheChangedRowsIsThePictureDrawnWhole) {
  const platform::Box box = platform::Letterbox(GetParam().width, GetParam().height);
  const auto fitted = [&](platform::WindowScaler& scaler) {
    scaler.Resize({0, 0, box.width, box.height}, platform::SharpFactor(box.width, box.height));
  };
  platform::WindowScaler kept;
  fitted(kept);
  Image shown(kept);
  shown.Draw(kept, vga->card);  // the blank screen, before the background is drawn
  DrawBackground(*vga);
  DrawText(*state, *vga, 40, 100, 195, TRANSPARENT, "For the board's callers");
  DrawTextLarge(*state, *vga, 0, 25, 210, TRANSPARENT, "BOARD");
  for (int frame = 0; frame < 90; ++frame) {
    shown.Draw(kept, vga->card);
    platform::WindowScaler fresh;
    fitted(fresh);
    Image whole(fresh);
    whole.Draw(fresh, vga->card);
    ASSERT_EQ(shown.pixels, whole.pixels) << "frame " << frame;
    StepRasterBars(*state, *vga);
    ScrollStep(*state, *vga);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowDrawing,
                         ::testing::Values(Size{640, 480}, Size{960, 720}, Size{1600, 1200}),
                         [](const auto& size) {
                           return std::to_string(size.param.width) + "x" +
                                  std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace promoscreen
