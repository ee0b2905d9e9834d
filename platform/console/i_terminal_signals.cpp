// kalendix's process-wide signal settings, made once at start-up.
#include <signal.h>
#include <unistd.h>

#include "platform/console/i_terminal.h"
#include "platform/process/i_write_signals.h"

namespace platform {

namespace {

// An interrupted run (Ctrl-C during the beep's wait, say) still gives the terminal back its
// normal attributes; then the signal ends the program as it would have.
void restoreAttributesAndEnd(int signalNumber) {
  constexpr char restore[] = "\x1b[0m\r\n";
  if (::write(STDOUT_FILENO, restore, sizeof restore - 1) < 0) {
    // nothing more can be done for the terminal
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void setUpKalendixSignals() {
  // A file-size limit then fails the write (EFBIG, disk full) instead of killing the run, and a
  // closed pipe does not end the run before its exit code.
  ReportFileSizeLimitAsError();
  ReportClosedPipeAsError();
  if (isatty(STDOUT_FILENO)) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      signal(signalNumber, restoreAttributesAndEnd);
    }
  }
}

}  // namespace platform
