// promoscreen: the intro in an SDL window, reading its own executable from disk.

#include "intro/run_sequence.h"
#include "platform/console/i_intro_console.h"
#include "platform/files/i_intro_files.h"
#include "platform/display/i_sdl_display.h"

int main() {
  platform::SdlDisplay display;
  platform::Vga vga{.card = {}, .display = display};
  platform::LinuxIntroFiles files;
  platform::LinuxIntroConsole console;
  promoscreen::IntroPlatform system{.vga = vga, .files = files, .console = console};
  static promoscreen::IntroState state;
  return promoscreen::RunIntro(state, system);
}
