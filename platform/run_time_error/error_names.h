// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The English name of each run-time error number, for the log line that follows a failure.

#include <string_view>

namespace platform {

// "path not found" for 76, ...; "run-time error" for a number that has no name here.
std::string_view DosErrorName(int number);

}  // namespace platform
