// SPDX-License-Identifier: GPL-2.0-or-later
// The long date texts in German and English, and the name tables at their edges.
#include "kalendix/long_dates.h"

#include <gtest/gtest.h>

#include "platform/dos/memory_dos.h"

namespace kalendix {
namespace {

// Checks the date texts by setting the date of an in-memory DOS, calling the two builders and
// comparing the strings that they leave in KalendixState. A further test hands out two dates in
// turn to show that the builders do not share a reading. The name functions are called directly,
// with numbers at and just outside their ranges.
TEST(LongDates, WeekdayAndDateInBothLanguages) {
  const struct {
    // Year, month, day and weekday, with Sunday as 0: 1 March 1998 is {1998, 3, 1, 0}. The seven
    // rows use each weekday once.
    platform::DosDate date;
    const char *germanWeekday, *germanLongDate, *englishWeekday, *englishLongDate;
  } cases[] = {
      {{1998, 1, 5, 1}, "Montag", "5. Januar 1998", "Monday", "January 5. 1998"},
      {{1998, 12, 24, 4}, "Donnerstag", "24. Dezember 1998", "Thursday", "December 24. 1998"},
      {{1998, 3, 1, 0}, "Sonntag", "1. Maerz 1998", "Sunday", "March 1. 1998"},
      {{2000, 2, 29, 2}, "Dienstag", "29. Februar 2000", "Tuesday", "February 29. 2000"},
      {{2024, 5, 10, 5}, "Freitag", "10. Mai 2024", "Friday", "May 10. 2024"},
      {{2024, 10, 5, 6}, "Samstag", "5. Oktober 2024", "Saturday", "October 5. 2024"},
      {{2024, 6, 19, 3}, "Mittwoch", "19. Juni 2024", "Wednesday", "June 19. 2024"},
  };
  for (const auto& c : cases) {
    platform::MemoryDos dos;
    dos.SetDate(c.date);
    KalendixState state;
    buildGermanDateTexts(state, dos);
    buildEnglishDateTexts(state, dos);
    EXPECT_EQ(state.germanWeekday, c.germanWeekday);
    EXPECT_EQ(state.germanLongDate, c.germanLongDate);
    EXPECT_EQ(state.englishWeekday, c.englishWeekday);
    EXPECT_EQ(state.englishLongDate, c.englishLongDate);
  }
}

TEST(LongDates, EachTextAsksTheDateServiceItself) {
  platform::MemoryDos dos;
  // The first reading gives 31 December and the next 1 January, so the order of the two builder
  // calls decides which language gets which year.
  dos.SetDates({{1998, 12, 31, 4}, {1999, 1, 1, 5}});
  KalendixState state;
  buildGermanDateTexts(state, dos);
  buildEnglishDateTexts(state, dos);
  EXPECT_EQ(state.germanLongDate, "31. Dezember 1998");
  EXPECT_EQ(state.englishLongDate, "January 1. 1999");
}

TEST(LongDates, NameTablesOutOfRangeGiveEmptyNames) {
  // Weekdays run from 0 to 6 and months from 1 to 12, so 7, -1, 0 and 13 each lie one step
  // outside.
  EXPECT_EQ(germanWeekdayName(7), "");
  EXPECT_EQ(englishWeekdayName(-1), "");
  EXPECT_EQ(germanMonthName(0), "");
  EXPECT_EQ(englishMonthName(13), "");
  EXPECT_EQ(germanMonthName(12), "Dezember");
}

}  // namespace
}  // namespace kalendix
