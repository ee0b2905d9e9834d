// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Today's weekday and date in words, in German and in English.

#include <string_view>

#include "kalendix/kalendix_state.h"
#include "platform/dos/dos.h"

namespace kalendix {

// Name tables; an index out of range gives an empty name.
std::string_view germanWeekdayName(int weekday);  // 0 = Sunday
std::string_view englishWeekdayName(int weekday);
std::string_view germanMonthName(int month);  // 1 = January
std::string_view englishMonthName(int month);

// germanWeekday and germanLongDate ("5. Januar 1998") from a fresh reading of the date.
void buildGermanDateTexts(KalendixState& state, platform::Dos& dos);
// englishWeekday and englishLongDate ("January 5. 1998") from a fresh reading of the date.
void buildEnglishDateTexts(KalendixState& state, platform::Dos& dos);

}  // namespace kalendix
