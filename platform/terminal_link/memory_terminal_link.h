// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A terminal in memory, for tests: a clock that moves only when the program waits, what was
// sent kept, input that arrives at chosen times, and a terminal that answers status requests
// (CSI 5 n) after a chosen delay, or not at all.

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "platform/terminal_link/terminal_link.h"

namespace platform {

class MemoryTerminalLink final : public TerminalLink {
 public:
  // `statusDelay`: how long after a status request its answer comes; none for a terminal that
  // never answers.
  explicit MemoryTerminalLink(std::optional<LinkTime> statusDelay) : statusDelay_(statusDelay) {}

  // `bytes` arrive at `when`; the input ends at `hangUpAt` (when given).
  void ArriveAt(LinkTime when, std::string bytes) {
    arrivals_.emplace_back(when, std::move(bytes));
  }
  void HangUpAt(LinkTime when) { hangUpAt_ = when; }

  Status Send(std::string_view bytes) override;
  LinkInput Receive(LinkTime until) override;
  LinkTime Now() override { return now_; }

  const std::string& Sent() const { return sent_; }
  unsigned Receives() const { return receives_; }

 private:
  std::optional<LinkTime> statusDelay_;
  std::deque<std::pair<LinkTime, std::string>> arrivals_;  // in the order of their times
  std::optional<LinkTime> hangUpAt_;
  std::string sent_;
  LinkTime now_ = 0;
  unsigned receives_ = 0;
};

}  // namespace platform
