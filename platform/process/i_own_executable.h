// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the running program's own executable file lies, as DOS tells a program its own path.

#include <string>

#include "platform/result.h"

namespace platform {

// The full path of the running program's executable file, or why it cannot be told.
Result<std::string> OwnExecutablePath();

// The directory that holds it.
Result<std::string> OwnExecutableDirectory();

}  // namespace platform
