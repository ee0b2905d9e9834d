// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A terminal's input told apart: the replies to the queries a program sent (device attributes,
// the status report, the version, the text area's size in pixels) and everything else, which is
// what the caller typed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_link/terminal_link.h"

namespace platform {

enum class ReplyKind {
  DeviceAttributes,           // CSI ? Ps ; ... c, the answer to CSI c
  SecondaryDeviceAttributes,  // CSI > Ps ; ... c, the answer to CSI > c
  CtermDeviceAttributes,      // CSI < Ps ; ... c, CTerm's answer to CSI < 0 c
  StatusReport,               // CSI Ps n, the answer to CSI 5 n
  TextAreaPixels,             // CSI 4 ; height ; width t, the answer to CSI 14 t
  Version,                    // DCS > | text ST, the answer to CSI > 0 q
  OtherControlString,         // any other DCS ... ST
};

struct TerminalReply {
  ReplyKind kind;
  std::string parameters;  // between the introducer (and its ? > <) and the final byte; the text
};

struct SplitInput {
  std::vector<TerminalReply> replies;
  std::string keys;  // the bytes that were no reply, in their order
};

class ReplySplitter {
 public:
  // An escape that starts a sequence still unfinished after this long was a key.
  static constexpr LinkTime KEY_ESCAPE_WAIT = 100'000;

  // Splits what came in at `now`; an unfinished sequence at the end waits for the next bytes.
  SplitInput Feed(std::string_view bytes, LinkTime now);
  // Gives up on an unfinished sequence that waited KEY_ESCAPE_WAIT: its bytes are keys.
  SplitInput Expire(LinkTime now);
  // When Expire must be called again at the latest; 0 when nothing waits.
  LinkTime Deadline() const { return pending_.empty() ? 0 : pendingSince_ + KEY_ESCAPE_WAIT; }

 private:
  std::size_t Split(SplitInput& out);  // the bytes it took from pending_

  std::string pending_;
  LinkTime pendingSince_ = 0;
};

// The numbers of a reply's parameters ("62;4;22" gives 62, 4, 22); a part that is no number
// gives -1.
std::vector<int> ReplyNumbers(std::string_view parameters);

}  // namespace platform
