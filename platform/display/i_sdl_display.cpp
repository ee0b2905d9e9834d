// The VGA in an SDL2 window: the retrace clock, the letterboxed picture and the keyboard.
#include "platform/display/i_sdl_display.h"

#include <SDL.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/vga/vga_pixels.h"

namespace platform {

namespace {

// Shows the card's picture in a resizable desktop window at the VGA's retrace rate. ModeChanged
// opens the window for mode 13h and, for other modes, closes it and shuts SDL down. WaitRetrace
// sleeps until the next tick and then draws, first enlarging by a whole factor and then smoothing
// into a 4:3 box. Key presses, close requests and Ctrl-C all reach the caller as keys through
// KeyWaiting and ReadKey.
constexpr std::int64_t NANOS_PER_SECOND = 1'000'000'000;
// 70.086 Hz: 70086 ticks every 1000 seconds exactly.
constexpr std::uint64_t TICKS_PER_CYCLE = 70086;
constexpr std::int64_t CYCLE_NANOS = 1000 * NANOS_PER_SECOND;
constexpr int INITIAL_WIDTH = 640, INITIAL_HEIGHT = 480;
constexpr int MAX_UPSCALE = 8;
constexpr int CTRL_C = 3;

// A signal handler may do very little, so OnInterrupt only sets this flag; the key functions read
// it later in normal code.
volatile sig_atomic_t interruptPending = 0;
struct sigaction previousInterrupt {};

void OnInterrupt(int) { interruptPending = 1; }

std::int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * NANOS_PER_SECOND + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline) {
  const timespec at{static_cast<time_t>(deadline / NANOS_PER_SECOND),
                    static_cast<long>(deadline % NANOS_PER_SECOND)};
  // A signal such as Ctrl-C ends the sleep early. Since the deadline is absolute, the same call
  // can be repeated without making the wait longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Shift, Ctrl, Alt and the lock keys put nothing into the PC keyboard buffer.
bool IsModifierOnly(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE:
    case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// A GL renderer that the CPU emulates (Mesa's llvmpipe, e.g. on a virtual desktop) costs far
// more than SDL's own software renderer.
bool IsEmulatedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string name = info.name ? info.name : "";
  // The prefix also matches the OpenGL ES renderers, whose names start the same way.
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned GL_RENDERER = 0x1F01;
  // Asking SDL for the function avoids linking to a GL library.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* description = getString ? getString(GL_RENDERER) : nullptr;
  if (!description) return false;
  const std::string text(reinterpret_cast<const char*>(description));
  for (const char* emulated : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (text.find(emulated) != std::string::npos) return true;
  return false;
}

// The largest 4:3 rectangle centred in the output.
SDL_Rect Letterbox(int width, int height) {
  SDL_Rect box{0, 0, width, height};
  // Cross-multiplied to compare the ratios without division. 1920 x 1080 is wider than 4:3 (5760 >
  // 4320), so the box is 1440 wide and starts at x = 240.
  if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
    box.w = height * 4 / 3;
    box.x = (width - box.w) / 2;
  } else {
    box.h = width * 3 / 4;
    box.y = (height - box.h) / 2;
  }
  return box;
}

}  // namespace

std::int64_t RetraceClock::TickTime(std::uint64_t tick) {
  // Whole cycles are split off so that the product below fits 64 bits: rest * CYCLE_NANOS stays
  // under 7.1e16, while an unsplit tick count would overflow after about 36 hours. Each time is
  // computed from the tick number, so rounding does not add up. Tick 1 is at 14268184 ns.
  const auto cycles = static_cast<std::int64_t>(tick / TICKS_PER_CYCLE);
  const auto rest = static_cast<std::int64_t>(tick % TICKS_PER_CYCLE);
  return cycles * CYCLE_NANOS + rest * CYCLE_NANOS / static_cast<std::int64_t>(TICKS_PER_CYCLE);
}

std::uint64_t RetraceClock::TickAfter(std::int64_t elapsed) {
  if (elapsed < 0) return 0;
  const auto cycles = static_cast<std::uint64_t>(elapsed / CYCLE_NANOS);
  const auto rest = static_cast<std::uint64_t>(elapsed % CYCLE_NANOS);
  // The division gives an estimate that may be low, as TickTime rounds down too. The loop then
  // moves on to the first tick strictly later than `elapsed`; for 0 that is tick 1.
  std::uint64_t tick = cycles * TICKS_PER_CYCLE + rest * TICKS_PER_CYCLE / CYCLE_NANOS;
  while (TickTime(tick) <= elapsed) ++tick;
  return tick;
}

std::uint64_t RetraceClock::WaitNextTick() {
  const std::int64_t now = MonotonicNow();
  // The first call does not wait: it sets the origin from which later ticks are counted.
  if (!started_) {
    started_ = true;
    start_ = now;
    lastTick_ = 0;
    return 0;
  }
  // A late caller skips the ticks it missed: 50 ms after the start the next one is tick 4, even if
  // the last was tick 1. The lower bound keeps ticks strictly rising.
  const std::uint64_t tick = std::max(TickAfter(now - start_), lastTick_ + 1);
  SleepUntil(start_ + TickTime(tick));
  lastTick_ = tick;
  return tick;
}

SdlDisplay::~SdlDisplay() {
  // The window and its textures must go before SDL_Quit ends the video system they belong to.
  CloseWindow();
  if (videoStarted_) SDL_Quit();
}

bool SdlDisplay::Present() { return videoStarted_ || StartVideo(); }

// Only a real desktop counts: SDL is never left to fall back to a dummy, off-screen or
// console driver.
bool SdlDisplay::StartVideo() {
  const bool wayland = HasEnvironment("WAYLAND_DISPLAY"), x11 = HasEnvironment("DISPLAY");
  if (!wayland && !x11) return false;
  // Without this SDL would install its own SIGINT handler and report Ctrl-C as a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // RetraceClock sets the pace; waiting for the monitor's refresh as well would hold the picture
  // to that rate.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  for (const char* driver : {"wayland", "x11"}) {
    if (std::string(driver) == "wayland" ? !wayland : !x11) continue;
    // Override priority beats a driver named in the environment, so just the desktop drivers of
    // this list are tried, Wayland first.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      videoStarted_ = true;
      return true;
    }
  }
  SDL_Quit();
  return false;
}

void SdlDisplay::ModeChanged(const VgaCard& card) {
  if (card.mode == 0x13) {
    if (Present()) OpenWindow();
  } else {
    CloseWindow();
    if (videoStarted_) SDL_Quit();
    // Lets the next Present start the video system afresh.
    videoStarted_ = false;
  }
}

void SdlDisplay::OpenWindow() {
  // Setting mode 13h again keeps the open window. It also keeps previousInterrupt from being
  // overwritten with our own handler.
  if (window_) return;
  // Ctrl-C counts as a key from the moment the window can be seen, so the handler comes first.
  interruptPending = 0;
  struct sigaction onInterrupt {};
  onInterrupt.sa_handler = OnInterrupt;
  sigemptyset(&onInterrupt.sa_mask);
  sigaction(SIGINT, &onInterrupt, &previousInterrupt);
  window_ = SDL_CreateWindow("promoscreen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             INITIAL_WIDTH, INITIAL_HEIGHT, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    return;
  }
  // Render target support is asked for because the enlarged picture is drawn into a texture first.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ && IsEmulatedGl(renderer_)) {
    // SDL allows one renderer per window, so this one must be destroyed before the software
    // renderer can be created.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               SCREEN_WIDTH, SCREEN_HEIGHT);
    if (frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }
}

void SdlDisplay::CloseWindow() {
  if (!window_) return;
  sigaction(SIGINT, &previousInterrupt, nullptr);
  // Textures go before their renderer, since destroying a renderer frees its textures and would
  // leave these pointers dangling.
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  // Cleared pointers make a second CloseWindow do nothing and let OpenWindow start over.
  upscaled_ = frame_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  upscaleFactor_ = 0;
}

void SdlDisplay::WaitRetrace(const VgaCard& card) {
  clock_.WaitNextTick();
  Show(card);
}

// The smallest whole enlargement that covers the letterbox, so the smoothing step only shrinks.
void SdlDisplay::FitUpscaledTexture(int width, int height) {
  const SDL_Rect box = Letterbox(width, height);
  // Divisions round up. A 1440 x 1080 box needs 5 across and 6 down, so the factor is 6 and the
  // texture 1920 x 1200.
  int factor = std::max({1, (box.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH,
                         (box.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT});
  // Beyond a box of 2560 x 1600 this cap wins, and the smoothing step enlarges after all.
  factor = std::min(factor, MAX_UPSCALE);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0) {
    while (factor > 1 && (SCREEN_WIDTH * factor > info.max_texture_width ||
                          SCREEN_HEIGHT * factor > info.max_texture_height))
      --factor;
  }
  // Called for each frame, so the texture is rebuilt only when the factor changes, not at every
  // small resize.
  if (factor == upscaleFactor_ && upscaled_) return;
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor);
  if (upscaled_) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
  // With no texture, Show draws the small frame straight into the box, and the next frame tries
  // again.
  upscaleFactor_ = upscaled_ ? factor : 0;
}

void SdlDisplay::Show(const VgaCard& card) {
  if (!renderer_ || !frame_) return;
  int width = 0, height = 0;
  // The size is read afresh for each frame, so a resized window needs no event handling of its
  // own.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
    return;
  FitUpscaledTexture(width, height);
  FrameToXrgb8888(card, pixels_.data());
  SDL_UpdateTexture(frame_, nullptr, pixels_.data(), SCREEN_WIDTH * sizeof(std::uint32_t));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const SDL_Rect box = Letterbox(width, height);
  // Two steps: the nearest-scaled copy keeps the pixels sharp, then the linear one fits them to a
  // box that need not be a whole multiple of 320 x 200.
  if (upscaled_ && SDL_SetRenderTarget(renderer_, upscaled_) == 0) {
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    // The target must be the window again before the clear, or the bars beside the picture would
    // keep old contents.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, upscaled_, nullptr, &box);
  } else {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, &box);
  }
  SDL_RenderPresent(renderer_);
}

void SdlDisplay::PumpEvents() {
  if (!videoStarted_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN && !IsModifierOnly(event.key.keysym.sym)) {
      // Keysyms of printable keys are their unshifted characters, so the A key gives 0x61 with or
      // without Shift.
      keys_.push_back(static_cast<int>(event.key.keysym.sym & 0xFF));
    } else if (event.type == SDL_QUIT ||
               (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      // Closing the window counts as a key with value 0, so a loop waiting for a key ends.
      keys_.push_back(0);
    }
  }
}

bool SdlDisplay::KeyWaiting() {
  PumpEvents();
  // Only looks: the key or the interrupt stays pending until ReadKey takes it.
  return !keys_.empty() || interruptPending;
}

int SdlDisplay::ReadKey() {
  for (;;) {
    PumpEvents();
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (interruptPending) {
      // Cleared so that one interrupt is read once; queued keys are handed out before it.
      interruptPending = 0;
      return CTRL_C;
    }
    if (videoStarted_) {
      // The null argument leaves the event in SDL's queue for PumpEvents. The wait is limited to
      // 50 ms because Ctrl-C sets a flag and sends no SDL event, so the loop must look again by
      // itself.
      SDL_WaitEventTimeout(nullptr, 50);
    } else {
      return 0;  // no keyboard without a window
    }
  }
}

}  // namespace platform
