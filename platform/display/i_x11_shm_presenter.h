#pragma once
// The picture in an X11 window through shared memory, each distinct row of the scaled picture
// held once and put by the X server on every window row that repeats it, so that a large window
// costs hardly more to keep up than a small one.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/window_presenter.h"
#include "platform/display/window_scaler.h"
#include "platform/vga/vga_pixels.h"

struct SDL_Window;

namespace platform {

class X11ShmPresenter final : public WindowPresenter {
 public:
  // A presenter for an SDL window on a local X11 display with shared memory and 32-bit TrueColor
  // pixels (of whole bytes, or of any runs of bits such as 10 a channel), or on any X11 display
  // with pixels of the second kind, which SDL's window surface does not know; nothing otherwise.
  static std::unique_ptr<X11ShmPresenter> Open(SDL_Window* window);
  X11ShmPresenter(const X11ShmPresenter&) = delete;
  X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;
  ~X11ShmPresenter() override;

  bool Show(const VgaCard& card) override;
  void WindowChanged() override { sizeDue_ = true; }
  void Exposed() override { wholeWindowDue_ = true; }

 private:
  struct Connection;  // the display, window, GC and shared image, in Xlib's types
  // Distinct row `source` of the image put on window rows `target` to `target` + `height` - 1.
  struct RowPut {
    int source, target, height;
  };
  explicit X11ShmPresenter(std::unique_ptr<Connection> connection, SDL_Window* window);
  bool Fit(int width, int height);
  void ClearLetterbox();
  void AddPuts(RowBand distinctRows);
  void SendPuts();

  std::unique_ptr<Connection> x_;
  SDL_Window* window_;
  int width_ = 0, height_ = 0;
  bool sizeDue_ = true;
  bool wholeWindowDue_ = true;
  WindowScaler scaler_;
  std::vector<RowPut> puts_;
};

}  // namespace platform
