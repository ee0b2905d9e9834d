// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The caller's terminal on file descriptors: standard input and output (a terminal, a pty of the
// board software, a pipe, an ssh session) or one socket for both ways.
//
// While the link lasts, a terminal on input is raw (no echo, no line editing, keys as they are
// typed, Ctrl-C a key too) and the descriptors do not block; at the end, and before a second stop
// signal ends the program at once, both are as they were found. A hang-up (end of input, a
// closed line, EPIPE) and a stop signal (SIGHUP, SIGTERM, SIGINT) show as a hang-up of the
// input; after a stop signal, what still fits the line without waiting can be sent.

#include <memory>

#include "platform/result.h"
#include "platform/terminal_link/terminal_link.h"

namespace platform {

class FdTerminalLink final : public TerminalLink {
 public:
  // `input` and `output` stay open; they may be the same socket.
  FdTerminalLink(int input, int output);
  ~FdTerminalLink() override;
  FdTerminalLink(const FdTerminalLink&) = delete;
  FdTerminalLink& operator=(const FdTerminalLink&) = delete;

  Status Send(std::string_view bytes) override;
  LinkInput Receive(LinkTime until) override;
  LinkTime Now() override;

 private:
  int input_;
  int output_;
  bool hungUp_ = false;
};

// Whether `fd` is an open socket: the handle a DOOR32.SYS file names must be one.
Status CheckSocket(int fd);

// The monotonic clock in microseconds, also for those who have no link.
LinkTime MonotonicMicroseconds();

}  // namespace platform
