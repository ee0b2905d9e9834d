// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The VGA shown in an SDL2 window (Wayland or X11, or the video driver that SDL_VIDEODRIVER
// names), paced by a 70.086 Hz retrace clock, with the window's keyboard as the PC keyboard.
// Alt+Enter switches between window and fullscreen.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/window/i_retrace_clock.h"
#include "platform/display/window/window_presenter.h"
#include "platform/vga/vga.h"

struct SDL_Window;
struct SDL_KeyboardEvent;

namespace platform {

// How the window starts: its title (the program's own), and whether it covers the whole screen.
struct WindowSettings {
  std::string title;
  bool fullscreen = false;
};

class SdlDisplay final : public VgaDisplay {
 public:
  explicit SdlDisplay(WindowSettings settings);
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  ~SdlDisplay() override;

  bool Present() override;
  Status ModeChanged(const VgaCard& card) override;
  Status WaitRetrace(const VgaCard& card) override;
  bool KeyWaiting() override;
  int ReadKey() override;

 private:
  bool StartVideo();
  void StopVideo();
  Status OpenWindow();
  void CloseWindow();
  void PumpEvents();
  void OnKey(const SDL_KeyboardEvent& key);
  void OnWindowEvent(std::uint8_t event);
  void ToggleFullscreen();
  std::unique_ptr<WindowPresenter> OpenPresenter();
  Status Show(const VgaCard& card);
  std::string Where() const;

  WindowSettings settings_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  bool onSurface_ = false;  // presenter_ draws into SDL's window surface, which any driver has
  std::string lost_;        // why the picture can no longer be shown; empty while it can
  std::deque<int> keys_;
  int framesUnread_ = 0;  // key checks since SDL last read its events
  RetraceClock clock_;
};

}  // namespace platform
