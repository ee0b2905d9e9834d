#pragma once
// The VGA shown in an SDL2 window (Wayland or X11, or the video driver that SDL_VIDEODRIVER
// names), paced by a 70.086 Hz retrace clock, with the window's keyboard as the PC keyboard.
// Alt+Enter switches between window and fullscreen.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/window_presenter.h"
#include "platform/vga/vga.h"

struct SDL_Window;
struct SDL_KeyboardEvent;

namespace platform {

// The retraces of mode 13h: ticks at 70.086 Hz from the first wait, on the monotonic clock.
class RetraceClock {
 public:
  // Sleeps until the first tick after now and returns its number; a late caller skips the
  // ticks it missed rather than catching up.
  std::uint64_t WaitNextTick();

  // When tick `tick` comes, in nanoseconds after tick 0.
  static std::int64_t TickTime(std::uint64_t tick);
  // The first tick strictly after `elapsed` nanoseconds.
  static std::uint64_t TickAfter(std::int64_t elapsed);

 private:
  bool started_ = false;
  std::int64_t start_ = 0;
  std::uint64_t lastTick_ = 0;
};

// How the window starts: its title, and whether it covers the whole screen.
struct WindowSettings {
  std::string title = "promoscreen";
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
  void WaitRetrace(const VgaCard& card) override;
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
  void Show(const VgaCard& card);

  WindowSettings settings_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  bool onSurface_ = false;  // presenter_ draws into SDL's window surface, which any driver has
  std::deque<int> keys_;
  RetraceClock clock_;
};

}  // namespace platform
