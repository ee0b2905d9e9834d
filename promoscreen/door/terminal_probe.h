// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a terminal says of itself when asked, and the encoding `auto` picks from it:
// sixel at 640 x 400 where device attributes list sixel (4) and the text area has 440 pixel
// rows (the picture and a text row below it), sixel at 320 x 200 where it lists sixel, 24-bit
// colour where the terminal names itself (CSI > 0 q: xterm, tmux, foot, WezTerm, mlterm, kitty
// answer it), and the 16 console colours otherwise (and where nothing answers).

#include <string>
#include <string_view>

#include "platform/terminal_link/terminal_replies.h"
#include "promoscreen/door/door_options.h"

namespace promoscreen {

// Device attributes, the version, CTerm's attributes, the text area in pixels, then a status
// request: the terminal answers in order, so its status report comes last.
constexpr std::string_view FULL_QUERY = "\x1B[c\x1B[>0q\x1B[<0c\x1B[14t\x1B[5n";
// Only whether the terminal answers.
constexpr std::string_view STATUS_QUERY = "\x1B[5n";
constexpr platform::LinkTime QUERY_WAIT = 500'000;  // a terminal that answers does it sooner

struct TerminalTraits {
  bool answers = false;  // it answered the status request
  bool sixel = false;
  bool cterm = false;
  std::string version;  // empty: it did not name itself
  unsigned pixelHeight = 0, pixelWidth = 0;
};

// Takes in one reply.
void NoteReply(const platform::TerminalReply& reply, TerminalTraits& traits);

// The encoding `auto` stands for on this terminal.
Encoding AutoEncoding(const TerminalTraits& traits);

}  // namespace promoscreen
