// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture in an X11 window through shared memory, sent as few requests as the changed rows
// allow: in bands of the box's rows, or, where each row of the scaled picture shows on several
// window rows, held once and repeated there by the X server, so that a large window costs
// hardly more to keep up than a small one.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/window/put_plan.h"
#include "platform/display/window/window_presenter.h"
#include "platform/display/window_scaler.h"
#include "platform/vga/vga_pixels.h"

struct SDL_Window;

namespace platform {

class X11ShmPresenter final : public WindowPresenter {
  struct Connection;  // the display, window, GC and shared image, in Xlib's types
  struct Opening {    // the constructor's key, which only Open holds
    explicit Opening() = default;
  };

 public:
  // A presenter for an SDL window on a local X11 display with shared memory and 32-bit TrueColor
  // pixels (of whole bytes, or of any runs of bits such as 10 a channel), or on any X11 display
  // with pixels of the second kind, which SDL's window surface does not know; nothing otherwise.
  static std::unique_ptr<X11ShmPresenter> Open(SDL_Window* window);
  X11ShmPresenter(Opening, std::unique_ptr<Connection> connection, SDL_Window* window);
  X11ShmPresenter(const X11ShmPresenter&) = delete;
  X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;
  ~X11ShmPresenter() override;

  bool Show(const VgaCard& card) override;
  void WindowChanged() override { sizeDue_ = true; }
  void Exposed() override { wholeWindowDue_ = true; }
  bool EventsMayWait() override;

 private:
  bool Fit(int width, int height);
  void ClearLetterbox();
  void SendPuts();
  void Put(int source, int target, int height, bool reported);

  std::unique_ptr<Connection> x_;
  SDL_Window* window_;
  int width_ = 0, height_ = 0;
  Box box_;           // where the picture goes in the window
  RowLayout layout_;  // how the image's rows show in the box
  bool sizeDue_ = true;
  bool wholeWindowDue_ = true;
  WindowScaler scaler_;
  std::vector<RowPut> puts_;
};

}  // namespace platform
