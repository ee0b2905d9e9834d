// SPDX-License-Identifier: GPL-2.0-or-later
// The pacing loop: encode the due frame, send it piece by piece, read keys and replies.
#include "promoscreen/door/door_session.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "platform/vga/vga.h"

namespace promoscreen {
namespace {

using platform::LinkTime;

struct Heard {
  bool key = false;
  bool hungUp = false;
  unsigned statusReports = 0;
};

Heard Listen(platform::TerminalLink& link, platform::ReplySplitter& splitter, LinkTime until,
             TerminalTraits* traits) {
  if (const LinkTime deadline = splitter.Deadline(); deadline != 0)
    until = std::min(until, deadline);
  const platform::LinkInput input = link.Receive(until);
  const LinkTime now = link.Now();
  platform::SplitInput split = splitter.Feed(input.bytes, now);
  platform::SplitInput expired = splitter.Expire(now);
  split.replies.insert(split.replies.end(), expired.replies.begin(), expired.replies.end());
  split.keys += expired.keys;
  Heard heard{!split.keys.empty(), input.hungUp, 0};
  for (const platform::TerminalReply& reply : split.replies) {
    if (reply.kind == platform::ReplyKind::StatusReport) ++heard.statusReports;
    if (traits != nullptr) NoteReply(reply, *traits);
  }
  return heard;
}

}  // namespace

unsigned DueFrame(LinkTime elapsed) {
  return static_cast<unsigned>(
      std::floor(static_cast<double>(elapsed) * platform::RETRACE_HZ / 1e6));
}

LinkTime FrameTime(unsigned frame) {
  return static_cast<LinkTime>(std::ceil(frame * 1e6 / platform::RETRACE_HZ));
}

Asked AskTerminal(platform::TerminalLink& link, platform::ReplySplitter& splitter,
                  std::string_view query, TerminalTraits& traits) {
  if (!link.Send(query)) return {DoorEnd::HangUp, true};
  const LinkTime deadline = link.Now() + QUERY_WAIT;
  Asked asked;
  // A key ends the intro before it starts, but the answers still to come are read first, so
  // that none reaches what the caller runs next.
  while (!traits.answers && link.Now() < deadline) {
    const Heard heard = Listen(link, splitter, deadline, &traits);
    if (heard.hungUp) return {DoorEnd::HangUp, true};
    if (heard.key) asked = {DoorEnd::Key, true};
  }
  return asked;
}

Played PlayIntro(platform::TerminalLink& link, platform::ReplySplitter& splitter,
                 IntroFrames& frames, FrameEncoder& encoder, const Pacing& pacing) {
  const LinkTime start = link.Now();
  std::deque<std::string> pieces;  // of the frame being sent
  bool awaiting = false;           // a status request is unanswered
  LinkTime askedAt = 0;
  bool started = false;
  for (;;) {
    const LinkTime now = link.Now();
    if (awaiting && now - askedAt >= ANSWER_LOST) awaiting = false;
    const unsigned due = DueFrame(now - start);
    const unsigned unanswered = awaiting ? 1 : 0;
    if (pieces.empty() && pacing.lastFrame != 0 && due > pacing.lastFrame)
      return {DoorEnd::TimeUp, unanswered};
    if (pieces.empty() && !awaiting && (!started || due > frames.Frame())) {
      frames.AdvanceTo(due);
      EncodedFrame encoded;
      encoder.Encode(frames.Card(), frames.Frame(), encoded);
      std::size_t from = 0;
      for (const std::size_t end : PieceEnds(encoded, PIECE_BYTES)) {
        if (end > from) pieces.push_back(encoded.bytes.substr(from, end - from));
        from = end;
      }
      started = true;
    }
    if (!pieces.empty() && !awaiting) {
      if (pacing.answers) pieces.front() += STATUS_QUERY;
      if (!link.Send(pieces.front())) return {DoorEnd::HangUp, 0};
      pieces.pop_front();
      awaiting = pacing.answers;
      askedAt = link.Now();
    }
    // Wait for the answer, or the next frame, watching for keys all the while.
    const bool moreToSend = !pieces.empty() && !awaiting;
    const LinkTime until = moreToSend ? link.Now()
                           : awaiting ? askedAt + ANSWER_LOST
                                      : start + FrameTime(frames.Frame() + 1);
    const Heard heard = Listen(link, splitter, until, nullptr);
    if (heard.statusReports > 0) awaiting = false;
    if (heard.key) return {DoorEnd::Key, awaiting ? 1u : 0u};
    if (heard.hungUp) return {DoorEnd::HangUp, 0};
  }
}

void RestoreScreen(platform::TerminalLink& link, platform::ReplySplitter& splitter,
                   const Pacing& pacing, const Played& played) {
  // After a hang-up the line may still be there (a stop signal): the screen is restored where it
  // can be, without waiting for answers.
  const bool ask = pacing.answers && played.end != DoorEnd::HangUp;
  std::string bytes(SCREEN_RESTORED);
  if (ask) bytes += STATUS_QUERY;
  if (!link.Send(bytes) || !ask) return;
  unsigned awaited = played.unanswered + 1;
  const LinkTime deadline = link.Now() + 2 * QUERY_WAIT;
  while (awaited > 0 && link.Now() < deadline) {
    const Heard heard = Listen(link, splitter, deadline, nullptr);
    if (heard.hungUp) return;
    awaited -= std::min(awaited, heard.statusReports);
  }
}

}  // namespace promoscreen
