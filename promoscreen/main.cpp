// promoscreen: the intro in an SDL window, reading its own executable from disk.

#include <span>
#include <string>

#include "promoscreen/command_line.h"
#include "promoscreen/run_sequence.h"
#include "platform/message_console/i_message_console.h"
#include "platform/display/i_sdl_display.h"
#include "platform/files/i_file_services.h"
#include "platform/process/i_write_signals.h"
#include "platform/vga/i_interrupt_key.h"

namespace {

// --help and --version: the text on standard output, or exit code 1 with the reason.
int Print(const std::string& text) {
  const platform::Status printed = platform::WriteStandardOutputAndClose(text);
  if (!printed) platform::WriteStandardError("promoscreen: " + printed.Why() + "\n");
  return printed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  platform::ReportFileSizeLimitAsError();
  platform::ReportClosedPipeAsError();
  if (const auto information = promoscreen::InformationAsked(arguments)) return Print(*information);
  const promoscreen::DisplayOptions options = promoscreen::ReadDisplayOptions(arguments);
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
