// The seamless loop, checked against the intro itself: frame first + P equals frame first, and
// the frame before first does not come back P frames later.
#include "tools/render_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "intro/run_sequence.h"
#include "intro/text_block.h"
#include "platform/bios_font.h"
#include "platform/headless_display.h"
#include "platform/memory_intro_files.h"
#include "tools/stored_message.h"

namespace promoscreen {
namespace {

TEST(PicturePeriod, IsTheLeastCommonMultipleOfBarsAndScroller) {
  const std::map<std::size_t, unsigned> periods = {
      {0, 200}, {1, 200}, {3, 600}, {25, 200}, {190, 7600}, {5000, 40000}};
  for (const auto& [length, period] : periods) EXPECT_EQ(PicturePeriod(length), period) << length;
}

#ifdef PROMOSCREEN_EXE

class SilentConsole final : public platform::IntroConsole {
 public:
  void SetTextColour(std::uint8_t) override {}
  void Write(std::string_view) override {}
  void LineEnd() override {}
};

std::vector<std::uint8_t> Shipped() {
  std::ifstream file(PROMOSCREEN_EXE, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The picture (frame buffer and DAC) of each chosen frame, running the real intro.
std::map<unsigned, std::vector<std::uint8_t>> Frames(const std::vector<std::uint8_t>& exe,
                                                     const std::vector<unsigned>& wanted,
                                                     unsigned last) {
  std::map<unsigned, std::vector<std::uint8_t>> frames;
  platform::HeadlessDisplay display({true, last, [&](unsigned n, const platform::VgaCard& card) {
    if (std::find(wanted.begin(), wanted.end(), n) == wanted.end()) return;
    std::vector<std::uint8_t>& picture = frames[n];
    picture.assign(card.frameBuffer.begin(), card.frameBuffer.end());
    picture.insert(picture.end(), card.dac.begin(), card.dac.end());
  }});
  platform::MemoryIntroFiles files("promoscreen", exe);
  SilentConsole console;
  auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
  IntroPlatform platform{*vga, files, console};
  auto state = std::make_unique<IntroState>();
  EXPECT_EQ(RunIntro(*state, platform), 0);
  return frames;
}

TEST(SeamlessLoop, RepeatsFromItsFirstFrameAndNoEarlier) {
  struct Case {
    const char* name;
    std::string message;  // glyph bytes; "shipped" keeps the program's own
    unsigned first;
  };
  const std::vector<Case> cases = {
      {"ends in an inked column", "H_", 321},     // '_' fills its bottom row to column 8
      {"one inked character", "_", 321},          // P = 200, shorter than the strip
      {"shipped", "shipped", 185},                // 17 blanks and a blank column end it
      {"ends in blank columns", "HI", 318},       // the last 3 columns of I are blank
      {"empty", "", 1},                           // only the bars move: from frame 1
      {"blanks only", "   ", 1},
  };
  const auto shipped = Shipped();
  ASSERT_FALSE(shipped.empty());
  for (const Case& c : cases) {
    const auto exe = std::string(c.name) == "shipped" ? shipped : WithMessage(shipped, c.message);
    const std::string_view message = StoredMessage(exe);
    const FrameRange loop = SeamlessLoop(
        {reinterpret_cast<const std::uint8_t*>(message.data()), message.size()},
        platform::BIOS_FONT_8X8);
    const unsigned period = PicturePeriod(message.size());
    EXPECT_EQ(loop.first, c.first) << c.name;
    EXPECT_EQ(loop.Count(), period) << c.name;
    const unsigned f = loop.first;
    const std::vector<unsigned> wanted = {f - 1, f, f + 1, f - 1 + period, f + period,
                                          f + 1 + period};
    auto frames = Frames(exe, wanted, f + 1 + period);
    EXPECT_EQ(frames[f], frames[f + period]) << c.name;
    EXPECT_EQ(frames[f + 1], frames[f + 1 + period]) << c.name;
    EXPECT_NE(frames[f - 1], frames[f - 1 + period]) << c.name << ": an earlier start loops too";
  }
}

#endif

}  // namespace
}  // namespace promoscreen
