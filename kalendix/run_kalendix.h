// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The run sequence of kalendix: every step in order, and the one place run-time errors end.

#include "kalendix/kalendix_state.h"

namespace kalendix {

// Runs the program once and returns its exit code: 0 after the completion report, 1 when the
// configuration file is missing, the error number after the error screen.
int runKalendix(KalendixState& state, KalendixPlatform& platform);

}  // namespace kalendix
