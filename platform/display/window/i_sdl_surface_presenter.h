// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture drawn into the window surface that SDL keeps for a window, the changed rows sent
// with SDL_UpdateWindowSurfaceRects; any video driver has one.

#include <SDL_rect.h>

#include <memory>
#include <vector>

#include "platform/display/window/window_presenter.h"
#include "platform/display/window_scaler.h"
#include "platform/vga/vga_pixels.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform {

class SdlSurfacePresenter final : public WindowPresenter {
 public:
  // The window's surface, or nothing (SDL_GetError says why) when it has none to draw into.
  static std::unique_ptr<SdlSurfacePresenter> Open(SDL_Window* window);
  explicit SdlSurfacePresenter(SDL_Window* window) : window_(window) {}
  SdlSurfacePresenter(const SdlSurfacePresenter&) = delete;
  SdlSurfacePresenter& operator=(const SdlSurfacePresenter&) = delete;
  ~SdlSurfacePresenter() override;

  bool Show(const VgaCard& card) override;
  void WindowChanged() override { surfaceLost_ = true; }
  void Exposed() override { wholeWindowDue_ = true; }

 private:
  bool TakeSurface();
  void SendBands(std::span<const RowBand> bands);

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;  // the window's own, valid until the window changes size
  SDL_Surface* shadow_ = nullptr;   // 32-bit stand-in when the window's pixels are not
  bool surfaceLost_ = true;         // the window changed: take its surface again, clear it
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  bool wholeWindowDue_ = false;  // send every pixel on the next frame (exposed, cleared)
  PixelLayout layout_;
  WindowScaler scaler_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace platform
