// SPDX-License-Identifier: GPL-2.0-or-later
// The process set-up: each standard stream that a program starts without is held by a stand-in,
// so no file opened later takes its number, and using it still fails as on a closed descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/i_process_setup.h"

namespace platform {
namespace {

// Bits of the child's exit code, one for each thing that went wrong.
constexpr int OPENED_AT_A_STREAM = 1, STDIN_READ = 2, STDOUT_WRITTEN = 4, STDERR_WRITTEN = 8;

// In a child process: the three streams closed, the set-up made, then a file opened and each
// stream used.
[[noreturn]] void RunChild() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) ::close(stream);
  SetUpProcess(OnStopSignal::EndAtOnce);
  int faults = 0;
  const int file = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (file <= STDERR_FILENO) faults |= OPENED_AT_A_STREAM;
  char byte = 0;
  if (::read(STDIN_FILENO, &byte, 1) != -1 || errno != EBADF) faults |= STDIN_READ;
  if (::write(STDOUT_FILENO, "x", 1) != -1 || errno != EBADF) faults |= STDOUT_WRITTEN;
  if (::write(STDERR_FILENO, "x", 1) != -1 || errno != EBADF) faults |= STDERR_WRITTEN;
  ::_exit(faults);
}

TEST(ProcessSetUp, ClosedStandardStreamsStayTakenAndStillFail) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunChild();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (1 opened at a stream, 2 stdin read, 4 stdout "
                                       "written, 8 stderr written)";
}

}  // namespace
}  // namespace platform
