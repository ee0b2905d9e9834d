#pragma once
// The Linux console devices of kalendix: an ANSI terminal, or the final screen as plain text.

#include <memory>

#include "platform/console/console.h"

namespace platform {

// An ANSI terminal when standard output is one; otherwise the final screen as plain UTF-8 text.
std::unique_ptr<ConsoleDevice> makeConsoleDevice();

}  // namespace platform
