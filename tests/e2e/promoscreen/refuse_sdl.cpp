// SPDX-License-Identifier: GPL-2.0-or-later
// Test helper preloaded into promoscreen: SDL refuses what REFUSE_SDL names. "surface": the
// window's surface is given once, when the window opens, and never again (as when it cannot be
// made for the window's size). "fullscreen": every switch to or from fullscreen fails.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

struct SDL_Window;
struct SDL_Surface;

namespace {

bool Refuses(const char* what) {
  const char* refused = std::getenv("REFUSE_SDL");
  return refused != nullptr && std::strcmp(refused, what) == 0;
}

void SetError(const char* text) {
  using SetErrorFunction = int (*)(const char*, ...);
  static const auto set = reinterpret_cast<SetErrorFunction>(dlsym(RTLD_NEXT, "SDL_SetError"));
  set("%s", text);
}

}  // namespace

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  using GetSurface = SDL_Surface* (*)(SDL_Window*);
  static const auto real = reinterpret_cast<GetSurface>(dlsym(RTLD_NEXT, "SDL_GetWindowSurface"));
  static bool given = false;
  if (!Refuses("surface") || !given) {
    given = true;
    return real(window);
  }
  SetError("the window surface is withheld");
  return nullptr;
}

extern "C" int SDL_SetWindowFullscreen(SDL_Window* window, std::uint32_t flags) {
  using SetFullscreen = int (*)(SDL_Window*, std::uint32_t);
  static const auto real =
      reinterpret_cast<SetFullscreen>(dlsym(RTLD_NEXT, "SDL_SetWindowFullscreen"));
  if (!Refuses("fullscreen")) return real(window, flags);
  SetError("the switch is refused");
  return -1;
}
