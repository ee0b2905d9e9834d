// SPDX-License-Identifier: GPL-2.0-or-later
// Calendar arithmetic: leading numbers, day numbers, the day of the year and the days until the
// event.
#include "kalendix/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/memory_dos.h"

namespace kalendix {
namespace {

// Checks the date arithmetic bottom up: parsing a leading number, turning a date into a running
// day number, and the counts built on both. The count tests fill a KalendixState by hand and call
// the compute functions on it. The last tests take the date from an in-memory DOS and check which
// state fields a second reading replaces and which it leaves alone. Many inputs are no real dates,
// because the event date is free text and must still give a definite result.
TEST(LeadingNumber, ReadsTheNumberAtTheStartRoundedHalfToEven) {
  // Reading stops at the first character that does not fit, so "12ab" gives 12 and "1e3" gives 1,
  // with no exponent. Halves go to the even neighbor: 1.5 and 2.5 both give 2, and .5 gives 0.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"24", 24},  {" 12", 12}, {"\t\n7", 7}, {"+5", 5},    {"-5", -5},   {"1.", 1},
               {".5", 0},   {"1.5", 2},  {"2.5", 2},   {"-2.5", -2}, {"-1.5", -2}, {"0.6", 1},
               {"2.51", 3}, {"2.49", 2}, {"", 0},      {"ab", 0},    {"12ab", 12}, {"98", 98},
               {". ", 0},   {"- 5", 0},  {"&H1F", 0},  {"1e3", 1},   {"0007", 7},  {"12.", 12}};
  for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(DayNumber, DifferencesCountLeapDays) {
  const struct {
    // May lie outside 1 to 366. Day 31.2.1998 counts on past February, 31 + 31 = 62, and month 0
    // acts as the December before, so 1.0.2024 is 1 - 31 = -30. Month 98 is not rolled over into
    // later years: 1 February 2006 would be day 2954 counted from 1998, but 2967 is expected.
    int day, month, year, dayOfYear;
  } cases[] = {{1, 1, 1998, 1},    {31, 12, 1998, 365}, {1, 3, 1998, 60},    {29, 2, 2024, 60},
               {1, 3, 2024, 61},   {31, 12, 2024, 366}, {29, 2, 2000, 60},   {1, 3, 2000, 61},
               {1, 3, 1900, 60},   {1, 3, 2100, 60},    {24, 12, 2024, 359}, {24, 12, 1998, 358},
               {31, 2, 1998, 62},  {31, 2, 2024, 62},   {1, 0, 2024, -30},   {0, 0, 1998, -31},
               {15, 7, 2064, 197}, {15, 7, 2065, 196},  {1, 98, 1998, 2967}};
  for (const auto& c : cases) {
    // Adding 1 makes 1 January day 1 rather than 0: 24.12.1998 lies 357 days after it and is day
    // 358.
    EXPECT_EQ(1 + dayNumber(c.day, c.month, c.year) - dayNumber(1, 1, c.year), c.dayOfYear)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(DayNumber, ConsecutiveDaysOfSeveralCenturiesDifferByOne) {
  const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int year = 1980; year <= 2100; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Starting from the previous 31 December also checks the step over each New Year. The years
    // include 2000, a leap year, and 2100, which is none.
    int previous = dayNumber(31, 12, year - 1);
    for (int month = 1; month <= 12; ++month) {
      const int days = daysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day = 1; day <= days; ++day) {
        const int number = dayNumber(day, month, year);
        ASSERT_EQ(number - previous, 1) << day << "." << month << "." << year;
        previous = number;
      }
    }
  }
}

// The three counts for today's date and an event date.
struct CountCase {
  int day, month, year;
  // In the configuration's form, day before month, but any text is allowed.
  const char* eventDate;
  // In each row dayOfYear and daysLeft add up to the year's length, and daysUntilEvent is
  // eventDayOfYear - dayOfYear, negative once the event has passed.
  int dayOfYear, daysLeft, eventDay, eventMonth, eventDayOfYear, daysUntilEvent;
};

TEST(Counts, DayOfYearDaysLeftAndDaysUntilEvent) {
  // The expected pairs fit a day read from the first two characters and a month from the last two.
  // "24.12.1998" therefore gives month 98, "1.5" gives month 0 because ".5" rounds to 0, and "7"
  // gives 7 for both. Text without a number gives 0 and 0.
  const CountCase cases[] = {
      {5, 1, 1998, "24.12", 5, 360, 24, 12, 358, 353},
      {1, 1, 1998, "24.12", 1, 364, 24, 12, 358, 357},
      {31, 12, 1998, "24.12", 365, 0, 24, 12, 358, -7},
      {1, 12, 1998, "24.12", 335, 30, 24, 12, 358, 23},
      {10, 3, 1998, "10.03", 69, 296, 10, 3, 69, 0},
      {10, 3, 1998, "05.03", 69, 296, 5, 3, 64, -5},
      {1, 1, 2024, "24.12", 1, 365, 24, 12, 359, 358},
      {29, 2, 2024, "01.03", 60, 306, 1, 3, 61, 1},
      {31, 12, 2024, "31.12", 366, 0, 31, 12, 366, 0},
      {5, 1, 1998, "24.12.1998", 5, 360, 24, 98, 2990, 2985},
      {5, 1, 1998, "1.5", 5, 360, 1, 0, -30, -35},
      {5, 1, 1998, "", 5, 360, 0, 0, -31, -36},
      {5, 1, 1998, "xx", 5, 360, 0, 0, -31, -36},
      {5, 1, 1998, "7", 5, 360, 7, 7, 188, 183},
      {5, 1, 1998, "31.02", 5, 360, 31, 2, 62, 57},
  };
  for (const CountCase& c : cases) {
    KalendixState state;
    state.todayDay = c.day;
    state.todayMonth = c.month;
    state.todayYear = c.year;
    state.eventDate = c.eventDate;
    computeDayOfYear(state);
    computeDaysUntilEvent(state);
    computeDaysLeft(state);
    const std::string where = std::to_string(c.day) + "." + std::to_string(c.month) + "." +
                              std::to_string(c.year) + " / " + c.eventDate;
    EXPECT_EQ(state.dayOfYear, c.dayOfYear) << where;
    EXPECT_EQ(state.daysLeft, c.daysLeft) << where;
    EXPECT_EQ(state.eventDay, c.eventDay) << where;
    EXPECT_EQ(state.eventMonth, c.eventMonth) << where;
    EXPECT_EQ(state.eventDayOfYear, c.eventDayOfYear) << where;
    EXPECT_EQ(state.daysUntilEvent, c.daysUntilEvent) << where;
  }
}

TEST(ReadTodayDate, SplitsTheDateTextIntoTextsAndNumbers) {
  platform::MemoryDos dos;
  dos.SetDate({1998, 1, 5, 1});
  KalendixState state;
  readTodayDate(state, dos);
  // The date text has the month first, so the day is its middle pair; 5 January shows a mix-up of
  // the two.
  EXPECT_EQ(state.dateText, "01-05-1998");
  EXPECT_EQ(state.dayText, "05");
  EXPECT_EQ(state.yearText, "1998");
  EXPECT_EQ(state.todayMonth, 1);
  EXPECT_EQ(state.todayDay, 5);
  EXPECT_EQ(state.todayYear, 1998);
}

TEST(ReadTodayDate, KeepsTheFourDigitYear) {
  platform::MemoryDos dos;
  dos.SetDate({2024, 12, 31, 2});
  KalendixState state;
  readTodayDate(state, dos);
  EXPECT_EQ(state.dateText, "12-31-2024");
  EXPECT_EQ(state.todayYear, 2024);
}

TEST(LoadMonthTexts, FillsTheTableAndReadsTheDateAgainLeavingTheNumbers) {
  platform::MemoryDos dos;
  dos.SetDates({{1998, 12, 31, 4}, {1999, 1, 1, 5}});  // midnight passes between the readings
  KalendixState state;
  readTodayDate(state, dos);
  loadMonthTexts(state, dos);
  for (int month = 1; month <= 12; ++month) {
    const std::string expected = (month < 10 ? "0" : "") + std::to_string(month);
    EXPECT_EQ(state.monthTexts[static_cast<std::size_t>(month)], expected);
  }
  EXPECT_EQ(dos.DateReadings(), 2);
  EXPECT_EQ(state.dateText, "01-01-1999");
  EXPECT_EQ(state.dayText, "01");
  EXPECT_EQ(state.yearText, "1999");
  // The month index follows the second reading, as the three texts do. The numbers below keep the
  // first one, so the counts still belong to 31 December 1998.
  EXPECT_EQ(state.monthIndex, 1);
  EXPECT_EQ(state.todayDay, 31);
  EXPECT_EQ(state.todayMonth, 12);
  EXPECT_EQ(state.todayYear, 1998);
}

}  // namespace
}  // namespace kalendix
