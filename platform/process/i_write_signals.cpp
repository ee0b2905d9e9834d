// The signals of failed writes set to be ignored, so the write itself reports the failure.
#include "platform/process/i_write_signals.h"

#include <signal.h>

namespace platform {

void ReportFileSizeLimitAsError() { ::signal(SIGXFSZ, SIG_IGN); }

void ReportClosedPipeAsError() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform
