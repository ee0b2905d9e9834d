#pragma once
// The VGA shown in an SDL2 window (X11 or Wayland), paced by a 70.086 Hz retrace clock, with the
// window's keyboard as the PC keyboard.

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/vga/vga.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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

class SdlDisplay final : public VgaDisplay {
 public:
  SdlDisplay() = default;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  ~SdlDisplay() override;

  bool Present() override;
  void ModeChanged(const VgaCard& card) override;
  void WaitRetrace(const VgaCard& card) override;
  bool KeyWaiting() override;
  int ReadKey() override;

 private:
  bool StartVideo();
  void OpenWindow();
  void CloseWindow();
  void PumpEvents();
  void Show(const VgaCard& card);
  void FitUpscaledTexture(int width, int height);

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;     // 320 x 200, the picture through the DAC
  SDL_Texture* upscaled_ = nullptr;  // a whole multiple of it, sharp
  int upscaleFactor_ = 0;
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(FRAME_BUFFER_SIZE);
  std::deque<int> keys_;
  RetraceClock clock_;
};

}  // namespace platform
