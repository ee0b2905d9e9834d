// SPDX-License-Identifier: GPL-2.0-or-later
// The whole run on the in-memory DOS: the order of the steps, the screens and the exit codes.
#include "kalendix/run_kalendix.h"

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>

#include "kalendix/tests/kalendix_fixture.h"
#include "tests/support/case_name.h"

namespace kalendix {
namespace {

using namespace std::string_literals;
using testing::KalendixRun;

// Runs the whole program through runKalendix and judges it by its exit code, the state it leaves,
// the bulletin and the screen. Most tests use the KalendixRun fixture, whose DOS, console and
// state live through all runs of one test. Malformed configurations go through a parameterised
// suite, and running out of memory is provoked by a DOS whose reads throw.
TEST_F(KalendixRun, GermanRunReadsTheDateFourTimesEnglishFive) {
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  EXPECT_EQ(dos.DateReadings(), 4);
  // Only the state starts afresh; the DOS keeps its count of date readings, so the second
  // expectation is the sum of both runs.
  state = {};
  ASSERT_EQ(runWith(testing::englishExampleConfiguration()), 0);
  EXPECT_EQ(dos.DateReadings(), 4 + 5);
}

TEST_F(KalendixRun, MidnightBetweenReadingsMixesTheTwoDatesAsEachStepReadsIt) {
  // Only the first reading gives 31 December, and the day count is made from it: day 365 with 0
  // left. The readings behind the numeric date and the long German date already give 1 January
  // 1999.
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
  // 5 January is day 5 of a year of 365 days, so 365 - 5 = 360 remain. An event 353 days ahead
  // falls on day 358, which is 24 December.
  EXPECT_EQ(state.daysLeft, 360);
  EXPECT_EQ(state.daysUntilEvent, 353);
  EXPECT_EQ(state.germanLongDate, "5. Januar 1998");
  EXPECT_EQ(state.englishLongDate, "January 5. 1998");
}

TEST_F(KalendixRun, ConfigurationFromAnotherDirectoryByPath) {
  dos.AddFile("C:\\ETC\\MY.CFG", testing::germanExampleConfiguration());
  // The blanks before the path and its lower case must not matter. The fixture's current directory
  // holds no configuration, so success shows that the path was used.
  dos.SetCommandTail("  c:\\etc\\my.cfg");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(bulletin().size(), 768u);
}

// Bytes of any kind end in their screen with its exit code, never in an escaping exception.
struct ConfigurationBytesCase {
  const char* what;
  // A std::string because some rows contain NUL bytes, which would end a C string; their literals
  // need the s suffix for the same reason.
  std::string bytes;
  int exitCode;
};

// GoogleTest finds this by argument-dependent lookup and prints the short label instead of the
// bytes, which run to two MiB in one row.
void PrintTo(const ConfigurationBytesCase& testCase, std::ostream* out) { *out << testCase.what; }

class ConfigurationBytesTest : public KalendixRun,
                               public ::testing::WithParamInterface<ConfigurationBytesCase> {};

TEST_P(ConfigurationBytesTest, EndInTheirScreenWithItsExitCode) {
  const ConfigurationBytesCase& c = GetParam();
  EXPECT_EQ(runWith(c.bytes), c.exitCode) << c.what;
  // Run-time errors become the exit code unchanged, and a row that succeeds has 0 in both. A
  // missing file is different: it exits with 1 and leaves errorNumber at 0.
  EXPECT_EQ(state.errorNumber, c.exitCode) << c.what;
}

// No thirteenth value, or a value beyond 64 KiB: 62; an empty bulletin folder (thirteen empty
// values): 5; a folder that no DOS path can name: 76.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Configurations, ConfigurationBytesTest, ::testing::Values(
    ConfigurationBytesCase{"an empty file", ""s, 62},
    ConfigurationBytesCase{"four NUL bytes", "\0\0\0\0"s, 62},
    ConfigurationBytesCase{"256 bytes FF", std::string(256, '\xFF'), 62},
    ConfigurationBytesCase{"13 commas", std::string(13, ','), 5},
    ConfigurationBytesCase{"12 commas", std::string(12, ','), 62},
    ConfigurationBytesCase{"26 quotes", std::string(26, '"'), 5},
    ConfigurationBytesCase{"two MiB of one value", std::string(2 << 20, 'x'), 62},
    ConfigurationBytesCase{"a NUL in the bulletin folder",
                           testing::configurationWith(3, "C:\\BBS\\BULL\0x"s), 76},
    ConfigurationBytesCase{"a NUL in the bulletin name", testing::configurationWith(4, "TO\0DAY"s), 0},
    ConfigurationBytesCase{"an event date of bytes FF FE", testing::configurationWith(6, "\xFF\xFE"), 0},
    ConfigurationBytesCase{"a colour of 100000 bytes",
                           testing::configurationWith(11, std::string(100000, '@')), 62}),
    bbs_testing::NameFromWhat());
// clang-format on

}  // namespace
}  // namespace kalendix

namespace kalendix {
namespace {

// A configuration file that the host cannot hold in memory.
class MemoryExhaustingDos : public platform::MemoryDos {
 public:
  // Throws whatever the handle, so the first read of the configuration raises bad_alloc inside the
  // run, which has to turn it into error 7.
  std::size_t Read(platform::FileHandle, std::span<std::uint8_t>) override {
    throw std::bad_alloc();
  }
};

TEST(RunKalendix, RunningOutOfMemoryIsError7) {
  MemoryExhaustingDos dos;
  // The file has to exist, or the run would end with the missing-file screen before it reads
  // anything.
  dos.AddFile("KALENDIX.CFG", "x");
  platform::HeadlessConsoleDevice device;
  platform::Console console(device);
  platform::SilentSpeaker speaker;
  KalendixState state;
  KalendixPlatform kalendixPlatform{dos, console, speaker};
  EXPECT_EQ(runKalendix(state, kalendixPlatform), 7);
  // The index 24 counts from 0 and means column 25; with a one-digit number the text up to the
  // exclamation mark is 29 characters long.
  EXPECT_EQ(console.RowText(20).substr(24, 29), "Es ist Fehler 7 aufgetreten !");
}

}  // namespace
}  // namespace kalendix
