// SPDX-License-Identifier: GPL-2.0-or-later
// The pacing on a terminal in memory: answered requests gate the frames, the frames due
// meanwhile are skipped, the clock alone paces a terminal that never answers, and keys (not
// replies), hang-ups and the time limit end it.
#include "promoscreen/door/door_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal_link/memory_terminal_link.h"

namespace promoscreen {
namespace {

using platform::MemoryTerminalLink;

// Frame n as "<n>" and, for the pieces, `padding` bytes cut every 100.
class NumberedFrames final : public FrameEncoder {
 public:
  explicit NumberedFrames(std::size_t padding = 0) : padding_(padding) {}
  void Encode(const platform::VgaCard&, unsigned number, EncodedFrame& out) override {
    encoded.push_back(number);
    out.bytes += "<" + std::to_string(number) + ">";
    for (std::size_t i = 0; i < padding_; i += 100) {
      out.bytes.append(std::min<std::size_t>(100, padding_ - i), '.');
      out.cuts.push_back(out.bytes.size());
    }
  }
  void Forget() override {}
  std::vector<unsigned> encoded;

 private:
  std::size_t padding_;
};

struct Session {
  explicit Session(std::optional<platform::LinkTime> delay) : link(delay) {}
  DoorEnd Play(const Pacing& pacing) { return PlayAll(pacing).end; }
  Played PlayAll(const Pacing& pacing) {
    static const std::string message = "x";
    IntroFrames frames({reinterpret_cast<const std::uint8_t*>(message.data()), 1});
    EXPECT_TRUE(frames.Start());
    platform::ReplySplitter splitter;
    return PlayIntro(link, splitter, frames, encoder, pacing);
  }
  MemoryTerminalLink link;
  NumberedFrames encoder;
};

TEST(PlayIntro, AFastTerminalGetsEveryFrame) {
  Session run(1000);  // answers in a millisecond
  EXPECT_EQ(run.Play({true, 140}), DoorEnd::TimeUp);
  ASSERT_EQ(run.encoder.encoded.size(), 141u);
  for (unsigned n = 0; n <= 140; ++n) EXPECT_EQ(run.encoder.encoded[n], n);
}

TEST(PlayIntro, ASlowTerminalGetsTheDueFrameOnceItHasAnswered) {
  Session run(100'000);  // a tenth of a second to answer
  EXPECT_EQ(run.Play({true, 700}), DoorEnd::TimeUp);
  const std::vector<unsigned>& sent = run.encoder.encoded;
  ASSERT_GE(sent.size(), 90u);
  ASSERT_LE(sent.size(), 101u);
  for (std::size_t i = 1; i < sent.size(); ++i) {
    // Each frame is the one due when the answer to the last came: 7 frames on.
    EXPECT_GE(sent[i] - sent[i - 1], 7u) << i;
    EXPECT_LE(sent[i] - sent[i - 1], 8u) << i;
  }
  // One request after each frame, and no frame sent before the last request was answered.
  const std::string& bytes = run.link.Sent();
  std::size_t requests = 0;
  for (std::size_t at = bytes.find("\x1B[5n"); at != std::string::npos;
       at = bytes.find("\x1B[5n", at + 1))
    ++requests;
  EXPECT_EQ(requests, sent.size());
}

TEST(PlayIntro, ALargeFrameGoesInPiecesEachAnswered) {
  Session run(50'000);
  run.encoder = NumberedFrames(4000);
  EXPECT_EQ(run.Play({true, 70}), DoorEnd::TimeUp);
  // 4000 bytes in pieces of at most PIECE_BYTES: three requests a frame, 150 ms a frame.
  const std::vector<unsigned>& sent = run.encoder.encoded;
  ASSERT_GE(sent.size(), 6u);
  EXPECT_LE(sent.size(), 8u);
  const std::string& bytes = run.link.Sent();
  std::size_t piece = 0;
  for (std::size_t at = 0, next; (next = bytes.find("\x1B[5n", at)) != std::string::npos;
       at = next + 4)
    piece = std::max(piece, next - at);
  EXPECT_LE(piece, PIECE_BYTES + 100);
}

TEST(PlayIntro, WithoutAnswersTheClockPaces) {
  Session run(std::nullopt);
  EXPECT_EQ(run.Play({false, 140}), DoorEnd::TimeUp);
  EXPECT_EQ(run.encoder.encoded.size(), 141u);
  EXPECT_EQ(run.link.Sent().find("\x1B[5n"), std::string::npos);
  EXPECT_LT(run.link.Receives(), 400u) << "it waits for the next frame instead of polling";
}

TEST(PlayIntro, AKeyEndsItButAReplyDoesNot) {
  Session run(1000);
  run.link.ArriveAt(100'000, "\x1B[?62;4c\x1B[0n");
  run.link.ArriveAt(500'000, "q");
  EXPECT_EQ(run.Play({true, 0}), DoorEnd::Key);
  EXPECT_NEAR(run.link.Now(), 500'000, 1000);
}

TEST(PlayIntro, AnArrowIsAKeyAndALoneEscapeToo) {
  for (const char* key : {"\x1B[A", "\x1B"}) {
    Session run(1000);
    run.link.ArriveAt(200'000, key);
    EXPECT_EQ(run.Play({true, 0}), DoorEnd::Key);
    EXPECT_LE(run.link.Now(), 200'000 + platform::ReplySplitter::KEY_ESCAPE_WAIT + 20'000);
  }
}

TEST(PlayIntro, AHangUpEndsIt) {
  Session answering(1000);
  answering.link.HangUpAt(300'000);
  EXPECT_EQ(answering.Play({true, 0}), DoorEnd::HangUp);
  Session silent(std::nullopt);
  silent.link.HangUpAt(300'000);
  EXPECT_EQ(silent.Play({false, 0}), DoorEnd::HangUp);
  EXPECT_LE(silent.link.Now(), 320'000);
}

TEST(PlayIntro, ALostAnswerDoesNotStopIt) {
  Session run(std::nullopt);  // takes the requests but never answers
  EXPECT_EQ(run.Play({true, 10 * 70}), DoorEnd::TimeUp);
  EXPECT_EQ(run.encoder.encoded.size(), 4u);  // at 0, 3, 6 and 9 seconds
  EXPECT_LT(run.link.Receives(), 100u);
}

TEST(RestoreScreen, ReadsTheAnswersStillToCome) {
  Session run(200'000);
  run.link.ArriveAt(500'000, "q");
  const Played played = run.PlayAll({true, 0});
  ASSERT_EQ(played.end, DoorEnd::Key);
  EXPECT_EQ(played.unanswered, 1u);
  platform::ReplySplitter splitter;
  RestoreScreen(run.link, splitter, {true, 0}, played);
  EXPECT_TRUE(run.link.Sent().ends_with(std::string(SCREEN_RESTORED) + "\x1B[5n"));
  // Both answers read: the one of the last frame and the one after the restored screen.
  EXPECT_EQ(run.link.Receive(run.link.Now() + 1'000'000).bytes, "");
}

TEST(AskTerminal, ReadsTheRepliesUntilTheStatusReport) {
  MemoryTerminalLink link(std::nullopt);
  link.ArriveAt(20'000, "\x1B[?62;4;22c\x1BP>|XTerm(379)\x1B\\\x1B[4;480;660t\x1B[0n");
  platform::ReplySplitter splitter;
  TerminalTraits traits;
  EXPECT_FALSE(AskTerminal(link, splitter, FULL_QUERY, traits).ended);
  EXPECT_EQ(link.Now(), 20'000);
  EXPECT_TRUE(traits.answers && traits.sixel);
  EXPECT_EQ(traits.version, "XTerm(379)");
  EXPECT_EQ(AutoEncoding(traits), Encoding::Sixel2x);
}

TEST(AskTerminal, AKeyBeforeTheAnswersEndsItOnceTheyCame) {
  MemoryTerminalLink link(std::nullopt);
  link.ArriveAt(10'000, "x");
  link.ArriveAt(30'000, "\x1B[?1;2c\x1B[0n");
  platform::ReplySplitter splitter;
  TerminalTraits traits;
  const Asked asked = AskTerminal(link, splitter, FULL_QUERY, traits);
  EXPECT_TRUE(asked.ended);
  EXPECT_EQ(asked.end, DoorEnd::Key);
  EXPECT_EQ(link.Now(), 30'000);
}

TEST(AskTerminal, GivesUpAfterHalfASecondOfSilence) {
  MemoryTerminalLink link(std::nullopt);
  platform::ReplySplitter splitter;
  TerminalTraits traits;
  EXPECT_FALSE(AskTerminal(link, splitter, FULL_QUERY, traits).ended);
  EXPECT_EQ(link.Now(), QUERY_WAIT);
  EXPECT_FALSE(traits.answers);
  EXPECT_EQ(AutoEncoding(traits), Encoding::Ansi16);
}

TEST(AutoEncoding, PicksFromWhatTheTerminalSaid) {
  struct Case {
    TerminalTraits traits;
    Encoding encoding;
  };
  const std::vector<Case> cases = {
      {{true, true, false, "", 400, 640}, Encoding::Sixel},
      {{true, true, false, "XTerm(379)", 480, 640}, Encoding::Sixel2x},
      {{true, false, false, "tmux 3.3a", 0, 0}, Encoding::Truecolor},
      {{true, false, true, "SyncTERM", 0, 0}, Encoding::Ansi16},
      {{true, false, false, "", 0, 0}, Encoding::Ansi16},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoEncoding(c.traits), c.encoding) << c.traits.version;
}

TEST(DueFrame, FollowsTheRetraceClock) {
  EXPECT_EQ(DueFrame(0), 0u);
  EXPECT_EQ(DueFrame(1'000'000), 70u);
  EXPECT_EQ(DueFrame(FrameTime(1520)), 1520u);
  EXPECT_EQ(DueFrame(FrameTime(1520) - 1), 1519u);
}

}  // namespace
}  // namespace promoscreen
