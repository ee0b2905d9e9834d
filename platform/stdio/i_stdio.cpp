// SPDX-License-Identifier: GPL-2.0-or-later
// Standard output and standard error through whole writes.
#include "platform/stdio/i_stdio.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cp437/shown_text.h"
#include "platform/io/i_posix_io.h"
#include "platform/stdio/information_options.h"

namespace platform {

// `errno` is read straight after the failed write, before another call can change it.
Status WriteStandardOutput(std::string_view text) {
  if (!WriteAll(STDOUT_FILENO, text))
    return Failure{std::string("standard output: ") + std::strerror(errno)};
  return Done{};
}

// Some file systems report a failed write only at close, so success is claimed after both steps.
// The descriptor is closed even when the write failed; later output to it cannot succeed.
Status WriteStandardOutputAndClose(std::string_view text) {
  const bool written = WriteAll(STDOUT_FILENO, text);
  // Saved because close may overwrite `errno`; when both steps fail, the write's reason is
  // reported.
  const int writeError = errno;
  const bool closed = ::close(STDOUT_FILENO) == 0;
  if (!written) return Failure{std::string("standard output: ") + std::strerror(writeError)};
  if (!closed) return Failure{std::string("standard output: ") + std::strerror(errno)};
  return Done{};
}

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// For callers that act on the outcome, as ProgressLine does to know whether a line needs ending.
bool TryWriteStandardError(std::string_view text) { return WriteAll(STDERR_FILENO, text); }

void WriteStandardError(std::string_view text) {
  // A failed report has nowhere left to go.
  Ignore(TryWriteStandardError(text));
}

// Only `why` goes through EscapedText; the program name and the line end are written as they are.
void WriteErrorLine(std::string_view program, std::string_view why) {
  WriteStandardError(std::string(program) + ": " + EscapedText(why) + "\n");
}

// Returns the program's exit code: 0, or 1 when the text could not be written or the close failed.
// Standard output is closed afterwards, so this is the last step before exit.
int PrintAndEnd(std::string_view program, std::string_view text) {
  const Status printed = WriteStandardOutputAndClose(text);
  if (printed) return 0;
  WriteStandardError(std::string(program) + ": " + printed.Why() + "\n");
  return 1;
}

// An empty optional means that nothing was asked and the program goes on; a value means that the
// answer was printed and is the exit code to end with.
std::optional<int> AnswerInformationAsked(std::string_view program, std::string_view help,
                                          std::span<const std::string_view> arguments) {
  const std::optional<std::string> text = InformationAsked(program, help, arguments);
  if (!text) return std::nullopt;
  return PrintAndEnd(program, *text);
}

// The reason and the usage text go out in one call, the reason first; an empty `why` leaves just
// the usage.
int UsageFailure(std::string_view program, std::string_view usage, std::string_view why) {
  std::string report;
  if (!why.empty()) report = std::string(program) + ": " + EscapedText(why) + "\n";
  WriteStandardError(report + std::string(usage));
  return EXIT_USAGE;
}

}  // namespace platform
