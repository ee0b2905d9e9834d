// SPDX-License-Identifier: GPL-2.0-or-later
// Telnet data in both directions (RFC 854): doubling IAC, reading past commands.
#include "platform/terminal_link/telnet_link.h"

namespace platform {
namespace {

// Outgoing bytes are escaped in one pass, while incoming bytes go through a state machine one at a
// time. TelnetInput keeps its state between calls to Data, so one object must serve one stream,
// with the pieces in order.
constexpr char IAC = '\xFF';
constexpr char SB = '\xFA';
constexpr char SE = '\xF0';
constexpr unsigned char WILL = 0xFB;  // WILL, WONT, DO and DONT (FB-FE) take an option byte

}  // namespace

std::string TelnetEscaped(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (const char byte : bytes) {
    out += byte;
    if (byte == IAC) out += IAC;
  }
  return out;
}

std::string TelnetInput::Data(std::string_view received) {
  std::string data;
  for (const char byte : received) {
    switch (reading_) {
      case Reading::Cr:
        reading_ = Reading::Data;
        // The CR itself was passed on already. A NUL after it is dropped; another byte is handled
        // as data, so CR LF keeps both bytes and an IAC still starts a command.
        if (byte == '\0') break;
        [[fallthrough]];
      case Reading::Data:
        if (byte == IAC) {
          reading_ = Reading::Command;
        } else {
          data += byte;
          if (byte == '\r') reading_ = Reading::Cr;
        }
        break;
      case Reading::Command:
        if (byte == IAC) {
          data += IAC;
          reading_ = Reading::Data;
        } else if (byte == SB) {
          reading_ = Reading::Subnegotiation;
        } else if (static_cast<unsigned char>(byte) >= WILL) {
          reading_ = Reading::Option;
        } else {
          reading_ = Reading::Data;
        }
        break;
      case Reading::Option:
        reading_ = Reading::Data;
        break;
      case Reading::Subnegotiation:
        if (byte == IAC) reading_ = Reading::SubnegotiationIac;
        break;
      case Reading::SubnegotiationIac:
        // An IAC not followed by SE, such as the doubled IAC of a data 0xFF, leaves the
        // subnegotiation open.
        reading_ = byte == SE ? Reading::Data : Reading::Subnegotiation;
        break;
    }
  }
  return data;
}

LinkInput TelnetLink::Receive(LinkTime until) {
  LinkInput input = carrier_.Receive(until);
  // This may leave no bytes when just commands came, so an empty result does not mean that `until`
  // was reached.
  input.bytes = input_.Data(input.bytes);
  return input;
}

}  // namespace platform
