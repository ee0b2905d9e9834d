// promoscreen: the intro in an SDL window, reading its own executable from disk.

#include <optional>
#include <string>
#include <string_view>

#include "intro/run_sequence.h"
#include "platform/console/version_text.h"
#include "platform/console/i_intro_console.h"
#include "platform/files/i_intro_files.h"
#include "platform/display/i_sdl_display.h"
#include "platform/io/i_write_signals.h"

namespace {

constexpr std::string_view HELP =
    "usage: promoscreen\n"
    "Shows the board's intro in a window until a key is pressed. The scrolled message is\n"
    "stored in this executable; promoscreen-message shows and replaces it.\n";

// The command line: --help or --version alone is answered with its exit code; any other
// arguments are left to the intro, which reads none.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  std::string answer;
  if (argument == "--help") answer = HELP;
  if (argument == "--version") answer = platform::VersionText("promoscreen");
  if (answer.empty()) return std::nullopt;
  const platform::Status printed = platform::WriteStandardOutputAndClose(answer);
  if (!printed) platform::WriteStandardError("promoscreen: " + printed.Why() + "\n");
  return printed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ReportFileSizeLimitAsError();
  platform::ReportClosedPipeAsError();
  if (const auto answered = AnswerCommandLine(argc, argv)) return *answered;

  platform::SdlDisplay display;
  platform::Vga vga{.card = {}, .display = display};
  platform::LinuxIntroFiles files;
  platform::LinuxIntroConsole console;
  promoscreen::IntroPlatform system{.vga = vga, .files = files, .console = console};
  static promoscreen::IntroState state;
  return promoscreen::RunIntro(state, system);
}
