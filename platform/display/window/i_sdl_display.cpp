// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL window: its presenter, its keys and window events.
#include "platform/display/window/i_sdl_display.h"

#include <SDL.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/window/i_sdl_surface_presenter.h"
#include "platform/display/window/i_x11_shm_presenter.h"
#include "platform/process/i_interrupt_key.h"

namespace platform {

namespace {

constexpr int INITIAL_WIDTH = 640, INITIAL_HEIGHT = 480;
constexpr int CTRL_C = 3;

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Shift, Ctrl, Alt and the lock keys put nothing into the PC keyboard buffer.
bool IsModifierOnly(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// Drivers that show nothing anywhere: with one of them there is no display.
bool ShowsNothing(const char* driver) {
  for (const char* blind : {"dummy", "offscreen", "evdev"})
    if (driver == nullptr || strcasecmp(driver, blind) == 0) return true;
  return false;
}

// A session bus that D-Bus finds without starting one: named in the environment, or the
// user's own in the runtime directory.
bool SessionBusKnown() {
  if (HasEnvironment("DBUS_SESSION_BUS_ADDRESS")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus {};
  return runtime != nullptr && *runtime == '/' &&
         ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

// Settings that SDL reads from the environment while it starts, held only for that time; the
// variables are put back as they were right after.
class EnvironmentWhileStarting {
 public:
  EnvironmentWhileStarting() {
    // In a UTF-8 locale SDL's X11 driver opens an input method for text entry, which reads and
    // parses the locale's whole compose table: most of SDL's start-up time. The intro reads keys,
    // never text.
    Set("LC_ALL", "C");
    // Without a session bus, D-Bus would start one for the display only so that SDL could ask
    // it to keep the screen saver off, which SDL also does through X11.
    if (!SessionBusKnown()) Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  }
  EnvironmentWhileStarting(const EnvironmentWhileStarting&) = delete;
  EnvironmentWhileStarting& operator=(const EnvironmentWhileStarting&) = delete;
  ~EnvironmentWhileStarting() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value, 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool StartVideoDriver() {
  const EnvironmentWhileStarting settings;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool IsAltEnter(const SDL_Keysym& key) {
  return (key.mod & KMOD_ALT) != 0 && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
}

}  // namespace

SdlDisplay::SdlDisplay(WindowSettings settings) : settings_(std::move(settings)) {}

SdlDisplay::~SdlDisplay() {
  CloseWindow();
  StopVideo();
}

bool SdlDisplay::Present() { return videoStarted_ || StartVideo(); }

// A driver named in SDL_VIDEODRIVER is the user's choice and SDL reads it itself; otherwise only
// a desktop counts (Wayland, then X11), and SDL is never left to fall back to another driver.
bool SdlDisplay::StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (HasEnvironment("SDL_VIDEODRIVER")) {
    videoStarted_ = StartVideoDriver() && !ShowsNothing(SDL_GetCurrentVideoDriver());
  } else {
    const bool wayland = HasEnvironment("WAYLAND_DISPLAY"), x11 = HasEnvironment("DISPLAY");
    for (const char* driver : {"wayland", "x11"}) {
      if (videoStarted_ || (std::string(driver) == "wayland" ? !wayland : !x11)) continue;
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
      videoStarted_ = StartVideoDriver();
    }
  }
  if (!videoStarted_) {
    SDL_Quit();
    return false;
  }
  // Should the window surface be needed on X11, its pixels are shared memory already; a renderer
  // would only copy them. Other drivers get SDL's choice.
  if (strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

void SdlDisplay::StopVideo() {
  if (videoStarted_) SDL_Quit();
  videoStarted_ = false;
}

Status SdlDisplay::ModeChanged(const VgaCard& card) {
  if (card.mode == 0x13) return Present() ? OpenWindow() : Status(Done{});
  CloseWindow();
  StopVideo();
  return Done{};
}

// "the x11 display": where the window is, for the lines that report a failure.
std::string SdlDisplay::Where() const {
  return std::string("the ") + SDL_GetCurrentVideoDriver() + " display";
}

Status SdlDisplay::OpenWindow() {
  if (window_) return Done{};
  const std::string where = Where();
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, INITIAL_WIDTH, INITIAL_HEIGHT, flags);
  if (!window_) return Failure{"cannot open a window on " + where + ": " + SDL_GetError()};
  SDL_StopTextInput();  // keys only: no input method
  presenter_ = OpenPresenter();
  if (!presenter_) {
    const std::string why = SDL_GetError();
    CloseWindow();
    return Failure{"cannot draw into a window on " + where + ": " + why};
  }
  return Done{};
}

void SdlDisplay::CloseWindow() {
  if (!window_) return;
  presenter_.reset();
  SDL_DestroyWindow(window_);  // and its surface
  window_ = nullptr;
}

// On X11 the X server repeats the rows itself; elsewhere, and where that cannot be set up, the
// picture goes into SDL's window surface.
std::unique_ptr<WindowPresenter> SdlDisplay::OpenPresenter() {
  if (strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    if (auto presenter = X11ShmPresenter::Open(window_)) {
      onSurface_ = false;
      return presenter;
    }
  }
  onSurface_ = true;
  return SdlSurfacePresenter::Open(window_);
}

Status SdlDisplay::WaitRetrace(const VgaCard& card) {
  clock_.WaitNextTick();
  if (!lost_.empty()) return Failure{lost_};
  return Show(card);
}

// A presenter that can no longer draw (its shared image could not be made for a new size) gives
// way to SDL's window surface for the rest of the run; when that cannot draw either, the window
// would stay black: the run ends and says why.
Status SdlDisplay::Show(const VgaCard& card) {
  if (!presenter_ || presenter_->Show(card)) return Done{};
  if (!onSurface_) {
    presenter_ = std::make_unique<SdlSurfacePresenter>(window_);
    onSurface_ = true;
    if (presenter_->Show(card)) return Done{};
  }
  return Failure{"cannot draw into the window on " + Where() + ": " + SDL_GetError()};
}

// A switch that fails ends the run at the next retrace, as a window that cannot be drawn into.
void SdlDisplay::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    lost_ = std::string("cannot switch the window ") + (fullscreen ? "back from" : "to") +
            " fullscreen on " + Where() + ": " + SDL_GetError();
    return;
  }
  if (presenter_) presenter_->WindowChanged();
}

// Alt+Enter switches fullscreen and is no key of the intro's; every other key but a modifier
// alone is one.
void SdlDisplay::OnKey(const SDL_KeyboardEvent& key) {
  if (IsAltEnter(key.keysym)) {
    if (!key.repeat && window_) ToggleFullscreen();
  } else if (!IsModifierOnly(key.keysym.sym)) {
    keys_.push_back(static_cast<int>(key.keysym.sym & 0xFF));
  }
}

void SdlDisplay::OnWindowEvent(std::uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (presenter_) presenter_->WindowChanged();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (presenter_) presenter_->Exposed();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      keys_.push_back(0);
      break;
    default:
      break;
  }
}

void SdlDisplay::PumpEvents() {
  if (!videoStarted_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN) {
      OnKey(event.key);
    } else if (event.type == SDL_WINDOWEVENT) {
      OnWindowEvent(event.window.event);
    } else if (event.type == SDL_QUIT) {
      keys_.push_back(0);
    }
  }
}

// SDL reads its events when the display may have some for it, and at least once a second for
// what it does on its own while it reads (such as keeping the screen saver off).
bool SdlDisplay::KeyWaiting() {
  constexpr int FRAMES_BETWEEN_READS = 70;
  if (!presenter_ || presenter_->EventsMayWait() || ++framesUnread_ >= FRAMES_BETWEEN_READS) {
    framesUnread_ = 0;
    PumpEvents();
  }
  return !keys_.empty() || InterruptWaiting();
}

int SdlDisplay::ReadKey() {
  for (;;) {
    PumpEvents();
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (TakeInterrupt()) return CTRL_C;
    if (!videoStarted_) return 0;  // no keyboard without a window
    SDL_WaitEventTimeout(nullptr, 50);
  }
}

}  // namespace platform
