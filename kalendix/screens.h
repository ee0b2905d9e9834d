// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The console screens: the two failure screens with their block-letter banner, and the report.

#include "kalendix/kalendix_state.h"

namespace kalendix {

// Shown when configFileName names no ordinary file; sets exitCode to 1.
void missingConfigScreen(KalendixState& state, KalendixPlatform& platform);
// Shown for every run-time error, with errorNumber.
void errorScreen(const KalendixState& state, KalendixPlatform& platform);
// ERROR! in blinking light red, rows 8 to 14; leaves the cursor on row 20 in yellow.
void errorBanner(platform::Console& console);
// The closing report naming the bulletin, in the bulletin's language.
void completionReport(const KalendixState& state, platform::Console& console);

}  // namespace kalendix
