// SPDX-License-Identifier: GPL-2.0-or-later
// The report before an abort on the web page: in the browser's console, where the page's
// reports go.
#include <emscripten/console.h>

#include <cstdlib>
#include <string>

#include "platform/stdio/fatal_report.h"

namespace platform {

void ReportAndAbort(std::string_view line) {
  emscripten_console_error(std::string(line).c_str());
  std::abort();
}

}  // namespace platform
