// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix: writes today's calendar bulletin for the board and reports on the console, or with
// --preview writes a day's bulletin to standard output.

#include <span>
#include <vector>

#include "kalendix/command_line.h"
#include "kalendix/failure_notice.h"
#include "kalendix/run_kalendix.h"
#include "platform/console/i_terminal.h"
#include "platform/dos/i_linux_dos.h"
#include "platform/dos/preview_dos.h"
#include "platform/process/i_process_setup.h"
#include "platform/speaker/headless_speaker.h"
#include "platform/speaker/i_speaker.h"
#include "platform/stdio/i_stdio.h"

namespace {

constexpr const char* PROGRAM = "kalendix";

// The run that writes the bulletin and shows its report.
int Run(int argc, char** argv) {
  auto dos = platform::MakeLinuxDos(argc, argv, PROGRAM);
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
  // After success, how the bulletin was written where that is not as usual; after a failure,
  // the line naming it stays the last.
  if (exitCode == 0) platform::WriteStandardError(kalendix::runNotes(*dos));
  return exitCode;
}

// The same run with the bulletin of `preview`'s day on standard output: no file is written, no
// directory entered, no lock taken, and nothing is shown but a failure's line. The arguments
// after --preview name the configuration.
int Preview(const kalendix::PreviewAsked& preview, std::span<char*> arguments) {
  if (platform::StandardOutputIsTerminal()) {
    return platform::UsageFailure(PROGRAM, kalendix::USAGE_LINES,
                                  "--preview writes the bulletin's bytes (code page 437, with "
                                  "their @X codes) to standard output: show them with "
                                  "bulletin-view (kalendix --preview | bulletin-view)");
  }
  std::vector<char*> configuration{arguments.front()};
  configuration.insert(configuration.end(), arguments.begin() + 2, arguments.end());
  auto dos = platform::MakePreviewDos(
      platform::MakeLinuxDos(static_cast<int>(configuration.size()), configuration.data(), PROGRAM),
      preview.day, platform::WriteStandardOutput);
  auto device = platform::MakeNoticeOnlyConsoleDevice();
  platform::SilentSpeaker speaker;
  platform::Console console(*device);
  kalendix::KalendixState state;
  state.previewOption = arguments[1];
  kalendix::KalendixPlatform kalendixPlatform{*dos, console, speaker};
  const int exitCode = kalendix::runKalendix(state, kalendixPlatform);
  platform::Ignore(console.Finish(kalendix::failureNotice(state)));
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);
  const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
  if (const auto information = kalendix::informationAsked(arguments.subspan(1))) {
    return platform::PrintAndEnd(PROGRAM, *information);
  }
  const auto preview = kalendix::previewAsked(arguments.subspan(1));
  if (!preview) return platform::UsageFailure(PROGRAM, kalendix::USAGE_LINES, preview.Why());
  if (*preview) return Preview(**preview, arguments);
  return Run(argc, argv);
}
