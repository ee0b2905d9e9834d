// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas of the web page: the scaled picture written into the module's memory, then put into
// the canvas as ImageData, row bands at a time.
#include "platform/display/web/i_web_display.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::uint32_t OPAQUE_BLACK = 0xFF000000;

// Rows first to last - 1 of the canvas from `pixels`, `width` pixels a row. The canvas is the
// one the page handed to the module; every pixel put is opaque, so the canvas is opaque, which
// spares the browser blending it with the page each frame it changes.
// clang-format off
EM_JS(void, PutCanvasRows, (const std::uint32_t* pixels, int width, int first, int last), {
  const rows = new Uint8ClampedArray(HEAPU8.buffer, pixels + first * width * 4,
                                     (last - first) * width * 4);
  const context = Module['canvas'].getContext('2d', {alpha: false});
  context.putImageData(new ImageData(rows, width, last - first), 0, first);
});

// The canvas `width` x `height` pixels at (x, y) of its parent, which is `areaWidth` x
// `areaHeight`: 1. Where that does not fall on whole pixels of the page's CSS, which the browser
// would round, the canvas takes the whole parent instead: 0.
EM_JS(int, PlaceCanvas, (int x, int y, int width, int height, int areaWidth, int areaHeight), {
  const canvas = Module['canvas'];
  const style = canvas.style;
  const css = [x, y, width, height].map(value => value / devicePixelRatio);
  const placed = css.every(Number.isInteger);
  canvas.width = placed ? width : areaWidth;
  canvas.height = placed ? height : areaHeight;
  style.left = placed ? css[0] + 'px' : '0';
  style.top = placed ? css[1] + 'px' : '0';
  style.width = placed ? css[2] + 'px' : '100%';
  style.height = placed ? css[3] + 'px' : '100%';
  return placed ? 1 : 0;
});
// clang-format on

// Each DAC entry as the RGBA bytes of a canvas pixel (red first in memory), opaque.
std::array<std::uint32_t, 256> CanvasColours(const VgaCard& card) {
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = OPAQUE_BLACK | std::uint32_t{DacTo8Bit(card.dac[i * 3 + 2])} << 16 |
                 std::uint32_t{DacTo8Bit(card.dac[i * 3 + 1])} << 8 | DacTo8Bit(card.dac[i * 3]);
  return colours;
}

}  // namespace

// A canvas of the picture's size spares the browser the black bars' pixels each frame.
void WebDisplay::Resize(int width, int height, Fit fit) {
  width_ = width;
  height_ = height;
  fit_ = fit;
  blank_ = true;
  Box box = Letterbox(width, height);
  const int factor = SharpFactor(box.width, box.height);
  if (fit == Fit::Placed && PlaceCanvas(box.x, box.y, box.width, box.height, width, height) == 1) {
    canvasWidth_ = box.width;
    canvasHeight_ = box.height;
    box.x = box.y = 0;
  } else {
    canvasWidth_ = width;
    canvasHeight_ = height;
  }
  pixels_.assign(static_cast<std::size_t>(canvasWidth_) * static_cast<std::size_t>(canvasHeight_),
                 OPAQUE_BLACK);
  if (fit == Fit::OwnPixels) {
    scaler_.Resize({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, 1);
  } else {
    scaler_.Resize(box, factor);
  }
  PutRows(0, canvasHeight_);  // the letterbox bars, or black
}

void WebDisplay::PutRows(int first, int last) const {
  if (last > first) PutCanvasRows(pixels_.data(), canvasWidth_, first, last);
}

void WebDisplay::Show(const VgaCard& card, int width, int height, Fit fit) {
  if (width < 1 || height < 1) return;
  if (width != width_ || height != height_ || fit != fit_) Resize(width, height, fit);
  if (card.mode != 0x13) {  // text mode: black
    if (!blank_) {
      std::fill(pixels_.begin(), pixels_.end(), OPAQUE_BLACK);
      PutRows(0, canvasHeight_);
    }
    blank_ = true;
    scaler_.Invalidate();
    return;
  }
  blank_ = false;
  const auto colours = CanvasColours(card);
  const PixelTarget target{pixels_, canvasWidth_, canvasHeight_, canvasWidth_};
  for (const RowBand& band : scaler_.Draw(card, colours, target)) PutRows(band.first, band.last);
}

}  // namespace platform
