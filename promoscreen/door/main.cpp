// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-door: the intro in a caller's terminal, as a door that board software starts on
// standard input and output or on a telnet socket.
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/i_process_setup.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/door/door_options.h"
#include "promoscreen/door/door_run.h"

namespace {

// Starts the door: sets up the process, answers requests for information, parses the options and
// hands them to RunDoor in a DoorState. Each step can end the program before the next, so RunDoor
// sees options that have parsed, and its result becomes the exit code.
constexpr const char* PROGRAM = "promoscreen-door";

constexpr const char* HELP =
    "Shows the promoscreen intro in the caller's terminal until a key, a hang-up or the time\n"
    "limit.\n\n"
    "  --encoding E     auto (ask the terminal; the default), ansi16 (80x25, 16 colours),\n"
    "                   ansi256, truecolor, sixel (320x200), sixel2x (640x400)\n"
    "  --charset C      cp437 (the default) or utf8, for the characters of ansi16/256/truecolor\n"
    "  --seconds N      end after N seconds (default: one pass of the message; 0: no limit)\n"
    "  --door32 FILE    the line a DOOR32.SYS file names (0 local, 2 a telnet socket)\n"
    "  --frame N        write frame N as one whole screen to standard output, and end\n"
    "  --frames A-B     write frames A to B, each as what changed, to standard output\n"
    "  --message FILE   scroll this UTF-8 text instead (--bytes: its bytes as glyphs)\n"
    "  --exe PATH       the promoscreen whose message to use\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes first, so that a stop signal during the run is a request and the door still gets to
  // restore the caller's screen.
  platform::SetUpProcess(platform::OnStopSignal::RequestAStop);

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Answered before the options are parsed, so a request for help does not depend on the other
  // arguments being valid.
  if (const auto answered = platform::AnswerInformationAsked(
          PROGRAM, std::string(promoscreen::DOOR_USAGE) + "\n" + HELP, args))
    return *answered;
  auto options = promoscreen::ParseDoorOptions(args);
  if (!options) return platform::UsageFailure(PROGRAM, promoscreen::DOOR_USAGE, options.Why());
  promoscreen::DoorState state;
  // The parsed options are not used again here, so they are moved.
  state.options = std::move(*options);
  return promoscreen::RunDoor(state);
}
