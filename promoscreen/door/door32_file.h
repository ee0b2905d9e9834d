// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The DOOR32.SYS drop file that board software writes for a door: its first line is the
// communication type (0 local, 1 serial, 2 telnet), its second the handle of the line, the
// socket for telnet; the lines after them (speed, board, user) do not matter to the intro.

#include <string_view>

#include "platform/result.h"

namespace promoscreen {

enum class Door32Line { Local, Telnet };

struct Door32 {
  Door32Line line = Door32Line::Local;
  int handle = -1;  // the socket of a telnet line
};

// The line that `text`, a drop file's content, names; why it cannot be used.
platform::Result<Door32> ParseDoor32(std::string_view text);

}  // namespace promoscreen
