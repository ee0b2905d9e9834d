// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one line that names a failed run in English, for standard error and cron's mail.

#include <string>

#include "kalendix/kalendix_state.h"

namespace kalendix {

// Empty after success; otherwise, as UTF-8 text without control characters,
// "kalendix: configuration file not found: NAME" or
// "kalendix: error 76 (path not found): C:\SRV\BBS\BULL", with a hint when the configuration's
// lines end with LF alone. The host's words for a failure follow the error's name
// ("error 67 (too many files: Too many open files)"), and what was wrong follows the name of
// what failed ("... TODAY.TXT is locked by another process").
std::string failureNotice(const KalendixState& state);

}  // namespace kalendix
