// SPDX-License-Identifier: GPL-2.0-or-later
// bulletin-view: shows a file with the board's @X colour codes as callers see it, in a
// terminal or as a web page; without a FILE, or with -, what standard input brings.
#include <string>
#include <string_view>
#include <vector>

#include "bulletin-view/command_line.h"
#include "bulletin-view/view_run.h"
#include "platform/process/i_process_setup.h"
#include "platform/stdio/i_stdio.h"

namespace {

constexpr const char* PROGRAM = "bulletin-view";

constexpr const char* HELP =
    "Shows a file with @X colour codes (a bulletin, a display file) as the board shows it;\n"
    "without FILE, or with -, the one on standard input (kalendix --preview | bulletin-view).\n\n"
    "  --ansi          UTF-8 with terminal colours (the default on a terminal)\n"
    "  --text          UTF-8 without colours (the default elsewhere)\n"
    "  --html          a web page: a <pre> in the PC colours on black\n"
    "  --fragment      with --html, only the <pre>, to put into a page of your own\n"
    "  --title TEXT    with --html, the page's title (else the FILE's name, without its folders)\n";

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const auto answered = platform::AnswerInformationAsked(
          PROGRAM, std::string(bulletin_view::VIEW_USAGE) + "\n" + HELP, args))
    return *answered;
  auto options = bulletin_view::ParseViewOptions(args);
  if (!options) return platform::UsageFailure(PROGRAM, bulletin_view::VIEW_USAGE, options.Why());
  // Without a FILE the bulletin comes through a pipe (kalendix --preview | bulletin-view), not
  // from the keyboard.
  if (!options->fileNamed && platform::StandardInputIsTerminal())
    return platform::UsageFailure(PROGRAM, bulletin_view::VIEW_USAGE,
                                  "no FILE given, and standard input is a terminal");
  const bulletin_view::ViewState state{std::move(*options), platform::StandardOutputIsTerminal()};
  return bulletin_view::RunView(state);
}
