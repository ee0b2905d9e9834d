#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to stop that a long job polls, so that it can end in
// order and remove what it has not finished.

namespace platform {

// Installs the handlers; call once, at the program's start.
void CatchStopSignals();

// Ignores SIGXFSZ, so that a write beyond the file-size limit fails with EFBIG and is reported
// instead of killing the program.
void IgnoreFileSizeSignal();

// 0 while no stop was asked for; else the number of the signal that asked.
int StopSignal();

}  // namespace platform
