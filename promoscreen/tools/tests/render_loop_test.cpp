// The seamless loop, checked against the intro itself: it starts on the first frame whose strip
// is full of the message, and frame first + P equals frame first.
#include "promoscreen/tools/render_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "promoscreen/text_block.h"
#include "promoscreen/tools/offscreen_intro.h"
#include "promoscreen/tools/stored_message.h"

namespace promoscreen {
namespace {

TEST(PicturePeriod, IsTheLeastCommonMultipleOfBarsAndScroller) {
  const std::map<std::size_t, unsigned> periods = {{0, 200},  {1, 200},    {3, 600},
                                                   {25, 200}, {190, 7600}, {5000, 40000}};
  for (const auto& [length, period] : periods) EXPECT_EQ(PicturePeriod(length), period) << length;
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
    bool earlierLoops;  // whether the frame before first comes back P frames later too
  };
  const std::vector<Case> cases = {
      {"ends in an inked column", "H_", 321, false},  // '_' fills its bottom row to column 8
      {"one inked character", "_", 321, false},       // P = 200, shorter than the strip
      {"shipped", "shipped", 321, true},              // 17 blanks and a blank column end it
      {"ends in blank columns", "HI", 321, true},     // the last 3 columns of I are blank
      {"empty", "", 1, false},                        // only the bars move: from frame 1
      {"blanks only", "   ", 321, true},
  };
  const auto shipped = Shipped();
  ASSERT_FALSE(shipped.empty());
  for (const Case& c : cases) {
    const auto exe = std::string(c.name) == "shipped" ? shipped : *WithMessage(shipped, c.message);
    const std::string_view message = StoredMessage(exe);
    const FrameRange loop = SeamlessLoop(message.size());
    const unsigned period = PicturePeriod(message.size());
    EXPECT_EQ(loop.first, c.first) << c.name;
    EXPECT_EQ(loop.Count(), period) << c.name;
    const unsigned f = loop.first;
    const std::vector<unsigned> wanted = {f - 1,          f,          f + 1,
                                          f - 1 + period, f + period, f + 1 + period};
    auto frames = Frames(exe, wanted, f + 1 + period);
    EXPECT_EQ(frames[f], frames[f + period]) << c.name;
    EXPECT_EQ(frames[f + 1], frames[f + 1 + period]) << c.name;
    EXPECT_EQ(frames[f - 1] == frames[f - 1 + period], c.earlierLoops) << c.name;
  }
}

#endif

}  // namespace
}  // namespace promoscreen
