// SPDX-License-Identifier: GPL-2.0-or-later
// The line that names a failed run: the error, its English name, what failed, and the hint.
#include "kalendix/failure_notice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kalendix/tests/kalendix_fixture.h"
#include "tests/support/case_name.h"

namespace kalendix {
namespace {

using namespace std::string_literals;
using testing::KalendixRun;

// Checks the one line of text that failureNotice builds from the state of a finished run. The
// first tests produce that state with real runs on the in-memory DOS, so they also cover what the
// program records about a failure. The later ones fill the error fields by hand, which reaches
// combinations such as host error texts and file owners. A row pairs its input with the complete
// expected line.
struct NoticeCase {
  const char* what;
  std::string configuration;
  std::string notice;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's short name
// instead of the bytes of the struct.
void PrintTo(const NoticeCase& testCase, std::ostream* out) { *out << testCase.what; }

class FailureNoticeTest : public KalendixRun, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(FailureNoticeTest, NamesTheErrorAndWhatFailed) {
  // The returned number is left unchecked because the cases include a success; the notice is built
  // from the state alone.
  runWith(GetParam().configuration);
  EXPECT_EQ(failureNotice(state), GetParam().notice);
}

// The first 110 bytes of the example are exactly its first ten lines. The hint about LF appears
// only if no CR LF was seen: "a\r\n\n\n" also runs out of values, but its one CR LF suppresses the
// hint. In the last row ESC is written as \e and 07h as \x07, since raw bytes would act on the
// terminal, and the DOS byte 84h becomes ä; the path's own backslash is not doubled.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureNoticeTest,
    ::testing::Values(
        NoticeCase{"success", testing::germanExampleConfiguration(), ""},
        NoticeCase{"missing_directory", testing::configurationWith(3, "C:\\BBS\\NONE"),
                   "kalendix: error 76 (path not found): C:\\BBS\\NONE"},
        NoticeCase{"other_drive", testing::configurationWith(3, "D:\\BBS"),
                   "kalendix: error 76 (path not found): D:\\BBS"},
        NoticeCase{"empty_directory", testing::configurationWith(3, ""),
                   "kalendix: error 5 (illegal function call); the bulletin directory, the "
                   "configuration's third value, is empty"},
        NoticeCase{"wildcard_file", testing::configurationWith(4, "T?DAY.TXT"),
                   "kalendix: error 64 (bad file name): C:\\BBS\\BULL\\T?DAY.TXT"},
        NoticeCase{"directory_part_of_the_file", testing::configurationWith(4, "NONE\\TODAY.TXT"),
                   "kalendix: error 76 (path not found): C:\\BBS\\BULL\\NONE\\TODAY.TXT"},
        NoticeCase{"ten_values", testing::germanExampleConfiguration().substr(0, 110),
                   "kalendix: error 62 (input past end of file): KALENDIX.CFG"},
        NoticeCase{"lf_line_ends",
                   testing::joinLines({"a", "b", "C:\\BBS\\BULL", "TODAY.TXT"}, "\n") + "\n",
                   "kalendix: error 62 (input past end of file): KALENDIX.CFG; the configuration's "
                   "lines end "
                   "with LF alone, but each value must end with CR LF"},
        NoticeCase{"cr_lf_and_a_stray_lf", "a\r\n\n\n"s,
                   "kalendix: error 62 (input past end of file): KALENDIX.CFG"},
        NoticeCase{"control_bytes_escaped", testing::configurationWith(3, "C:\\\x1B[2J\x07\x84"),
                   "kalendix: error 76 (path not found): C:\\\\e[2J\\x07ä"}),
    bbs_testing::NameFromWhat());

TEST_F(KalendixRun, AMissingConfigurationIsNamedAsTyped) {
  // The name is given in DOS bytes, where 84h is ä. A missing configuration ends with exit code 1
  // and a notice without an error number, unlike the numbered failures.
  dos.SetCommandTail("t\x84glich.cfg");
  ASSERT_EQ(run(), 1);
  EXPECT_EQ(failureNotice(state), "kalendix: configuration file not found: täglich.cfg");
}

TEST_F(KalendixRun, AFullDiskNamesTheBulletin) {
  // Less than the 768 bytes the bulletin needs, so the failure comes in the middle of writing,
  // after the file was opened.
  dos.SetFreeSpace(100);
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 61);
  EXPECT_EQ(failureNotice(state), "kalendix: error 61 (disk full): C:\\BBS\\BULL\\TODAY.TXT");
}

// The host's words for a failure follow the error's name; what was wrong follows what failed.
TEST(FailureNotice, CarriesTheHostsWordsAndTheCause) {
  struct Case {
    std::string subject, systemText, cause, notice;
  };
  // The host's text goes inside the parentheses after the error's name, and the cause follows the
  // subject after a blank. With no subject the cause comes right after the colon. Control bytes
  // are escaped in the cause too, as the last row shows.
  const Case cases[] = {
      {"KALENDIX.CFG", "Too many open files", "",
       "kalendix: error 70 (permission denied: Too many open files): KALENDIX.CFG"},
      {"C:\\BULL\\TODAY.TXT", "", "is locked by another process",
       "kalendix: error 70 (permission denied): C:\\BULL\\TODAY.TXT is locked by another process"},
      {"", "Permission denied", "is read-only",
       "kalendix: error 70 (permission denied: Permission denied): is read-only"},
      {"C:\\BULL", "", "is reached through /b\x1B[2J",
       "kalendix: error 70 (permission denied): C:\\BULL is reached through /b\\e[2J"},
  };
  for (const Case& c : cases) {
    KalendixState state;
    state.exitCode = 70;
    state.errorNumber = 70;
    state.errorSubject = c.subject;
    state.errorSystemText = c.systemText;
    state.errorCause = c.cause;
    EXPECT_EQ(failureNotice(state), c.notice);
  }
}

// What failed is named as it is on disk where the host knows it; a file that root refused for
// being another user's adds how to run as that user, and the service for a kalendix.cfg.
TEST(FailureNotice, NamesFilesOnDiskAndHowToRunAsTheirOwner) {
  struct Case {
    // hostName is the failed file's path on the host, runAs the user to run as, and configHostName
    // the configuration's host path used in the suggested commands. Empty fields add nothing to
    // the line.
    std::string hostName, cause, runAs, configHostName, notice;
  };
  // The host path replaces the DOS name, except in the second row, where the cause already
  // contains that path. A service is suggested for kalendix.cfg in either case of letters, but not
  // for today.cfg. Its instance name comes from the directory: /srv/bbs becomes srv-bbs, and a
  // blank becomes \x20. Words the shell would split or interpret are put in single quotes, and a
  // quote inside a user name is written as '\''.
  const Case cases[] = {
      {"/srv/bbs/kalendix.cfg", "is read-only", "", "",
       "kalendix: error 75 (path/file access error): /srv/bbs/kalendix.cfg is read-only"},
      {"/srv/bbs/b", "is reached through /srv/bbs/b, a symbolic link", "", "",
       "kalendix: error 75 (path/file access error): C:\\SRV\\BBS\\B is reached through "
       "/srv/bbs/b, a symbolic link"},
      {"/srv/bbs/kalendix.cfg", "belongs to user 996 (bbs), not to root", "bbs",
       "/srv/bbs/kalendix.cfg",
       "kalendix: error 75 (path/file access error): /srv/bbs/kalendix.cfg belongs to user 996 "
       "(bbs), not to root; run kalendix as the board's user: runuser -u bbs -- kalendix "
       "/srv/bbs/kalendix.cfg, or start the board's service: systemctl start "
       "kalendix@srv-bbs.service"},
      {"/srv/my board/KALENDIX.CFG", "belongs to user 1000 (o'hara), not to root", "o'hara",
       "/srv/my board/KALENDIX.CFG",
       "kalendix: error 75 (path/file access error): /srv/my board/KALENDIX.CFG belongs to user "
       "1000 (o'hara), not to root; run kalendix as the board's user: runuser -u 'o'\\''hara' -- "
       "kalendix '/srv/my board/KALENDIX.CFG', or start the board's service: systemctl start "
       "'kalendix@srv-my\\x20board.service'"},
      {"/home/x/today.cfg", "belongs to user 1000 (x), not to root", "x", "/home/x/today.cfg",
       "kalendix: error 75 (path/file access error): /home/x/today.cfg belongs to user 1000 (x), "
       "not to root; run kalendix as the board's user: runuser -u x -- kalendix "
       "/home/x/today.cfg"},
  };
  for (const Case& c : cases) {
    KalendixState state;
    state.exitCode = 75;
    state.errorNumber = 75;
    // The same DOS name in each row, so a notice that shows a host path must have taken it from
    // hostName.
    state.errorSubject = "C:\\SRV\\BBS\\B";
    state.errorHostName = c.hostName;
    state.errorCause = c.cause;
    state.errorRunAs = c.runAs;
    state.configHostName = c.configHostName;
    EXPECT_EQ(failureNotice(state), c.notice);
  }
}

TEST(FailureNotice, EveryNumberTheRunCanGiveHasItsName) {
  KalendixState state;
  // Stays at 1 while errorNumber changes, so the name has to be chosen by errorNumber.
  state.exitCode = 1;
  for (int number : {5, 7, 53, 61, 62, 64, 67, 70, 71, 72, 75, 76}) {
    state.errorNumber = number;
    // "(run-time error)" is the general wording for a number without a name of its own, so finding
    // it means that a name is missing.
    EXPECT_EQ(failureNotice(state).find("(run-time error)"), std::string::npos) << number;
  }
}

}  // namespace
}  // namespace kalendix
