// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The telnet protocol over another link: 0xFF (IAC) doubled on the way out, and on the way in
// the commands and option negotiations read past, IAC IAC taken as one 0xFF and CR NUL as CR.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal_link/terminal_link.h"

namespace platform {

// `bytes` as telnet data: every 0xFF doubled.
std::string TelnetEscaped(std::string_view bytes);

// The data of a telnet input stream, fed in pieces as they arrive: a command split between two
// pieces is read past all the same.
class TelnetInput {
 public:
  std::string Data(std::string_view received);

 private:
  enum class Reading : std::uint8_t {
    Data,
    Command,
    Option,
    Subnegotiation,
    SubnegotiationIac,
    Cr
  };
  Reading reading_ = Reading::Data;
};

class TelnetLink final : public TerminalLink {
 public:
  explicit TelnetLink(TerminalLink& carrier) : carrier_(carrier) {}
  Status Send(std::string_view bytes) override { return carrier_.Send(TelnetEscaped(bytes)); }
  LinkInput Receive(LinkTime until) override;
  LinkTime Now() override { return carrier_.Now(); }

 private:
  TerminalLink& carrier_;
  TelnetInput input_;
};

}  // namespace platform
