// SPDX-License-Identifier: GPL-2.0-or-later
// The intro stepped frame by frame (the web page's way) shows the same pictures as the program's
// own run, ends on a key as it does, and starts again from the beginning.
#include "promoscreen/stepped_intro.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/memory/conventional_memory.h"
#include "promoscreen/tools/offscreen_intro.h"
#include "promoscreen/tools/stored_message.h"

namespace promoscreen {
namespace {

using Picture = std::vector<std::uint8_t>;

Picture PictureOf(const platform::VgaCard& card) {
  Picture picture(card.frameBuffer.begin(), card.frameBuffer.end());
  picture.insert(picture.end(), card.dac.begin(), card.dac.end());
  return picture;
}

std::vector<std::uint8_t> Shipped() {
#ifdef PROMOSCREEN_EXE
  std::ifstream file(PROMOSCREEN_EXE, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
#else
  return {};
#endif
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A display whose key test finds no key until one is pressed.
platform::HeadlessDisplay Display() {
  return platform::HeadlessDisplay({true, std::numeric_limits<unsigned>::max(), {}});
}

TEST(SteppedIntro, ShowsTheFramesOfTheProgramsOwnRun) {
  const auto executable = Shipped();
  if (executable.empty()) GTEST_SKIP() << "the promoscreen executable is not built";
  const std::vector<unsigned> wanted = {0, 1, 2, 199, 200, 201, 400, 1520};
  std::map<unsigned, Picture> run;
  ASSERT_EQ(RunIntroOffScreen("promoscreen", executable, wanted.back(),
                              [&](unsigned n, const platform::VgaCard& card) {
                                run[n] = PictureOf(card);
                                return true;
                              }),
            0);
  const auto message = StoredMessage(executable);
  auto display = Display();
  SteppedIntro intro(display, Bytes(message));
  ASSERT_TRUE(intro.Start());
  for (unsigned frame : wanted) {
    while (intro.Frame() < frame) ASSERT_TRUE(intro.Step());
    EXPECT_EQ(PictureOf(intro.Card()), run.at(frame)) << "frame " << frame;
  }
}

TEST(SteppedIntro, EndsAsTheProgramDoesAndStartsAgainFromFrame0) {
  const unsigned freeBefore = platform::DosMemory().freeParagraphs;
  auto display = Display();
  SteppedIntro intro(display, Bytes("HELLO, CALLERS "));
  ASSERT_TRUE(intro.Start());
  const Picture first = PictureOf(intro.Card());
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(intro.Step());
  const Picture thirtieth = PictureOf(intro.Card());
  // A key is found by the next pass's key test: that pass still runs, then text mode.
  display.PressKey();
  EXPECT_FALSE(intro.Step());
  EXPECT_FALSE(intro.Running());
  EXPECT_EQ(intro.Frame(), 31U);
  EXPECT_EQ(display.KeysRead(), 1U);
  EXPECT_EQ(display.Modes(), (std::vector<std::uint8_t>{0x13, 0x03}));
  EXPECT_EQ(platform::DosMemory().freeParagraphs, freeBefore);
  EXPECT_FALSE(intro.Step());
  // Again, from the beginning, the same frames.
  ASSERT_TRUE(intro.Start());
  EXPECT_EQ(intro.Frame(), 0U);
  EXPECT_EQ(PictureOf(intro.Card()), first);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(intro.Step());
  EXPECT_EQ(PictureOf(intro.Card()), thirtieth);
  // Ended at once (the page's key), and by going away: the strip is given back each time.
  intro.End();
  EXPECT_EQ(display.KeysRead(), 2U);
  EXPECT_EQ(platform::DosMemory().freeParagraphs, freeBefore);
}

TEST(SteppedIntro, AWindowThatCannotOpenLeavesNothingRunning) {
  const unsigned freeBefore = platform::DosMemory().freeParagraphs;
  auto display = Display();
  display.RefuseWindow("no canvas");
  SteppedIntro intro(display, Bytes("X"));
  const platform::Status started = intro.Start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.Why(), "no canvas");
  EXPECT_FALSE(intro.Running());
  EXPECT_FALSE(intro.Step());
  EXPECT_EQ(display.Modes(), (std::vector<std::uint8_t>{0x13, 0x03}));
  EXPECT_EQ(platform::DosMemory().freeParagraphs, freeBefore);
}

TEST(SteppedIntro, AMessageLongerThanTheBufferIsCut) {
  auto display = Display();
  const std::vector<std::uint8_t> longer(TEXT_BUFFER_SIZE + 100, 'A');
  std::vector<std::uint8_t> exact(TEXT_BUFFER_SIZE, 'A');
  SteppedIntro cut(display, longer);
  SteppedIntro full(display, exact);
  ASSERT_TRUE(cut.Start());
  ASSERT_TRUE(full.Start());
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(cut.Step());
    ASSERT_TRUE(full.Step());
  }
  EXPECT_EQ(PictureOf(cut.Card()), PictureOf(full.Card()));
}

}  // namespace
}  // namespace promoscreen
