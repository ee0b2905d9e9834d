// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal in memory: its clock jumps to the next arrival or to the end of the wait.
#include "platform/terminal_link/memory_terminal_link.h"

#include <algorithm>

namespace platform {

// Send records the bytes and queues an answer for each status request; Receive moves the clock to
// the earliest of next arrival, hang-up and `until`, and hands over what is due. Both rely on
// arrivals_ being sorted by time.
Status MemoryTerminalLink::Send(std::string_view bytes) {
  if (hangUpAt_ && now_ >= *hangUpAt_) return Failure{"the caller hung up"};
  sent_.append(bytes);
  if (!statusDelay_) return Done{};
  for (std::size_t at = bytes.find("\x1B[5n"); at != std::string_view::npos;
       at = bytes.find("\x1B[5n", at + 1)) {
    const LinkTime when = now_ + *statusDelay_;
    // Going in after arrivals of the same time keeps the order of sending.
    const auto later = std::find_if(arrivals_.begin(), arrivals_.end(),
                                    [&](const auto& arrival) { return arrival.first > when; });
    arrivals_.insert(later, {when, "\x1B[0n"});
  }
  return Done{};
}

LinkInput MemoryTerminalLink::Receive(LinkTime until) {
  ++receives_;
  LinkInput input;
  LinkTime next = std::max(now_, until);
  // With the clock at 0, an arrival at 200 and `until` 500, the clock stops at 200; an arrival
  // already past does not turn it back.
  if (!arrivals_.empty()) next = std::min(next, std::max(now_, arrivals_.front().first));
  if (hangUpAt_) next = std::min(next, std::max(now_, *hangUpAt_));
  now_ = next;
  while (!arrivals_.empty() && arrivals_.front().first <= now_) {
    input.bytes += arrivals_.front().second;
    arrivals_.pop_front();
  }
  input.hungUp = hangUpAt_ && now_ >= *hangUpAt_;
  return input;
}

}  // namespace platform
