// SPDX-License-Identifier: GPL-2.0-or-later
// The whole run on the in-memory DOS: the order of the steps, the screens and the exit codes.
#include "kalendix/run_kalendix.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "kalendix/tests/kalendix_fixture.h"

namespace kalendix {
namespace {

using namespace std::string_literals;
using testing::KalendixRun;

TEST_F(KalendixRun, GermanRunReadsTheDateFourTimesEnglishFive) {
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  EXPECT_EQ(dos.DateReadings(), 4);
  state = {};
  ASSERT_EQ(runWith(testing::englishExampleConfiguration()), 0);
  EXPECT_EQ(dos.DateReadings(), 4 + 5);
}

TEST_F(KalendixRun, MidnightBetweenReadingsMixesTheTwoDatesAsEachStepReadsIt) {
  dos.SetDates({{1998, 12, 31, 4}, {1999, 1, 1, 5}});
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  const std::string bulletin = this->bulletin();
  EXPECT_NE(bulletin.find("01-01-1999 @X09"), std::string::npos);
  EXPECT_NE(bulletin.find("Es ist der 365 Tag im Jahr. Es bleiben noch 0 Tage"), std::string::npos);
  EXPECT_NE(bulletin.find("Heute ist Freitag der 1. Januar 1999."), std::string::npos);
}

TEST_F(KalendixRun, SuccessLeavesNoErrorAndExitCodeZero) {
  EXPECT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  EXPECT_EQ(state.errorNumber, 0);
  EXPECT_EQ(state.exitCode, 0);
  EXPECT_EQ(state.dayOfYear, 5);
  EXPECT_EQ(state.daysLeft, 360);
  EXPECT_EQ(state.daysUntilEvent, 353);
  EXPECT_EQ(state.germanLongDate, "5. Januar 1998");
  EXPECT_EQ(state.englishLongDate, "January 5. 1998");
}

TEST_F(KalendixRun, ConfigurationFromAnotherDirectoryByPath) {
  dos.AddFile("C:\\ETC\\MY.CFG", testing::germanExampleConfiguration());
  dos.SetCommandTail("  c:\\etc\\my.cfg");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(bulletin().size(), 768u);
}

// Bytes of any kind end in one of the screens with its exit code, never in an escaping exception.
TEST_F(KalendixRun, AnyConfigurationBytesEndInAScreen) {
  const std::string cases[] = {
      ""s,
      "\0\0\0\0"s,
      std::string(256, '\xFF'),
      std::string(13, ','),
      std::string(12, ','),
      "\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\""s,
      std::string(2 << 20, 'x'),
      testing::configurationWith(3, "C:\\BBS\\BULL\0x"s),
      testing::configurationWith(4, "TO\0DAY"s),
      testing::configurationWith(6, "\xFF\xFE"),
      testing::configurationWith(11, std::string(100000, '@')),
  };
  for (const std::string& bytes : cases) {
    state = {};
    const int exitCode = runWith(bytes);
    EXPECT_TRUE(exitCode == 0 || exitCode == 5 || exitCode == 62 || exitCode == 64 ||
                exitCode == 75 || exitCode == 76)
        << exitCode;
    EXPECT_EQ(exitCode, state.errorNumber);
  }
}

}  // namespace
}  // namespace kalendix

namespace kalendix {
namespace {

// A configuration file that the host cannot hold in memory.
class MemoryExhaustingDos : public platform::MemoryDos {
 public:
  std::size_t Read(platform::FileHandle, std::span<std::uint8_t>) override {
    throw std::bad_alloc();
  }
};

TEST(RunKalendix, RunningOutOfMemoryIsError7) {
  MemoryExhaustingDos dos;
  dos.AddFile("KALENDIX.CFG", "x");
  platform::HeadlessConsoleDevice device;
  platform::Console console(device);
  platform::SilentSpeaker speaker;
  KalendixState state;
  KalendixPlatform kalendixPlatform{dos, console, speaker};
  EXPECT_EQ(runKalendix(state, kalendixPlatform), 7);
  EXPECT_EQ(console.RowText(20).substr(24, 29), "Es ist Fehler 7 aufgetreten !");
}

}  // namespace
}  // namespace kalendix
