// Test helper preloaded into promoscreen: SDL gives the window's surface once, when the window
// opens, and never again, as when the surface cannot be made for the window's size.
#include <dlfcn.h>

struct SDL_Window;
struct SDL_Surface;

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  using GetSurface = SDL_Surface* (*)(SDL_Window*);
  using SetError = int (*)(const char*, ...);
  static const auto real = reinterpret_cast<GetSurface>(dlsym(RTLD_NEXT, "SDL_GetWindowSurface"));
  static const auto setError = reinterpret_cast<SetError>(dlsym(RTLD_NEXT, "SDL_SetError"));
  static bool given = false;
  if (!given) {
    given = true;
    return real(window);
  }
  setError("the window surface is withheld");
  return nullptr;
}
