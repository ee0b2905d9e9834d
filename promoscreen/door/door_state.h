// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen-door's program-wide values: what was asked for and what the run worked out.

#include <memory>
#include <string>

#include "platform/terminal_link/terminal_link.h"
#include "promoscreen/door/door_options.h"
#include "promoscreen/door/terminal_probe.h"

namespace promoscreen {

struct DoorState {
  DoorOptions options;
  std::string message;                              // the glyph bytes the scroller shows
  std::unique_ptr<platform::TerminalLink> carrier;  // the descriptors
  std::unique_ptr<platform::TerminalLink> telnet;   // over them, for a telnet socket
  platform::TerminalLink* link = nullptr;           // the one the intro is sent on
  TerminalTraits terminal;                          // what the terminal said of itself
  Encoding encoding = Encoding::Ansi16;             // the one chosen
  unsigned lastFrame = 0;                           // the time limit as a frame number; 0: none
};

}  // namespace promoscreen
