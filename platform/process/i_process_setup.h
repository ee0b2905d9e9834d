// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The set-up that every program of the kit makes first, before it reads its arguments: a write
// to a closed pipe fails with EPIPE and a write beyond the file-size limit (ulimit -f) with EFBIG,
// instead of ending the program by SIGPIPE or SIGXFSZ, so that each program reports the failure
// and ends with its own exit code; a standard stream that the program was started without
// (`>&-`) keeps its number taken, so that no file the program opens later becomes its standard
// output by chance, and using it still fails as on a closed descriptor; and the stop signals do
// as the program asks.

#include "platform/process/i_stop_signals.h"

namespace platform {

void SetUpProcess(OnStopSignal onStop);

}  // namespace platform
