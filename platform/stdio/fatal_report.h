// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The report of a broken promise between the program's own parts (a copy longer than its
// block), portable: written where every report of the program goes, then the program aborts.

#include <string_view>

namespace platform {

// Writes `line` and a line end where reports go (standard error through i_stdio on Linux, the
// browser's console on the web page), then calls abort().
[[noreturn]] void ReportAndAbort(std::string_view line);

}  // namespace platform
