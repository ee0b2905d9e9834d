// SPDX-License-Identifier: GPL-2.0-or-later
// The stop signals: ending at once removes the registered files and ends by the signal; a stop
// request is only recorded, and a second stop signal ends the program at once after all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/process/i_stop_signals.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using namespace platform::testing;

using StopSignalsTest = TemporaryFolder;

constexpr int EXITED = 0;

struct Case {
  const char* name;
  OnStopSignal what;
  std::vector<int> raised;
  int ignoredAtStart;      // 0: none
  bool registrationEnded;  // the file is the program's own again before the signals
  int endedBy;             // the signal that ends the child, or EXITED
  int stopRequest;         // StopSignal() after the signals, when the child lives on
  bool fileRemoved;
};

// In a child process: "unfinished" is made and registered, then the signals are raised; a child
// that lives on exits with its StopSignal().
void RunChild(const Case& c, const fs::path& folder) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) ::signal(signalNumber, SIG_DFL);
  if (c.ignoredAtStart != 0) ::signal(c.ignoredAtStart, SIG_IGN);
  HandleStopSignals(c.what);
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const int file = ::openat(directory, "unfinished", O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (directory < 0 || file < 0) ::_exit(100);
  RemovalOnStop removal(directory, "unfinished");
  if (!removal) ::_exit(101);
  if (c.registrationEnded) removal.Cancel();
  for (const int signalNumber : c.raised) ::raise(signalNumber);
  ::_exit(StopSignal());
}

TEST_F(StopSignalsTest, EndAtOnceOrRecordARequest) {
  const Case cases[] = {
      {"ending at once", OnStopSignal::EndAtOnce, {SIGTERM}, 0, false, SIGTERM, 0, true},
      {"ending at once, the registration ended",
       OnStopSignal::EndAtOnce,
       {SIGINT},
       0,
       true,
       SIGINT,
       0,
       false},
      {"a stop request", OnStopSignal::RequestAStop, {SIGINT}, 0, false, EXITED, SIGINT, false},
      {"a second stop signal",
       OnStopSignal::RequestAStop,
       {SIGINT, SIGHUP},
       0,
       false,
       SIGHUP,
       0,
       true},
      {"a signal ignored at the start",
       OnStopSignal::RequestAStop,
       {SIGHUP},
       SIGHUP,
       false,
       EXITED,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(folder / "unfinished");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunChild(c, folder);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.endedBy == EXITED) {
      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), c.stopRequest);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), c.endedBy);
    }
    EXPECT_EQ(fs::exists(folder / "unfinished"), !c.fileRemoved);
  }
}

}  // namespace
}  // namespace platform
