// SPDX-License-Identifier: GPL-2.0-or-later
// The weekday and date in words, in German and in English.
#include "kalendix/long_dates.h"

#include <array>
#include <string>

#include "kalendix/text_format.h"

namespace kalendix {

namespace {

// Puts the current date into words for the state, once in German and once in English. Each builder
// asks DOS for the date itself, looks up the weekday and month in the tables through nameAt, and
// joins the month with the day and year figures. The weekday goes into a field of its own and is
// not part of the long date.
constexpr std::array<std::string_view, 7> GERMAN_WEEKDAY_NAMES = {
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
constexpr std::array<std::string_view, 7> ENGLISH_WEEKDAY_NAMES = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> GERMAN_MONTH_NAMES = {
    "Januar", "Februar", "Maerz",     "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr std::array<std::string_view, 12> ENGLISH_MONTH_NAMES = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int index) {
  // The test for a negative index comes before the cast, which would turn -1 into a huge unsigned
  // number.
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                           : std::string_view{};
}

std::string yearFigure(const platform::DosDate& date) { return templateText(date.year, "####"); }
std::string dayFigure(const platform::DosDate& date) {
  // Both languages use this figure, so the English date has the full stop after the day too.
  return removeBlanks(templateText(date.day, "##."));
}

}  // namespace

std::string_view germanWeekdayName(int weekday) { return nameAt(GERMAN_WEEKDAY_NAMES, weekday); }
std::string_view englishWeekdayName(int weekday) { return nameAt(ENGLISH_WEEKDAY_NAMES, weekday); }
// Months count from 1 and the table from 0: month 3 reads entry 2, Maerz, while month 0 becomes -1
// and gives an empty name.
std::string_view germanMonthName(int month) { return nameAt(GERMAN_MONTH_NAMES, month - 1); }
std::string_view englishMonthName(int month) { return nameAt(ENGLISH_MONTH_NAMES, month - 1); }

void buildGermanDateTexts(KalendixState& state, platform::Dos& dos) {
  const platform::DosDate date = dos.GetDate();
  state.germanWeekday = germanWeekdayName(date.weekday);
  state.germanLongDate =
      dayFigure(date) + " " + std::string(germanMonthName(date.month)) + " " + yearFigure(date);
}

void buildEnglishDateTexts(KalendixState& state, platform::Dos& dos) {
  const platform::DosDate date = dos.GetDate();
  state.englishWeekday = englishWeekdayName(date.weekday);
  state.englishLongDate =
      std::string(englishMonthName(date.month)) + " " + dayFigure(date) + " " + yearFigure(date);
}

}  // namespace kalendix
