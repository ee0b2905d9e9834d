#pragma once
// Process-wide signal settings that turn the signals of failed writes into write errors, so a
// program can report the failure and end with its own exit code. Each program makes them once,
// at the top of its start-up (the stop signals: i_stop_signals.h).

namespace platform {

// A write beyond the file-size limit (ulimit -f) fails with EFBIG instead of ending the program
// by SIGXFSZ.
void ReportFileSizeLimitAsError();

// A write to a pipe without a reader fails with EPIPE instead of ending the program by SIGPIPE.
void ReportClosedPipeAsError();

}  // namespace platform
