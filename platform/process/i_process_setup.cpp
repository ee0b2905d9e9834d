// The signals of failed writes ignored, so the write itself reports the failure; then the stop
// signals.
#include "platform/process/i_process_setup.h"

#include <signal.h>

namespace platform {

void SetUpProcess(OnStopSignal onStop) {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  HandleStopSignals(onStop);
}

}  // namespace platform
