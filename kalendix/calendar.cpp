// SPDX-License-Identifier: GPL-2.0-or-later
// Today's date and texts, the serial day numbers and the three counts of the bulletin.
#include "kalendix/calendar.h"

#include <cstdio>

namespace kalendix {

namespace {

// Turns the date of the DOS clock and the configured event date into the texts and counts that the
// bulletin prints. Today's parts are cut from fixed places in a MM-DD-YYYY text, read by
// leadingNumber and laid on one scale of days by dayNumber, so each count is a difference of two
// day numbers. Results pass through KalendixState, which sets the order: readTodayDate, then
// computeDayOfYear, then computeDaysUntilEvent and computeDaysLeft, which both reuse
// newYearDayNumber and dayOfYear.
constexpr long long NUMBER_LIMIT = 1'000'000'000;  // far beyond any piece this program reads

// C++ division cuts toward zero, so -1 / 100 is 0; this gives -1, which keeps dayNumber's leap-day
// count in step for years below 1.
int floorDivide(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                : quotient;
}

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  return text.substr(0, count);
}

std::string_view lastCharacters(std::string_view text, std::size_t count) {
  // Without the size test, the subtraction would wrap around for a text shorter than count.
  return text.size() <= count ? text : text.substr(text.size() - count);
}

void readDateTexts(KalendixState& state, platform::Dos& dos) {
  state.dateText = dateTextOf(dos.GetDate());
  state.dayText = state.dateText.substr(3, 2);
  state.yearText = std::string(lastCharacters(state.dateText, 4));
}

}  // namespace

int leadingNumber(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\n");
  if (at == std::string_view::npos) return 0;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  long long whole = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    // Digits past the limit are passed over without being added, so a long run of them cannot
    // overflow whole.
    if (whole < NUMBER_LIMIT) whole = whole * 10 + (text[at] - '0');
  }
  // The fraction only decides the rounding: above, below or exactly a half.
  int firstFractionDigit = 0;
  bool moreAfterFirst = false;
  if (at < text.size() && text[at] == '.') {
    for (std::size_t digit = at + 1; digit < text.size() && isDigit(text[digit]); ++digit) {
      if (digit == at + 1) {
        firstFractionDigit = text[digit] - '0';
      } else if (text[digit] != '0') {
        moreAfterFirst = true;
      }
    }
  }
  // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.51 gives 3. The
  // sign comes afterwards, so -2.5 gives -2.
  const bool roundsUp = firstFractionDigit > 5 || (firstFractionDigit == 5 && moreAfterFirst) ||
                        (firstFractionDigit == 5 && whole % 2 == 1);
  if (roundsUp) ++whole;
  return static_cast<int>(negative ? -whole : whole);
}

int dayNumber(int day, int month, int year) {
  int number = 365 * (year - 1) + 31 * (month - 1) + day;
  // The sum above takes each earlier month as 31 days; this removes the excess, with February at
  // 28. For March, 35 / 10 gives 3, so 62 days become 59.
  if (month > 2) number -= floorDivide(4 * month + 23, 10);
  // January and February still belong to the previous year's count of leap days.
  const int leapYear = month > 2 ? year : year - 1;
  number += floorDivide(leapYear, 4);
  const int century = floorDivide(leapYear, 100) + 1;
  // Three of four century years have no leap day: the count stays at 460 from 1899 to 1900, but
  // goes from 484 to 485 from 1999 to 2000.
  number -= floorDivide(3 * century, 4);
  return number;
}

std::string dateTextOf(const platform::DosDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

void readTodayDate(KalendixState& state, platform::Dos& dos) {
  readDateTexts(state, dos);
  state.todayMonth = leadingNumber(firstCharacters(state.dateText, 2));
  state.todayYear = leadingNumber(state.yearText);
  state.todayDay = leadingNumber(firstCharacters(state.dayText, 2));
}

void loadMonthTexts(KalendixState& state, platform::Dos& dos) {
  for (int month = 1; month <= 12; ++month) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", month);
    state.monthTexts[static_cast<std::size_t>(month)] = text;
  }
  readDateTexts(state, dos);
  state.monthIndex = leadingNumber(firstCharacters(state.dateText, 2));
}

void computeDayOfYear(KalendixState& state) {
  state.newYearDayNumber = dayNumber(1, 1, state.todayYear);
  state.todayDayNumber = dayNumber(state.todayDay, state.todayMonth, state.todayYear);
  // The 1 makes 1 January day 1; 24 December 2024 becomes day 359.
  state.dayOfYear = 1 + state.todayDayNumber - state.newYearDayNumber;
}

void computeDaysUntilEvent(KalendixState& state) {
  // The day stands first and the month last: 24.12 gives 24 and 12.
  state.eventDay = leadingNumber(firstCharacters(state.eventDate, 2));
  state.eventMonth = leadingNumber(lastCharacters(state.eventDate, 2));
  state.eventDayNumber = dayNumber(state.eventDay, state.eventMonth, state.todayYear);
  state.eventDayOfYear = 1 + state.eventDayNumber - state.newYearDayNumber;
  // The event is placed in today's year, so the result is negative once it has passed: -2 on 26
  // December for 24.12.
  state.daysUntilEvent = state.eventDayOfYear - state.dayOfYear;
}

void computeDaysLeft(KalendixState& state) {
  // Two New Year's Days lie 366 days apart in 2024, so day 359 leaves 7.
  const int daysInYear = dayNumber(1, 1, state.todayYear + 1) - state.newYearDayNumber;
  state.daysLeft = daysInYear - state.dayOfYear;
}

}  // namespace kalendix
