// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen: the intro in an SDL window, reading its own executable from disk.

#include <span>

#include "platform/console/i_message_console.h"
#include "platform/display/window/i_sdl_display.h"
#include "platform/file_services/i_file_services.h"
#include "platform/process/i_interrupt_key.h"
#include "platform/process/i_process_setup.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/command_line.h"
#include "promoscreen/run_sequence.h"

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  if (const auto information = promoscreen::InformationAsked(arguments))
    return platform::PrintAndEnd("promoscreen", *information);
  const promoscreen::DisplayOptions options = promoscreen::ReadDisplayOptions(arguments);
  // Ctrl-C in the terminal ends the intro like any key, from the first moment of the window.
  platform::CountInterruptAsKey();
  platform::SdlDisplay display(
      {.title = promoscreen::WindowTitle(), .fullscreen = options.fullscreen});
  platform::Vga vga{.card = {}, .display = display};
  platform::LinuxFileServices files;
  platform::LinuxMessageConsole console;
  promoscreen::IntroPlatform system{.vga = vga, .files = files, .console = console};
  static promoscreen::IntroState state;
  return promoscreen::RunIntro(state, system);
}
