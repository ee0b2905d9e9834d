// SPDX-License-Identifier: GPL-2.0-or-later
// Telnet data: IAC doubled out, commands read past in, across the pieces input comes in.
#include "platform/terminal_link/telnet_link.h"

#include <gtest/gtest.h>

#include "platform/terminal_link/memory_terminal_link.h"

namespace platform {
namespace {

using namespace std::string_literals;

TEST(Telnet, DoublesEveryIacOnTheWayOut) {
  EXPECT_EQ(TelnetEscaped(std::string("a\xFF\xFF"
                                      "b",
                                      4)),
            std::string("a\xFF\xFF\xFF\xFF"
                        "b",
                        6));
  MemoryTerminalLink memory(std::nullopt);
  TelnetLink link(memory);
  ASSERT_TRUE(link.Send("\xDF\xFF"));
  EXPECT_EQ(memory.Sent(), "\xDF\xFF\xFF");
}

TEST(Telnet, ReadsPastCommandsInAnyPieces) {
  struct Case {
    std::vector<std::string> pieces;
    std::string data;
  };
  const std::vector<Case> cases = {
      {{"\xFF\xFB\x01"
        "a"},
       "a"},  // WILL ECHO
      {{"\xFF", "\xFD",
        "\x03"
        "b"},
       "b"},                                           // DO SGA, split
      {{"x\xFF\xFA\x18\x00VT100\xFF\xF0y"s}, "xy"},    // a subnegotiation
      {{"\xFF\xFA\x18\xFF\xFF\xFF", "\xF0z"}, "z"},    // IAC IAC inside it
      {{"\xFF\xFF"}, "\xFF"},                          // a data 0xFF
      {{"\xFF\xF1q"}, "q"},                            // NOP
      {{"\r", std::string(1, '\0'), "\rn"}, "\r\rn"},  // CR NUL is CR
  };
  for (const Case& c : cases) {
    TelnetInput input;
    std::string data;
    for (const std::string& piece : c.pieces) data += input.Data(piece);
    EXPECT_EQ(data, c.data);
  }
}

}  // namespace
}  // namespace platform
