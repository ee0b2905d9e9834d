// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration reader: value by value, and thirteen values or error 62.
#include "kalendix/configuration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kalendix/tests/kalendix_fixture.h"
#include "platform/dos/memory_dos.h"
#include "tests/support/case_name.h"

namespace kalendix {
namespace {

using namespace std::string_literals;

// The values that successive readValue calls give; one more call then fails with 62.
struct ReadValueCase {
  const char* what;
  // A std::string, because one case starts with a zero byte; its literal needs the s suffix, or
  // the text would end at once.
  std::string bytes;
  // Empty when the very first call must already fail.
  std::vector<std::string> values;
};

class ReadValueTest : public ::testing::TestWithParam<ReadValueCase> {};

// Calls readValue on one reader again and again, so each case also checks where the previous value
// left the reading position, for example past a closing quote or the LF after a CR.
TEST_P(ReadValueTest, GivesTheValuesInOrder) {
  const ReadValueCase& c = GetParam();
  platform::MemoryDos dos;
  dos.AddFile("C:\\T.CFG", c.bytes);
  LineEndsSeen lineEnds;
  ConfigurationReader reader(dos, dos.OpenForReading("C:\\T.CFG"), lineEnds);
  for (const std::string& expected : c.values) EXPECT_EQ(readValue(reader), expected);
  try {
    readValue(reader);
    // Reached only if readValue returned; without it a missing exception would pass unnoticed.
    ADD_FAILURE() << "no error 62";
  } catch (const platform::RunTimeError& error) {
    EXPECT_EQ(error.number, 62);
  }
}

// The size limit counts the bytes consumed, not those kept: MOST_VALUE_BYTES - 2 characters with
// CR LF just fit, while a longer run of dropped line feeds fails although it yields nothing.
// Outside quotes tabs and lone line feeds vanish, so "a\nb\nc" is the single value "abc". Literals
// are split after \x1A because a hex escape takes in any hex digits that follow, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadValueTest,
    ::testing::Values(
        ReadValueCase{"leading blanks go, trailing stay", "  abc  \r\nnext", {"abc  ", "next"}},
        ReadValueCase{"comma ends a value", "Weihnachten, Neujahr\r\n", {"Weihnachten", "Neujahr"}},
        ReadValueCase{
            "quotes keep commas", "\"Weihnachten, Neujahr\"\r\nx", {"Weihnachten, Neujahr", "x"}},
        ReadValueCase{"inside quotes every byte counts",
                      "\"a\r\n,\x1A"
                      "b\"  \t\n,c",
                      {"a\r\n,\x1A"
                       "b",
                       "c"}},
        ReadValueCase{
            "byte after closing quote starts the next value", "\"a\"b,c", {"a", "b", "c"}},
        ReadValueCase{"quote without its end runs to the end", "\"abc", {"abc"}},
        ReadValueCase{"quote inside a plain value stays", "ab\"c\r\n", {"ab\"c"}},
        ReadValueCase{"tabs are dropped", "\ta\tb\t\r\nx", {"ab", "x"}},
        ReadValueCase{"LF-only lines run together", "a\nb\nc", {"abc"}},
        ReadValueCase{"LF-only lines with commas", "a,\nb,\nc", {"a", "b", "c"}},
        ReadValueCase{"1Ah ends a value and stops the next",
                      "a\x1A"
                      "b",
                      {"a"}},
        ReadValueCase{"1Ah after leading blanks", "   \x1A", {}},
        ReadValueCase{"empty lines are empty values", "\r\n\r\nx", {"", "", "x"}},
        ReadValueCase{"a line of blanks is empty", "   \r\nx", {"", "x"}},
        ReadValueCase{"CR alone ends a value", "a\rb", {"a", "b"}},
        ReadValueCase{"only one LF goes with the CR", "a\r\n\nb", {"a", "b"}},
        ReadValueCase{"any other byte is kept", "\0\xFF\x80 \r\n"s, {"\0\xFF\x80 "s}},
        ReadValueCase{"an empty file holds no value", "", {}},
        ReadValueCase{"last line without a line end", "a\r\nlast", {"a", "last"}},
        ReadValueCase{"values longer than a read block",
                      std::string(1000, 'v') + "\r\nw",
                      {std::string(1000, 'v'), "w"}},
        ReadValueCase{"a value of 64 KiB with its line end",
                      std::string(MOST_VALUE_BYTES - 2, 'v') + "\r\nw",
                      {std::string(MOST_VALUE_BYTES - 2, 'v'), "w"}},
        ReadValueCase{"a longer value", std::string(MOST_VALUE_BYTES + 1, 'v') + "\r\n", {}},
        ReadValueCase{"a longer run of dropped line feeds",
                      std::string(MOST_VALUE_BYTES + 1, '\n') + "v",
                      {}},
        ReadValueCase{
            "a longer quoted value", "\"" + std::string(MOST_VALUE_BYTES, 'v') + "\"", {}}),
    bbs_testing::NameFromWhat());

// Each value names its own position, so a shifted or swapped value shows up by its text.
std::string thirteenLines() {
  std::string text;
  for (int line = 1; line <= 13; ++line) text += "value" + std::to_string(line) + "\r\n";
  return text;
}

// Whole files for readConfiguration, judged only by whether they are accepted; the stored values
// are checked in the tests further down.
struct ConfigurationCase {
  const char* what;
  std::string bytes;
  std::optional<int> errorNumber;  // none: the thirteen values are read
};

class ReadConfigurationTest : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(ReadConfigurationTest, ReadsThirteenValuesOrFailsWith62) {
  const ConfigurationCase& c = GetParam();
  platform::MemoryDos dos;
  dos.AddFile("C:\\KALENDIX.CFG", c.bytes);
  KalendixState state;
  state.configFileName = "C:\\KALENDIX.CFG";
  // Stays empty when nothing is thrown, so success compares equal to a case's nullopt. An
  // exception of another type is not caught here and fails the test.
  std::optional<int> errorNumber;
  try {
    readConfiguration(state, dos);
  } catch (const platform::RunTimeError& error) {
    errorNumber = error.number;
  }
  EXPECT_EQ(errorNumber, c.errorNumber);
}

// The count of values decides, not the count of lines. Thirteen LF-only lines run together into
// one value and fail, but with twelve commas they give thirteen, the last one ended by the end of
// the file. Whatever follows the thirteenth value is ignored, whether more lines or 1Ah. The file
// of 3 MiB without a line end exceeds the limit for a single value and gets the same 62.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConfigurationTest,
    ::testing::Values(
        ConfigurationCase{"thirteen lines", thirteenLines(), std::nullopt},
        ConfigurationCase{"1Ah after the thirteenth value", thirteenLines() + "\x1A", std::nullopt},
        ConfigurationCase{"more than thirteen lines", thirteenLines() + "extra\r\nmore\r\n",
                          std::nullopt},
        ConfigurationCase{"twelve values",
                          thirteenLines().substr(0, thirteenLines().rfind("value13")), 62},
        ConfigurationCase{"1Ah before the thirteenth value",
                          thirteenLines().insert(thirteenLines().rfind("value13"), "\x1A"), 62},
        ConfigurationCase{"LF-only lines", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\n", 62},
        ConfigurationCase{"LF-only lines with twelve commas",
                          "a,\nb,\nc,\nd,\ne,\nf,\ng,\nh,\ni,\nj,\nk,\nl,\nm", std::nullopt},
        ConfigurationCase{"megabytes without a line end", std::string(3 << 20, 'x'), 62}),
    bbs_testing::NameFromWhat());

TEST(ReadConfiguration, StoresTheValuesInFileOrderAndCloses) {
  platform::MemoryDos dos;
  dos.AddFile("C:\\KALENDIX.CFG", thirteenLines());
  KalendixState state;
  state.configFileName = "KALENDIX.CFG";
  readConfiguration(state, dos);
  for (std::size_t n = 0; n < CONFIGURATION_VALUES.size(); ++n) {
    // The table holds pointers to members in file order, so index 0 belongs to the first line.
    EXPECT_EQ(state.*CONFIGURATION_VALUES[n], "value" + std::to_string(n + 1));
  }
  // The loop goes through the table and would not notice two wrongly ordered entries; naming the
  // first and last field ties the table's ends to real members.
  EXPECT_EQ(state.headerTitle, "value1");
  EXPECT_EQ(state.bodyColor, "value13");
  EXPECT_EQ(dos.OpenFiles(), 0u);
}

TEST(ReadConfiguration, CommaShiftsTheLaterValuesWithoutAFourteenthLine) {
  platform::MemoryDos dos;
  dos.AddFile("C:\\KALENDIX.CFG", testing::configurationWith(7, "Weihnachten, Neujahr"));
  KalendixState state;
  state.configFileName = "KALENDIX.CFG";
  readConfiguration(state, dos);
  EXPECT_EQ(state.eventName, "Weihnachten");
  EXPECT_EQ(state.openingLine, "Neujahr");
  EXPECT_EQ(state.bodyColor, "@X0E");
}

TEST(ReadConfiguration, KeepsTrailingBlanksOfTheLanguage) {
  platform::MemoryDos dos;
  dos.AddFile("C:\\KALENDIX.CFG", testing::configurationWith(5, "E "));
  KalendixState state;
  state.configFileName = "KALENDIX.CFG";
  readConfiguration(state, dos);
  // The blank matters later: isEnglish accepts only a bare E or e, so this configuration gives a
  // German bulletin.
  EXPECT_EQ(state.language, "E ");
}

TEST(ReadConfiguration, ReadsNoFurtherThanTheValuesNeed) {
  platform::MemoryDos dos;
  const std::string values = thirteenLines();
  dos.AddFile("C:\\KALENDIX.CFG", values + std::string(4 << 20, 'z'));
  KalendixState state;
  state.configFileName = "KALENDIX.CFG";
  readConfiguration(state, dos);
  // The thirteen lines take 9 * 8 + 4 * 9 = 108 bytes. Reading goes by blocks and may run past
  // them, but by no more than one block, however long the file is.
  EXPECT_LE(dos.BytesRead(), values.size() + CONFIGURATION_BLOCK_SIZE);
}

TEST(ReadConfiguration, FileNameErrors) {
  const struct {
    const char* name;
    // Wildcards give 64, a missing file in an existing directory 53, and a missing directory or
    // another drive 76.
    int number;
  } cases[] = {{"KALEN*.CFG", 64},
               {"KALENDIX.CF?", 64},
               {"MISSING.CFG", 53},
               {"C:\\NODIR\\K.CFG", 76},
               {"D:\\KALENDIX.CFG", 76}};
  platform::MemoryDos dos;
  dos.AddFile("C:\\KALENDIX.CFG", thirteenLines());
  for (const auto& c : cases) {
    KalendixState state;
    state.configFileName = c.name;
    try {
      readConfiguration(state, dos);
      ADD_FAILURE() << c.name << " was read";
    } catch (const platform::RunTimeError& error) {
      EXPECT_EQ(error.number, c.number) << c.name;
    }
  }
}

}  // namespace
}  // namespace kalendix
