// SPDX-License-Identifier: GPL-2.0-or-later
// Replies told apart from keys, also when split between reads or mixed with typing.
#include "platform/terminal_link/terminal_replies.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Feeds a ReplySplitter byte strings at chosen times and checks what comes back as replies and
// what as keys. The times are plain numbers, so the wait for an unfinished sequence is tested
// without sleeping.
TEST(ReplySplitter, TellsEachReplyFromTheKeysAroundIt) {
  ReplySplitter splitter;
  const SplitInput got = splitter.Feed(
      "a\x1B[?62;4;22c\x1B[>41;379;0c\x1B[<0;1c\x1B[0n\x1B[4;400;640t\x1BP>|XTerm(379)\x1B\\b", 0);
  ASSERT_EQ(got.replies.size(), 6u);
  EXPECT_EQ(got.replies[0].kind, ReplyKind::DeviceAttributes);
  EXPECT_EQ(got.replies[0].parameters, "62;4;22");
  EXPECT_EQ(got.replies[1].kind, ReplyKind::SecondaryDeviceAttributes);
  EXPECT_EQ(got.replies[2].kind, ReplyKind::CtermDeviceAttributes);
  EXPECT_EQ(got.replies[3].kind, ReplyKind::StatusReport);
  EXPECT_EQ(got.replies[4].kind, ReplyKind::TextAreaPixels);
  EXPECT_EQ(got.replies[4].parameters, "400;640");
  EXPECT_EQ(got.replies[5].kind, ReplyKind::Version);
  EXPECT_EQ(got.replies[5].parameters, "XTerm(379)");
  EXPECT_EQ(got.keys, "ab");
}

TEST(ReplySplitter, ArrowsAndOtherSequencesAreKeys) {
  ReplySplitter splitter;
  // ESC [ 6 n has the final byte of a status report but not the parameter 0 or 3, so it stays a
  // key; ESC O P is no CSI sequence, and its bytes come out one by one.
  const SplitInput got = splitter.Feed("\x1B[A\x1B[6n\x1BOP\x1B[1;2R", 0);
  EXPECT_TRUE(got.replies.empty());
  EXPECT_EQ(got.keys, "\x1B[A\x1B[6n\x1BOP\x1B[1;2R");
}

TEST(ReplySplitter, AReplySplitBetweenReadsIsOneReply) {
  ReplySplitter splitter;
  EXPECT_TRUE(splitter.Feed("\x1B[", 0).keys.empty());
  // The unfinished start came at 0, so the deadline is 100,000, and the rest at 50,000 comes
  // before it.
  EXPECT_NE(splitter.Deadline(), 0);
  const SplitInput got = splitter.Feed("0n", 50'000);
  ASSERT_EQ(got.replies.size(), 1u);
  EXPECT_TRUE(got.keys.empty());
  EXPECT_EQ(splitter.Deadline(), 0);
}

TEST(ReplySplitter, ALoneEscapeIsAKeyOnceNothingFollows) {
  ReplySplitter splitter;
  EXPECT_TRUE(splitter.Feed("\x1B", 1000).keys.empty());
  // One microsecond before the wait is over, the escape is still held back.
  EXPECT_TRUE(splitter.Expire(1000 + ReplySplitter::KEY_ESCAPE_WAIT - 1).keys.empty());
  EXPECT_EQ(splitter.Expire(1000 + ReplySplitter::KEY_ESCAPE_WAIT).keys, "\x1B");
  EXPECT_EQ(splitter.Deadline(), 0);
}

TEST(ReplyNumbers, GivesEachParameter) {
  EXPECT_EQ(ReplyNumbers("62;4;x;22"), (std::vector<int>{62, 4, -1, 22}));
  // An empty string still counts as one part, and that part is no number.
  EXPECT_EQ(ReplyNumbers(""), (std::vector<int>{-1}));
}

}  // namespace
}  // namespace platform
