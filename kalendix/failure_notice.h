// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one line that names a failed run in English, and the lines that say how a run's bulletin
// was written where that is not as usual, for standard error and cron's mail.

#include <string>

#include "kalendix/kalendix_state.h"
#include "platform/dos/dos.h"

namespace kalendix {

// Empty after success; otherwise, as UTF-8 text without control characters,
// "kalendix: configuration file not found: NAME" (the name as typed) or
// "kalendix: error 76 (path not found): C:\SRV\BBS\BULL", with a hint when the configuration's
// lines end with LF alone. What failed is named as the host spells it on disk where it is
// there ("/srv/bbs/kalendix.cfg"), else by its DOS name. The host's words for a failure follow
// the error's name ("error 67 (too many files: Too many open files)"), and what was wrong follows
// the name of what failed ("... TODAY.TXT is locked by another process"); a file that root
// refused for being another user's adds how to run as that user ("runuser -u bbs -- kalendix
// /srv/bbs/kalendix.cfg") and, for a kalendix.cfg, the board's service to start.
std::string failureNotice(const KalendixState& state);

}  // namespace kalendix

namespace kalendix {

// "kalendix: /srv/bbs/bull/TODAY.TXT was written in place, as ...\n", one line for each note of
// the run (platform::Dos::RunNotes), as UTF-8 text without control characters; empty as a rule.
std::string runNotes(const platform::Dos& dos);

}  // namespace kalendix
