// SPDX-License-Identifier: GPL-2.0-or-later
// bulletin-view's run, step by step.
#include "bulletin-view/view_run.h"

#include <cstddef>
#include <string>

#include "bulletin-view/colour_text.h"
#include "bulletin-view/html_page.h"
#include "bulletin-view/terminal_text.h"
#include "platform/file_services/i_file_services.h"
#include "platform/host_files/i_host_paths.h"
#include "platform/stdio/i_stdio.h"

namespace bulletin_view {

namespace {

// Does the whole job for one file: reads it up to a size limit, parses its bytes into coloured
// lines, turns them into one string and writes that to standard output. A failed read or write
// goes through Fail, which prints the reason and gives exit code 1.
constexpr int EXIT_FAILED = 1;
// Display files are a few KB; this much is never one.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
constexpr platform::ReadLimit FILE_LIMIT{MAX_FILE_BYTES, ": larger than 1 MiB"};

int Fail(const std::string& why) {
  platform::WriteErrorLine("bulletin-view", why);
  return EXIT_FAILED;
}

// A form named on the command line wins, so --ansi keeps its colours in a pipe too; the terminal
// check decides only when none was named.
OutputForm FormToWrite(const ViewState& state) {
  if (state.options.form != OutputForm::Chosen) return state.options.form;
  return state.outputIsTerminal ? OutputForm::Ansi : OutputForm::Text;
}

std::string Written(const ViewState& state, const std::vector<ColourLine>& lines) {
  switch (FormToWrite(state)) {
    case OutputForm::Html:
      return state.options.fragment ? HtmlFragment(lines)
                                    : HtmlPage(lines, PageTitle(state.options));
    case OutputForm::Text:
      return PlainText(lines);
    case OutputForm::Ansi:
    case OutputForm::Chosen:
      break;
  }
  return AnsiText(lines);
}

// The file's bytes. Run as root, the file is reached and refused as kalendix's files are
// (platform/host_files/i_host_paths.h): a cron job of root's shows nothing that another user's
// link, hard link, pipe or FUSE mount put in the bulletin's place.
platform::Result<std::vector<std::uint8_t>> ReadShownFile(const std::string& path) {
  const auto fd = platform::OpenHostFileToRead(path);
  if (!fd) return platform::Failure{fd.Why()};
  return platform::ReadOpenFileBytes(fd->Get(), path, FILE_LIMIT, platform::FileKind::Any);
}

}  // namespace

int RunView(const ViewState& state) {
  const bool fromInput = state.options.file == STANDARD_INPUT;
  const auto bytes =
      fromInput ? platform::ReadStandardInputBytes(FILE_LIMIT) : ReadShownFile(state.options.file);
  if (!bytes) return Fail(bytes.Why());
  const std::vector<ColourLine> lines = ParseColourText(*bytes);
  const platform::Status written = platform::WriteStandardOutputAndClose(Written(state, lines));
  if (!written) return Fail(written.Why());
  return 0;
}

}  // namespace bulletin_view
