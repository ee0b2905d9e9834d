// SPDX-License-Identifier: GPL-2.0-or-later
// The signals of failed writes ignored, so the write itself reports the failure; closed standard
// streams held by a stand-in; then the stop signals.
#include "platform/process/i_process_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/i_signal_table.h"

namespace platform {

namespace {

// A standard stream that is not open is taken by /dev/null opened the other way round: the
// number is in use, and a read of standard input or a write of standard output or error fails
// with EBADF, as it would on the closed descriptor. O_CLOEXEC is left off: a child started by
// the program inherits the same stand-in.
void HoldClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    const int standIn = ::open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // The lowest free number is the stream's own; anything else is not a stand-in.
    if (standIn >= 0 && standIn != stream) ::close(standIn);
  }
}

}  // namespace

void SetUpProcess(OnStopSignal onStop) {
  signals::Install(SIGPIPE, signals::SignalRole::Ignored);
  signals::Install(SIGXFSZ, signals::SignalRole::Ignored);
  HoldClosedStandardStreams();
  HandleStopSignals(onStop);
}

}  // namespace platform
