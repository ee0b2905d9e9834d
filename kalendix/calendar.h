// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Today's date, the day of the year, the days left in it and the days until the event.

#include <string>
#include <string_view>

#include "kalendix/kalendix_state.h"
#include "platform/dos/dos.h"

namespace kalendix {

// The number at the start of a text, rounded to a whole number (a half to the even one).
int leadingNumber(std::string_view text);
// A serial day number; within one year the differences count 29 February in leap years.
int dayNumber(int day, int month, int year);
// MM-DD-YYYY, each part zero-padded.
std::string dateTextOf(const platform::DosDate& date);

void readTodayDate(KalendixState& state, platform::Dos& dos);
void loadMonthTexts(KalendixState& state, platform::Dos& dos);
void computeDayOfYear(KalendixState& state);
void computeDaysUntilEvent(KalendixState& state);
void computeDaysLeft(KalendixState& state);

}  // namespace kalendix
