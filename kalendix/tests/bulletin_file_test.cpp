// SPDX-License-Identifier: GPL-2.0-or-later
// The bulletin file: both languages byte for byte, its lines, its failures and the directory after.
#include "kalendix/bulletin_file.h"

#include <gtest/gtest.h>

#include <string>

#include "kalendix/kalendix_texts.h"
#include "kalendix/tests/kalendix_fixture.h"
#include "tests/support/case_name.h"

namespace kalendix {
namespace {

using testing::KalendixRun;

// Runs the whole program on an in-memory DOS and compares what it leaves behind: the bulletin's
// bytes, the returned number, the shared state and the current directory. A test stores a
// configuration, often the German example with one value replaced, starts the run through the
// KalendixRun fixture and then inspects dos, state and bulletin(). The expected texts are spelled
// out by hand, so a change to the program's own texts fails the comparison. In the failure table,
// the directory left behind tells how far a run came before it stopped.
const std::string RULE(79, '\xCD');
const std::string CRLF = "\r\n";
// Line 19, written out here rather than taken from the program's texts.
const std::string CREDIT =
    " kalendix is part of bbs-door-kit, free tools for sysops.                  ";

// The lines are joined, not terminated: 21 lines get 20 line ends, and the file stops right after
// the last @X07. Without its color codes the header is 79 columns wide like the rules: 1 + 31 for
// the title field, then 15 + 21 + 10 + 1.
std::string germanExampleBulletin() {
  return testing::joinLines(
      {"@X07",
       "",
       "@X09" + RULE + "@X0E",
       "@X0E Tagesinfo                      Heute ist......                     05-01-1998 @X09",
       "@X09" + RULE + "@X0F",
       "",
       "",
       "                     Heute ist Montag der 5. Januar 1998.",
       "",
       "    Es ist der 5 Tag im Jahr. Es bleiben noch 360 Tage bis zum Jahresende.",
       "",
       "                        In 353 Tagen ist Weihnachten.",
       "",
       "",
       "@X09" + RULE + "@X0E",
       "@X0BViel Spass beim Lesen!",
       "@X09" + RULE + "@X08",
       "",
       CREDIT,
       "",
       "@X07"},
      CRLF);
}

// Same frame as the German bulletin, but the header date has the month first, 01-05-1998 against
// 05-01-1998, and the sentences have their own indents.
std::string englishExampleBulletin() {
  return testing::joinLines(
      {"@X07",
       "",
       "@X09" + RULE + "@X0E",
       "@X0E Daily info                      Today is.....                      01-05-1998 @X09",
       "@X09" + RULE + "@X0F",
       "",
       "",
       "                       Today is Monday January 5. 1998",
       "",
       "                     Day of the year 5  -  Days to go: 360 ",
       "",
       "                       There are 353 days until Christmas.",
       "",
       "",
       "@X09" + RULE + "@X0E",
       "@X0BEnjoy your visit!",
       "@X09" + RULE + "@X08",
       "",
       CREDIT,
       "",
       "@X07"},
      CRLF);
}

TEST_F(KalendixRun, GermanBulletinOfTheFifthOfJanuaryByteForByte) {
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  // 728 bytes of text plus 40 for the 20 line ends.
  EXPECT_EQ(bulletin().size(), 768u);
  EXPECT_EQ(bulletin(), germanExampleBulletin());
}

TEST_F(KalendixRun, EnglishBulletinOfTheFifthOfJanuaryByteForByte) {
  ASSERT_EQ(runWith(testing::englishExampleConfiguration()), 0);
  EXPECT_EQ(bulletin().size(), 750u);
  EXPECT_EQ(bulletin(), englishExampleBulletin());
}

// Counts the writes because the byte comparisons cannot tell a bulletin sent piece by piece from
// one assembled in memory and written at once.
TEST_F(KalendixRun, EveryPieceGoesOutWithItsOwnWrite) {
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  // 21 lines of at least one piece each, 20 line ends, and the header line's 11 pieces.
  EXPECT_GE(dos.WriteCount(), 60);
}

// isEnglish compares the text as it stands, without trimming, so a blank on either side already
// means German.
TEST(IsEnglish, OnlyExactlyEOrLowerE) {
  EXPECT_TRUE(isEnglish("E"));
  EXPECT_TRUE(isEnglish("e"));
  for (const char* german : {"D", "EN", "English", "", "E ", " E"})
    EXPECT_FALSE(isEnglish(german)) << german;
}

TEST_F(KalendixRun, LanguageEdgeCases) {
  const struct {
    const char* language;
    // " E" is English here although isEnglish(" E") is false: the configuration reader drops
    // leading blanks before the language is compared. Trailing blanks stay, so "E " gives German.
    bool english;
  } cases[] = {{"e", true}, {"E", true}, {"E ", false}, {"EN", false}, {"", false}, {" E", true}};
  for (const auto& c : cases) {
    dos.AddFile("KALENDIX.CFG", testing::configurationWith(5, c.language));
    ASSERT_EQ(run(), 0) << c.language;
    const bool english = bulletin().find("Today is") != std::string::npos;
    EXPECT_EQ(english, c.english) << '"' << c.language << '"';
  }
}

TEST_F(KalendixRun, HeaderTitleIsCutOrPaddedTo31) {
  const struct {
    std::string title;
    std::string field;
  } cases[] = {{"", std::string(31, ' ')}, {std::string(40, 'T'), std::string(31, 'T')}};
  for (const auto& c : cases) {
    dos.AddFile("KALENDIX.CFG", testing::configurationWith(1, c.title));
    ASSERT_EQ(run(), 0);
    // The line end before the field and the title text after it pin the width to exactly 31; a
    // search for 31 T's alone would also succeed in an uncut title of 40.
    EXPECT_NE(bulletin().find("\r\n@X0E " + c.field + "Heute ist......"), std::string::npos);
  }
}

TEST_F(KalendixRun, PassedEventAndEmptyEventName) {
  // 29 December 1998 is day 363 and the event, 24 December, is day 358, so the count is 358 - 363
  // = -5. The minus sign takes the place of the blank that stands before a positive number.
  dos.SetDate({1998, 12, 29, 2});
  dos.AddFile("KALENDIX.CFG", testing::configurationWith(7, ""));
  ASSERT_EQ(run(), 0);
  EXPECT_NE(bulletin().find("\r\n                        In-5 Tagen ist .\r\n"), std::string::npos);
  dos.AddFile("KALENDIX.CFG",
              testing::replaced(testing::englishExampleConfiguration(), "Christmas", ""));
  ASSERT_EQ(run(), 0);
  EXPECT_NE(bulletin().find("\r\n                       There are-5 days until .\r\n"),
            std::string::npos);
  EXPECT_NE(bulletin().find(" 12-29-1998 @X09"), std::string::npos);
}

TEST_F(KalendixRun, EmptyClosingTextEndsTheFileWithLineTwentysLineEnd) {
  ASSERT_EQ(runWith(testing::configurationWith(10, "")), 0);
  const std::string expected = CREDIT + "\r\n\r\n";
  EXPECT_EQ(bulletin().substr(bulletin().size() - expected.size()), expected);
}

TEST_F(KalendixRun, LongerOldBulletinLeavesNoOldBytes) {
  // Longer than the new bulletin on purpose: writing over it without truncating would leave 5000 -
  // 768 = 4232 old bytes at the end.
  dos.AddFile("C:\\BBS\\BULL\\TODAY.TXT", std::string(5000, '\x01'));
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  EXPECT_EQ(bulletin().size(), 768u);
  EXPECT_EQ(bulletin().find('\x01'), std::string::npos);
}

TEST_F(KalendixRun, StartDirectoryIsRecordedAndRestored) {
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  // The recorded path carries the drive and the leading backslash, while DOS reports the current
  // directory without either.
  EXPECT_EQ(state.startDirectory, "C:\\HOME\\SYSOP");
  EXPECT_EQ(dos.CurrentDirectory(), "HOME\\SYSOP");
  EXPECT_EQ(dos.OpenFiles(), 0u);
}

TEST_F(KalendixRun, StartDirectoryAtTheRoot) {
  dos.ChangeDirectory("C:\\");
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  // At the root the backslash must stay: "C:" alone means the drive's current directory, and
  // changing to it would not leave the bulletin directory.
  EXPECT_EQ(state.startDirectory, "C:\\");
  EXPECT_EQ(dos.CurrentDirectory(), "");
}

TEST_F(KalendixRun, BulletinDirMayBeRelativeOrLowerCase) {
  // The third path has a drive but no leading backslash, so it starts from the current directory:
  // two steps up from C:\HOME\SYSOP is the root, then BBS\BULL.
  for (const char* dir : {"c:\\bbs\\bull", "C:/BBS/BULL", "C:..\\..\\BBS\\BULL"}) {
    dos.AddFile("KALENDIX.CFG", testing::configurationWith(3, dir));
    EXPECT_EQ(run(), 0) << dir;
    EXPECT_EQ(bulletin().size(), 768u) << dir;
    EXPECT_EQ(dos.CurrentDirectory(), "HOME\\SYSOP") << dir;
  }
}

// A failure stops the run with its number; the directory stays where the failure left it.
struct FailureCase {
  const char* what;
  // Counted from 1 as in the file: 3 is the bulletin directory, 4 the bulletin file, 13 the last
  // value.
  int valueNumber;
  const char* value;
  int errorNumber;
  // Without drive and leading backslash. HOME\SYSOP means the run stopped before it had changed to
  // the bulletin directory, BBS\BULL that it stopped afterwards, at the file.
  const char* directoryAfter;
  bool bulletinCreated;
};

class BulletinFailureTest : public KalendixRun,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BulletinFailureTest, ShowsTheErrorNumberAndLeavesTheDirectory) {
  const FailureCase& c = GetParam();
  // SUB and LOCKED.TXT exist in every case, so the rows that name them as the bulletin file meet a
  // real directory and a real read-only file.
  dos.AddDirectory("C:\\BBS\\BULL\\SUB");
  dos.AddFile("C:\\BBS\\BULL\\LOCKED.TXT", "old", {.readOnly = true});
  EXPECT_EQ(runWith(testing::configurationWith(c.valueNumber, c.value)), c.errorNumber);
  EXPECT_EQ(state.errorNumber, c.errorNumber);
  EXPECT_EQ(dos.CurrentDirectory(), c.directoryAfter);
  EXPECT_EQ(dos.FileBytes("C:\\BBS\\BULL\\TODAY.TXT").has_value(), c.bulletinCreated);
  EXPECT_EQ(dos.FileBytes("C:\\BBS\\BULL\\LOCKED.TXT"), "old");
}

// An empty directory gives 5 rather than 76, and a path without a drive letter gives 76 even
// though \BBS\BULL exists. In the last row the thirteenth line holds only the byte 1Ah, which ends
// the reading, so the run has twelve values and stops with 62 before any change of directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, BulletinFailureTest,
    ::testing::Values(
        FailureCase{"empty bulletinDir", 3, "", 5, "HOME\\SYSOP", false},
        FailureCase{"no drive letter", 3, "\\BBS\\BULL", 76, "HOME\\SYSOP", false},
        FailureCase{"another drive", 3, "D:\\x", 76, "HOME\\SYSOP", false},
        FailureCase{"missing directory", 3, "C:\\BBS\\NONE", 76, "HOME\\SYSOP", false},
        FailureCase{"wildcard in bulletinDir", 3, "C:\\BBS\\BUL?", 76, "HOME\\SYSOP", false},
        FailureCase{"asterisk in bulletinDir", 3, "C:\\BBS\\*", 76, "HOME\\SYSOP", false},
        FailureCase{"empty bulletinFile", 4, "", 64, "BBS\\BULL", false},
        FailureCase{"wildcard in bulletinFile", 4, "TODAY.*", 64, "BBS\\BULL", false},
        FailureCase{"question mark in bulletinFile", 4, "TODAY.TX?", 64, "BBS\\BULL", false},
        FailureCase{"read-only bulletin", 4, "LOCKED.TXT", 75, "BBS\\BULL", false},
        FailureCase{"bulletinFile is a directory", 4, "SUB", 75, "BBS\\BULL", false},
        FailureCase{"missing directory inside bulletinFile", 4, "NONE\\TODAY.TXT", 76, "BBS\\BULL",
                    false},
        FailureCase{"twelve values", 13, "\x1A", 62, "HOME\\SYSOP", false}),
    bbs_testing::NameFromWhat());

TEST_F(KalendixRun, FullDiskKeepsWhatWasWrittenAndStopsWith61) {
  // The first three lines with their line ends take 6 + 2 + 89 = 97 bytes, so the space runs out
  // three bytes into the header line. The piece that does not fit is stored in part, which makes
  // the file exactly 100 bytes long.
  dos.SetFreeSpace(100);
  EXPECT_EQ(runWith(testing::germanExampleConfiguration()), 61);
  EXPECT_EQ(bulletin().size(), 100u);
  EXPECT_EQ(bulletin(), germanExampleBulletin().substr(0, 100));
  EXPECT_EQ(dos.CurrentDirectory(), "BBS\\BULL");
}

}  // namespace
}  // namespace kalendix
