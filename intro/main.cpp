// promoscreen: the intro in an SDL window, reading its own executable from disk.

#include <span>

#include "intro/display_options.h"
#include "intro/run_sequence.h"
#include "platform/i_intro_system.h"
#include "platform/i_sdl_display.h"
#include "platform/vga/i_interrupt_key.h"

int main(int argc, char** argv) {
  const promoscreen::DisplayOptions options = promoscreen::ReadDisplayOptions(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  // Ctrl-C in the terminal ends the intro like any key, from the first moment of the window.
  platform::CountInterruptAsKey();
  platform::SdlDisplay display(
      {.title = promoscreen::WindowTitle(), .fullscreen = options.fullscreen});
  platform::Vga vga{.card = {}, .display = display};
  platform::LinuxIntroFiles files;
  platform::LinuxIntroConsole console;
  promoscreen::IntroPlatform system{.vga = vga, .files = files, .console = console};
  static promoscreen::IntroState state;
  return promoscreen::RunIntro(state, system);
}
