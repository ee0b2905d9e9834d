// SPDX-License-Identifier: GPL-2.0-or-later
// The hooks a signal runs before it ends the program at once, and Ctrl-C taken as a key: both
// keep the handlers that the process set-up installed, and the stop files still go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/process/i_interrupt_key.h"
#include "platform/process/i_process_setup.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using namespace platform::testing;

using EndingHooksTest = TemporaryFolder;

// No signal has the number 0, so this value can share `endedBy` with the real signal numbers.
constexpr int EXITED = 0;

// The hook takes no arguments, so the write end of the pipe reaches it through this variable.
// RunChild sets it only in the forked child; the parent's copy stays -1.
int hookPipe = -1;
// A failed write shows as a hook that did not run.
void WriteToTheHookPipe() { [[maybe_unused]] const ssize_t written = ::write(hookPipe, "h", 1); }

// What the parent can observe of one child from its wait status, the pipe and the folder.
struct Outcome {
  int endedBy;  // the signal that ended the child, or EXITED
  // -1 when a signal ended the child; the test compares it only for a child that exited.
  int exitCode;
  bool hookRan;
  bool fileRemoved;
};

// Forks a child that sets up its process, registers "unfinished" for removal, makes the calls
// of `prepare` and raises `raised`; a child that lives on exits with 0.
template <typename Prepare>
Outcome RunChild(const fs::path& folder, Prepare prepare, const std::vector<int>& raised) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    hookPipe = ends[1];
    // The default action of SIGQUIT dumps core; a limit of 0 keeps the child from leaving a core
    // file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Ignored signals are inherited through fork, so a test run started with SIGHUP ignored would
    // change the cases. The reset comes before `prepare`, which may ignore a signal on purpose.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      ::signal(signalNumber, SIG_DFL);
    prepare();
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0 || ::openat(directory, "unfinished", O_WRONLY | O_CREAT, 0600) < 0)
      ::_exit(100);
    // `_exit` runs no destructors, so this registration is still in force at the end of the child,
    // and a file that is gone was removed while a signal was handled.
    RemovalOnStop removal(directory, "unfinished");
    // In this single-threaded child `raise` returns only after the handler has run, so a second
    // signal meets the state left by the first. A survivor exits with 50 for a waiting interrupt
    // key, otherwise with its recorded stop signal, such as 1 for SIGHUP.
    for (const int signalNumber : raised) ::raise(signalNumber);
    ::_exit(TakeInterrupt() ? 50 : StopSignal());
  }
  ::close(ends[1]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return {};
  char byte = 0;
  // With no byte written the read returns 0 at end of file instead of blocking, because both write
  // ends are closed by now: the parent's just above, the child's by its end. A single byte fits in
  // the pipe, so waiting for the child first cannot deadlock.
  const bool hookRan = ::read(ends[0], &byte, 1) == 1;
  ::close(ends[0]);
  return {WIFSIGNALED(status) ? WTERMSIG(status) : EXITED,
          WIFEXITED(status) ? WEXITSTATUS(status) : -1, hookRan,
          !fs::exists(folder / "unfinished")};
}

// Signal handlers belong to the whole process, so each case gets a child of its own and the test
// runner's handlers stay untouched.
TEST_F(EndingHooksTest, AHookRunsBeforeTheSignalEndsTheProgram) {
  // Builds the usual preparation. The signal is ignored before SetUpProcess, so that the set-up
  // finds it that way; 0 ignores none. The inner lambda copies both arguments because it runs
  // after this call has returned.
  const auto hooked = [](OnStopSignal onStop, int ignored) {
    return [=] {
      if (ignored != 0) ::signal(ignored, SIG_IGN);
      SetUpProcess(onStop);
      RunBeforeEndingBySignal(WriteToTheHookPipe);
    };
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<int> raised;
    Outcome expected;
  };
  // Each expected outcome lists the ending signal, the exit code, whether the hook ran and whether
  // the file went. For SIGHUP followed by SIGTERM, the first is only recorded and the second ends
  // the child, hence SIGTERM with both flags true.
  const Case cases[] = {
      {"SIGTERM ends at once",
       hooked(OnStopSignal::EndAtOnce, 0),
       {SIGTERM},
       {SIGTERM, -1, true, true}},
      {"SIGINT ends at once",
       hooked(OnStopSignal::EndAtOnce, 0),
       {SIGINT},
       {SIGINT, -1, true, true}},
      {"a stop request runs no hook",
       hooked(OnStopSignal::RequestAStop, 0),
       {SIGHUP},
       {EXITED, SIGHUP, false, false}},
      {"a second stop signal ends at once",
       hooked(OnStopSignal::RequestAStop, 0),
       {SIGHUP, SIGTERM},
       {SIGTERM, -1, true, true}},
      {"SIGQUIT runs the hook and keeps its default action",
       hooked(OnStopSignal::EndAtOnce, 0),
       {SIGQUIT},
       {SIGQUIT, -1, true, false}},
      {"a signal ignored at the start stays ignored",
       hooked(OnStopSignal::EndAtOnce, SIGHUP),
       {SIGHUP},
       {EXITED, 0, false, false}},
      {"without a hook SIGQUIT is left as it was",
       [] { SetUpProcess(OnStopSignal::EndAtOnce); },
       {SIGQUIT},
       {SIGQUIT, -1, false, false}},
      {"Ctrl-C as a key leaves a key waiting",
       [] {
         SetUpProcess(OnStopSignal::EndAtOnce);
         // Called after the set-up, so it is the later word on SIGINT: the child lives on and
         // TakeInterrupt() yields the exit code 50.
         CountInterruptAsKey();
       },
       {SIGINT},
       {EXITED, 50, false, false}},
      {"Ctrl-C as a key, and SIGTERM still ends at once",
       [] {
         SetUpProcess(OnStopSignal::EndAtOnce);
         CountInterruptAsKey();
         RunBeforeEndingBySignal(WriteToTheHookPipe);
       },
       {SIGINT, SIGTERM},
       {SIGTERM, -1, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that keeps its file leaves it in the shared folder; the next one starts without it.
    fs::remove(folder / "unfinished");
    const Outcome outcome = RunChild(folder, c.prepare, c.raised);
    EXPECT_EQ(outcome.endedBy, c.expected.endedBy);
    if (c.expected.endedBy == EXITED) {
      EXPECT_EQ(outcome.exitCode, c.expected.exitCode);
    }
    EXPECT_EQ(outcome.hookRan, c.expected.hookRan);
    EXPECT_EQ(outcome.fileRemoved, c.expected.fileRemoved);
  }
}

// Compares the handler of each stop signal just before and just after a hook is registered. The
// child raises nothing, so the hook never runs and needs no pipe.
TEST(EndingHooks, RegisteringAHookKeepsTheStopHandlers) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetUpProcess(OnStopSignal::EndAtOnce);
    int replaced = 0;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction before {
      }, after{};
      ::sigaction(signalNumber, nullptr, &before);
      RunBeforeEndingBySignal(WriteToTheHookPipe);
      ::sigaction(signalNumber, nullptr, &after);
      // An unchanged SIG_DFL counts as well: it would mean that the set-up had installed no
      // handler to keep.
      if (before.sa_handler != after.sa_handler || before.sa_handler == SIG_DFL) ++replaced;
    }
    ::_exit(replaced);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "stop handlers replaced or missing";
}

}  // namespace
}  // namespace platform
