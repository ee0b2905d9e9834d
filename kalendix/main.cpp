// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix: writes today's calendar bulletin for the board and reports on the console.

#include <span>

#include "kalendix/command_line.h"
#include "kalendix/failure_notice.h"
#include "kalendix/run_kalendix.h"
#include "platform/console/i_terminal.h"
#include "platform/dos/i_linux_dos.h"
#include "platform/process/i_process_setup.h"
#include "platform/speaker/i_speaker.h"
#include "platform/stdio/i_stdio.h"

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);
  const std::span<char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const auto information = kalendix::informationAsked(arguments.subspan(1))) {
    return platform::PrintAndEnd("kalendix", *information);
  }
  auto dos = platform::MakeLinuxDos(argc, argv);
  auto device = platform::MakeConsoleDevice();
  auto speaker = platform::MakeSpeaker();
  platform::Console console(*device);
  kalendix::KalendixState state;
  kalendix::KalendixPlatform kalendixPlatform{*dos, console, *speaker};
  const int exitCode = kalendix::runKalendix(state, kalendixPlatform);
  // A report that cannot be shown loses only the report: the bulletin stands, and the exit code
  // still says so. After a failure, standard error has already named it.
  if (const platform::Status shown = console.Finish(kalendix::failureNotice(state));
      !shown && exitCode == 0)
    platform::WriteStandardError("kalendix: " + shown.Why() +
                                 "; the bulletin was written, its report is lost\n");
  return exitCode;
}
