// SPDX-License-Identifier: GPL-2.0-or-later
// The report before an abort on Linux: on standard error, as every other report.
#include <cstdlib>
#include <string>

#include "platform/stdio/fatal_report.h"
#include "platform/stdio/i_stdio.h"

namespace platform {

void ReportAndAbort(std::string_view line) {
  WriteStandardError(std::string(line) + "\n");
  std::abort();
}

}  // namespace platform
