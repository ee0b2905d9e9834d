// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A caller's terminal at the other end of a link: bytes out, bytes in, and the link's clock.
//
// Backends: the descriptors of a terminal, a pipe or a socket (i_fd_terminal_link.h); the
// telnet protocol over another link (telnet_link.h); and a scripted terminal in memory for tests
// (memory_terminal_link.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Microseconds on the link's monotonic clock, from an arbitrary start.
using LinkTime = std::int64_t;

struct LinkInput {
  std::string bytes;    // what the terminal sent (keys and replies), perhaps nothing
  bool hungUp = false;  // the input ended, the line was hung up or a stop signal came
};

class TerminalLink {
 public:
  virtual ~TerminalLink() = default;
  // Sends all of `bytes`; fails when the caller can no longer be reached.
  virtual Status Send(std::string_view bytes) = 0;
  // What has come in, waiting for something until the clock reaches `until` at the latest
  // (not at all when it has).
  virtual LinkInput Receive(LinkTime until) = 0;
  virtual LinkTime Now() = 0;
};

}  // namespace platform
