// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writing the 21-line bulletin into the configured directory.

#include <string>
#include <string_view>

#include "kalendix/kalendix_state.h"
#include "platform/dos/dos.h"

namespace kalendix {

// English for a language of exactly "E" or "e"; German for every other value.
bool isEnglish(std::string_view language);

// bulletinDir, a backslash and bulletinFile: the bulletin as the report names it.
std::string bulletinName(const KalendixState& state);

// startDirectory: the current drive's letter, a colon, a backslash and its current directory.
void recordStartDirectory(KalendixState& state, platform::Dos& dos);

// Enters bulletinDir, writes the bulletin piece by piece, closes it and goes back to
// startDirectory. A failure leaves the directory and what was written as they are; its
// run-time error names bulletinDir, the bulletin or startDirectory, whichever failed.
void writeBulletin(const KalendixState& state, platform::Dos& dos);

}  // namespace kalendix
