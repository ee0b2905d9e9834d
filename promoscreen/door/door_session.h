// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The intro played on a terminal link, paced for the link: the 70.086 Hz clock says which frame
// is due; a terminal that answers status requests gets the next piece of a frame only once it
// has answered the request sent after the last one, and the frames that fall due meanwhile are
// skipped; one that does not answer gets the due frame whenever the last one has been written.
// It ends on a key (not on a reply), a hang-up or the time limit.

#include "platform/terminal_link/terminal_link.h"
#include "platform/terminal_link/terminal_replies.h"
#include "promoscreen/door/frame_encoder.h"
#include "promoscreen/door/intro_frames.h"
#include "promoscreen/door/terminal_probe.h"

namespace promoscreen {

// Set-up: colours reset, autowrap and cursor off, a clear screen.
constexpr std::string_view SCREEN_SET_UP = "\x1B[0m\x1B[?7l\x1B[?25l\x1B[H\x1B[2J";
// The terminal as it was found: colours reset, cursor shown, autowrap on, a clear screen.
constexpr std::string_view SCREEN_RESTORED = "\x1B[0m\x1B[?25h\x1B[?7h\x1B[H\x1B[2J";
// The most of a frame sent before the terminal is asked to answer: at 7 KB/s a fifth of a second.
constexpr std::size_t PIECE_BYTES = 1536;
// An answer that does not come in this long is taken as lost.
constexpr platform::LinkTime ANSWER_LOST = 3'000'000;

enum class DoorEnd { Key, HangUp, TimeUp };

struct Asked {
  DoorEnd end = DoorEnd::Key;
  bool ended = false;
};

// Sends `query` and reads the replies into `traits` until the status report or QUERY_WAIT;
// tells whether a key or a hang-up came first.
Asked AskTerminal(platform::TerminalLink& link, platform::ReplySplitter& splitter,
                  std::string_view query, TerminalTraits& traits);

struct Pacing {
  bool answers = false;    // the terminal answers status requests
  unsigned lastFrame = 0;  // the time limit as a frame; 0: none
};

struct Played {
  DoorEnd end = DoorEnd::Key;
  unsigned unanswered = 0;  // status requests sent and not answered yet
};

Played PlayIntro(platform::TerminalLink& link, platform::ReplySplitter& splitter,
                 IntroFrames& frames, FrameEncoder& encoder, const Pacing& pacing);

// Leaves the terminal as it was found (SCREEN_RESTORED), also after a hang-up where the line is
// still there, and, where it answers, reads the answers still to come, so that none reaches what
// the caller runs next; for a second at most.
void RestoreScreen(platform::TerminalLink& link, platform::ReplySplitter& splitter,
                   const Pacing& pacing, const Played& played);

// The frame due `elapsed` microseconds after the start.
unsigned DueFrame(platform::LinkTime elapsed);
// When frame `frame` falls due, in microseconds after the start.
platform::LinkTime FrameTime(unsigned frame);

}  // namespace promoscreen
