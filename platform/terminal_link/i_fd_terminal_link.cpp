// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal link on POSIX descriptors: poll(2), non-blocking transfers, raw terminal modes.
#include "platform/terminal_link/i_fd_terminal_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/process/i_stop_signals.h"

namespace platform {
namespace {

// What the link changed, kept where a signal handler can put it back.
struct Saved {
  int fd = -1;
  int flags = 0;
  bool termiosSaved = false;
  struct termios termios {};
};
// One pair for the whole process, because RestoreBoth takes no arguments. A second link alive at
// the same time would overwrite what the first one saved, so only one may exist at a time.
Saved savedInput;
Saved savedOutput;

void Restore(const Saved& saved) {
  if (saved.fd < 0) return;
  // TCSAFLUSH also discards input not yet read, so keys meant for this program do not reach the
  // next reader of the terminal.
  if (saved.termiosSaved) ::tcsetattr(saved.fd, TCSAFLUSH, &saved.termios);
  ::fcntl(saved.fd, F_SETFL, saved.flags);
}

// In the reverse order of taking: input and output may share one open file (a terminal), whose
// flags the output then saw changed already.
void RestoreBoth() {  // async-signal-safe: tcsetattr and fcntl only
  Restore(savedOutput);
  Restore(savedInput);
}

Saved Take(int fd, bool makeRaw) {
  Saved saved;
  saved.fd = fd;
  saved.flags = ::fcntl(fd, F_GETFL);
  // tcgetattr fails on a pipe or a socket; termiosSaved then stays false, and only the descriptor
  // flags are changed and restored.
  if (makeRaw && ::tcgetattr(fd, &saved.termios) == 0) {
    saved.termiosSaved = true;
    struct termios raw = saved.termios;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSAFLUSH, &raw);
  }
  if (saved.flags >= 0) ::fcntl(fd, F_SETFL, saved.flags | O_NONBLOCK);
  return saved;
}

bool IsHangUp(int error) {
  return error == EPIPE || error == EIO || error == ECONNRESET || error == ENOTCONN ||
         error == ESHUTDOWN || error == ETIMEDOUT;
}

// Rounds up, so that a wait of 1 microsecond gives 1 ms and not a poll that returns at once; 2,500
// gives 3 ms. Because of the cap of 1000 ms, Receive may come back empty before its `until`.
int PollMilliseconds(LinkTime from, LinkTime until) {
  if (until <= from) return 0;
  return static_cast<int>(std::min<LinkTime>((until - from + 999) / 1000, 1000));
}

}  // namespace

LinkTime MonotonicMicroseconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<LinkTime>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

FdTerminalLink::FdTerminalLink(int input, int output) : input_(input), output_(output) {
  savedInput = Take(input, true);
  // With one descriptor for both ways a second Take would only record flags already changed;
  // savedOutput keeps fd -1 and Restore skips it.
  if (output != input) savedOutput = Take(output, false);
  RunBeforeEndingBySignal(RestoreBoth);
}

FdTerminalLink::~FdTerminalLink() {
  RestoreBoth();
  savedInput = {};
  savedOutput = {};
}

LinkTime FdTerminalLink::Now() { return MonotonicMicroseconds(); }

Status FdTerminalLink::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (hungUp_) return Failure{"the caller hung up"};
    const ssize_t written = ::write(output_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    // A full line (EAGAIN) or an interrupted write (EINTR) goes on to the wait below; any other
    // error ends the link for good.
    if (written < 0 && errno != EAGAIN && errno != EINTR) {
      hungUp_ = true;
      return Failure{IsHangUp(errno) ? "the caller hung up" : std::strerror(errno)};
    }
    // Full: wait until it takes more, watching the input for a hang-up meanwhile; a stop signal
    // ends the wait.
    if (StopSignal() != 0) return Failure{"stopped by a signal"};
    // Asking for no events on the input still reports POLLERR and POLLHUP, while waiting keys do
    // not wake the poll. With a shared descriptor just the first entry is polled, and the second
    // keeps revents 0.
    struct pollfd fds[2] = {{output_, POLLOUT, 0}, {input_, 0, 0}};
    if (::poll(fds, input_ == output_ ? 1 : 2, 1000) < 0 && errno != EINTR)
      return Failure{std::strerror(errno)};
    if ((fds[0].revents & (POLLERR | POLLHUP)) != 0 || (fds[1].revents & (POLLERR | POLLHUP)) != 0)
      hungUp_ = true;
  }
  return Done{};
}

LinkInput FdTerminalLink::Receive(LinkTime until) {
  LinkInput input;
  if (hungUp_ || StopSignal() != 0) {
    input.hungUp = true;
    return input;
  }
  struct pollfd fd = {input_, POLLIN, 0};
  const int ready = ::poll(&fd, 1, PollMilliseconds(Now(), until));
  if (ready <= 0) {
    input.hungUp = StopSignal() != 0;
    return input;
  }
  char buffer[4096];
  const ssize_t got = ::read(input_, buffer, sizeof buffer);
  if (got > 0) {
    input.bytes.assign(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    // A read of 0 bytes is the end of the input; hungUp_ makes later Send and Receive calls give
    // up at once.
    hungUp_ = true;
  }
  input.hungUp = hungUp_ || StopSignal() != 0;
  return input;
}

Status CheckSocket(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0)
    return Failure{"handle " + std::to_string(fd) + ": " + std::strerror(errno)};
  if (!S_ISSOCK(status.st_mode)) return Failure{"handle " + std::to_string(fd) + " is no socket"};
  return Done{};
}

}  // namespace platform
