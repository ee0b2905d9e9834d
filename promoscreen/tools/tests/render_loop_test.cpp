// SPDX-License-Identifier: GPL-2.0-or-later
// The seamless loop, checked against the intro itself: it starts on the first frame whose strip
// is full of the message, and frame first + P equals frame first.
#include "promoscreen/tools/render_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "promoscreen/text_block.h"
#include "promoscreen/tools/offscreen_intro.h"
#include "promoscreen/tools/render_options.h"
#include "promoscreen/tools/stored_message.h"

namespace promoscreen {
namespace {

// A text of `length` characters that never repeats itself: "abbb...".
std::string NeverRepeating(std::size_t length) {
  std::string text(length, 'b');
  if (length > 0) text[0] = 'a';
  return text;
}

TEST(MessagePeriod, IsTheShortestTextWhoseRepetitionsMakeTheMessage) {
  const std::map<std::string, std::size_t> periods = {
      {"", 0},       {"A", 1},        {"AAAA", 1},      {"ABAB", 2},    {"ABABA", 5},
      {"ABCA", 4},   {"ABCABC", 3},   {"ABCABD", 6},    {"AABAAB", 3},  {"AABAABA", 7},
      {"  x  x", 3}, {"xyxyxyxy", 2}, {"xyxyxyx y", 9}, {"abcabcab", 8}};
  for (const auto& [message, period] : periods)
    EXPECT_EQ(MessagePeriod(message), period) << message;
}

TEST(PicturePeriod, IsTheLeastCommonMultipleOfBarsAndTheScrollersShortestPeriod) {
  const std::map<std::string, unsigned> periods = {
      {"", 200},
      {"A", 200},
      {"ABC", 600},
      {"ABAB", 400},  // not 800: the scroller repeats after "AB"
      {"ABCABC", 600},
      {"ABCABD", 1200},
      {"   ", 200},
      {NeverRepeating(25), 200},
      {NeverRepeating(190), 7600},
      {std::string(95, 'x') + std::string(95, 'y'), 7600},
      {NeverRepeating(4999), 999800},
      {NeverRepeating(5000), 40000}};
  for (const auto& [message, period] : periods)
    EXPECT_EQ(PicturePeriod(message), period) << message.size() << " characters";
}

// Every frame of the longest loop can be asked for as a range, and named.
TEST(SeamlessLoop, OfEveryMessageLengthEndsWithinTheFramesARangeMayName) {
  unsigned longest = 0;
  for (std::size_t length = 0; length <= TEXT_BUFFER_SIZE; ++length)
    longest = std::max(longest, SeamlessLoop(NeverRepeating(length)).last);
  EXPECT_EQ(longest, 1000120u);  // 4999 characters: 321 + 999800 - 1
  EXPECT_LE(longest, LAST_RENDER_FRAME);
}

#ifdef PROMOSCREEN_EXE

std::vector<std::uint8_t> Shipped() {
  std::ifstream file(PROMOSCREEN_EXE, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The picture (frame buffer and DAC) of each chosen frame, running the real intro.
std::map<unsigned, std::vector<std::uint8_t>> Frames(const std::vector<std::uint8_t>& exe,
                                                     const std::vector<unsigned>& wanted,
                                                     unsigned last) {
  std::map<unsigned, std::vector<std::uint8_t>> frames;
  const int code =
      RunIntroOffScreen("promoscreen", exe, last, [&](unsigned n, const platform::VgaCard& card) {
        if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) {
          std::vector<std::uint8_t>& picture = frames[n];
          picture.assign(card.frameBuffer.begin(), card.frameBuffer.end());
          picture.insert(picture.end(), card.dac.begin(), card.dac.end());
        }
        return true;
      });
  EXPECT_EQ(code, 0);
  return frames;
}

TEST(SeamlessLoop, StartsWhenTheStripIsFullAndRepeatsFromThere) {
  struct Case {
    const char* name;
    std::string message;  // glyph bytes; "shipped" keeps the program's own
    unsigned first;
    std::optional<bool> earlierLoops;  // whether the frame before first comes back P frames later
                                       // too; none: not checked
  };
  const std::vector<Case> cases = {
      {"ends in an inked column", "H_", 321, false},  // '_' fills its bottom row to column 8
      {"one inked character", "_", 321, false},       // P = 200, shorter than the strip
      {"shipped", "shipped", 321, true},              // 17 blanks and a blank column end it
      {"ends in blank columns", "HI", 321, true},     // the last 3 columns of I are blank
      {"empty", "", 1, false},                        // only the bars move: from frame 1
      {"blanks only", "   ", 321, true},
      {"repeats itself", "AB_AB_", 321, std::nullopt},  // P = 600 for "AB_", not 1200
  };
  const auto shipped = Shipped();
  ASSERT_FALSE(shipped.empty());
  for (const Case& c : cases) {
    const auto exe = std::string(c.name) == "shipped" ? shipped : *WithMessage(shipped, c.message);
    const std::string_view message = StoredMessage(exe);
    const FrameRange loop = SeamlessLoop(message);
    const unsigned period = PicturePeriod(message);
    EXPECT_EQ(loop.first, c.first) << c.name;
    EXPECT_EQ(loop.Count(), period) << c.name;
    const unsigned f = loop.first;
    const std::vector<unsigned> wanted = {f - 1,          f,          f + 1,
                                          f - 1 + period, f + period, f + 1 + period};
    auto frames = Frames(exe, wanted, f + 1 + period);
    EXPECT_EQ(frames[f], frames[f + period]) << c.name;
    EXPECT_EQ(frames[f + 1], frames[f + 1 + period]) << c.name;
    if (c.earlierLoops) {
      EXPECT_EQ(frames[f - 1] == frames[f - 1 + period], *c.earlierLoops) << c.name;
    }
  }
}

#endif

}  // namespace
}  // namespace promoscreen
