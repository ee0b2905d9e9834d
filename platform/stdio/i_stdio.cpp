// SPDX-License-Identifier: GPL-2.0-or-later
// Standard output and standard error through whole writes.
#include "platform/stdio/i_stdio.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cp437/shown_text.h"
#include "platform/io/i_posix_io.h"

namespace platform {

Status WriteStandardOutput(std::string_view text) {
  if (!WriteAll(STDOUT_FILENO, text))
    return Failure{std::string("standard output: ") + std::strerror(errno)};
  return Done{};
}

Status WriteStandardOutputAndClose(std::string_view text) {
  const bool written = WriteAll(STDOUT_FILENO, text);
  const int writeError = errno;
  const bool closed = ::close(STDOUT_FILENO) == 0;
  if (!written) return Failure{std::string("standard output: ") + std::strerror(writeError)};
  if (!closed) return Failure{std::string("standard output: ") + std::strerror(errno)};
  return Done{};
}

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void WriteStandardError(std::string_view text) {
  // A failed report has nowhere left to go.
  Ignore(WriteAll(STDERR_FILENO, text));
}

void WriteErrorLine(std::string_view program, std::string_view why) {
  WriteStandardError(std::string(program) + ": " + EscapedText(why) + "\n");
}

int PrintAndEnd(std::string_view program, std::string_view text) {
  const Status printed = WriteStandardOutputAndClose(text);
  if (printed) return 0;
  WriteStandardError(std::string(program) + ": " + printed.Why() + "\n");
  return 1;
}

}  // namespace platform
