// SPDX-License-Identifier: GPL-2.0-or-later
// The whole run against the off-screen display and the real promoscreen image in memory.
#include "promoscreen/run_sequence.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console/headless_message_console.h"
#include "platform/file_services/memory_file_services.h"
#include "platform/memory/conventional_memory.h"
#include "promoscreen/tests/intro_fixture.h"
#include "promoscreen/text_block.h"

namespace promoscreen::testing {
namespace {

// Returns an empty vector both when no path was compiled in and when the file cannot be opened;
// SetUp turns either into a skip.
std::vector<std::uint8_t> ShippedExecutable() {
#ifdef PROMOSCREEN_EXE
  std::ifstream file(PROMOSCREEN_EXE, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
#else
  return {};
#endif
}

struct RunSequence : ::testing::Test {
  // A skip raised here keeps the test body from running, so the tests may use the image without
  // checking it for emptiness.
  void SetUp() override {
    executable = ShippedExecutable();
    if (executable.empty()) GTEST_SKIP() << "the promoscreen executable is not built";
  }
  // What one run leaves behind, copied out of the display and console, which live only as long as
  // RunWith.
  struct Run {
    int exitCode;
    unsigned retraces;
    std::vector<std::uint8_t> modes;
    unsigned keysRead;
    std::string console;
  };
  // A window failure with lostAtRetrace 0 refuses the window; otherwise the window opens and
  // can no longer be drawn into from that retrace on.
  Run RunWith(bool present, unsigned keyAfterPasses, std::vector<std::uint8_t> image,
              std::string windowFailure = {}, unsigned lostAtRetrace = 0) {
    platform::HeadlessDisplay display({present, keyAfterPasses, {}});
    if (!windowFailure.empty() && lostAtRetrace == 0) display.RefuseWindow(windowFailure);
    if (lostAtRetrace != 0) display.LoseWindowAt(lostAtRetrace, windowFailure);
    auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
    platform::MemoryFileServices files("/opt/promoscreen", std::move(image));
    platform::HeadlessMessageConsole console;
    IntroPlatform platform{*vga, files, console};
    // The run works on the fixture's state, so the tests can inspect it afterwards; a second
    // RunWith in the same test continues with what the first one left there.
    const int code = RunIntro(*state, platform);
    // The Vga object dies on return, so the card is copied for the tests that look at pixels.
    card = vga->card;
    return {code, display.Retraces(), display.Modes(), display.KeysRead(), console.Log()};
  }
  std::vector<std::uint8_t> executable;
  std::unique_ptr<IntroState> state = std::make_unique<IntroState>();
  platform::VgaCard card;
};

TEST_F(RunSequence, AKeyEndsTheIntroThroughTextModeWithExitCode0) {
  const unsigned freeBefore = platform::DosMemory().freeParagraphs;
  const Run run = RunWith(true, 3, executable);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.retraces, 3u);
  EXPECT_EQ(run.modes, (std::vector<std::uint8_t>{0x13, 0x03}));
  EXPECT_EQ(run.keysRead, 1u);
  EXPECT_EQ(run.console, "[colour 14]");
  // 321 paragraphs of 16 bytes are 5136 bytes, one paragraph more than the 320 by 16 pixels of the
  // strip need.
  EXPECT_EQ(platform::DosMemory().lastRequest, 321u);
  EXPECT_EQ(platform::DosMemory().freeParagraphs, freeBefore);  // strip given back
  EXPECT_TRUE(platform::IsNull(state->scrollStrip));
  EXPECT_GT(state->textLength, 0u);
  EXPECT_LE(state->textLength, TEXT_BUFFER_SIZE);
  // Three passes move the scroller from 1 to 4 and each bar three positions on, for example bar 1
  // from 43 to 46.
  EXPECT_EQ(state->scrollPos, 4);
  EXPECT_EQ(state->barPosition, (std::array<std::uint8_t, 5>{0, 46, 10, 23, 33}));
}

TEST_F(RunSequence, AKeyWaitingAtTheStartStillRunsExactlyOnePass) {
  const Run run = RunWith(true, 0, executable);
  EXPECT_EQ(run.exitCode, 0);
  // The key is looked for after a pass, not before it, so even a waiting key lets one frame
  // through.
  EXPECT_EQ(run.retraces, 1u);
  EXPECT_EQ(run.keysRead, 1u);
  EXPECT_EQ(state->barPosition, (std::array<std::uint8_t, 5>{0, 44, 8, 21, 31}));
  EXPECT_EQ(state->scrollPos, 2);
}

TEST_F(RunSequence, NoVgaWritesTheMessageAndEndsWith1BeforeReadingTheBlock) {
  const Run run = RunWith(false, 0, executable);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.console, "[colour 14][line end]No VGACard detected ...[line end]");
  EXPECT_TRUE(run.modes.empty());
  EXPECT_EQ(run.retraces, 0u);
  // A length still at 0 shows that the message block was not copied into the state.
  EXPECT_EQ(state->textLength, 0u);
}

TEST_F(RunSequence, AWindowThatCannotOpenOrIsLostEndsWith1InTextModeAndSaysWhy) {
  struct Case {
    std::string why;
    unsigned lostAtRetrace;  // 0: the window never opens
    unsigned retracesShown;
  };
  const Case cases[] = {
      {"cannot open a window on the x11 display: BadAlloc", 0, 0},
      {"cannot draw into the window on the x11 display: no surface", 1, 0},
      {"cannot switch the window to fullscreen on the x11 display: BadMatch", 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh state for each case, so that no strip pointer, bar position or scroll position
    // carries over from the case before.
    state = std::make_unique<IntroState>();
    const unsigned freeBefore = platform::DosMemory().freeParagraphs;
    const Run run = RunWith(true, 10, executable, c.why, c.lostAtRetrace);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "[colour 14]promoscreen: " + c.why + "[line end]");
    // Both modes appear even when the window was refused: the failure takes the same way back
    // through text mode as a normal end.
    EXPECT_EQ(run.modes, (std::vector<std::uint8_t>{0x13, 0x03}));
    // The retrace at which the window is lost does not count, so a loss at retrace 4 leaves 3. The
    // key would come only after 10 passes, which no case reaches.
    EXPECT_EQ(run.retraces, c.retracesShown);
    EXPECT_EQ(run.keysRead, 0u);
    EXPECT_EQ(platform::DosMemory().freeParagraphs, freeBefore);
    EXPECT_TRUE(platform::IsNull(state->scrollStrip));
  }
}

TEST_F(RunSequence, AnAlteredExecutableEndsWith1BeforeTheDisplayIsTouched) {
  std::vector<std::vector<std::uint8_t>> altered(3, executable);
  altered[0][100] ^= 0x01;                                // patched image
  // Offset 4000 is character 3998 counted from 0, after the two length bytes. The message must be
  // shorter than that for the byte to lie behind it.
  altered[1][*TextBlockOffset(executable) + 4000] = ' ';  // a byte behind the characters
  altered[2].clear();                                     // empty
  for (const auto& image : altered) {
    const Run run = RunWith(true, 0, image);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.modes.empty());
    EXPECT_EQ(
        run.console,
        "[colour 14][error line]promoscreen: /opt/promoscreen has been altered; reinstall it");
  }
}

TEST_F(RunSequence, WithoutDosMemoryForTheStripTheIntroRunsWithoutAScroller) {
  platform::DosMemoryArena& dos = platform::DosMemory();
  const unsigned saved = dos.freeParagraphs;
  // The strip needs 321 paragraphs, so 100 make the allocation fail. The arena is shared by the
  // whole process, and the old value must be put back for the later tests.
  dos.freeParagraphs = 100;
  const Run run = RunWith(true, 5, executable);
  dos.freeParagraphs = saved;
  EXPECT_EQ(run.exitCode, 0);
  // The band gives 191 + 4 = 195 at this row, while an empty strip would give 194, so the value
  // tells the two apart.
  EXPECT_EQ(card.frameBuffer[165 * 320], 191 + (165 - 157) / 2);  // band, not strip
}

TEST_F(RunSequence, TheStillPictureHoldsTitleSloganAndBand) {
  RunWith(true, 0, executable);
  // 'M' at x = 0: its top bitmap row 0xC6 has the leftmost pixel set.
  EXPECT_EQ(card.frameBuffer[25 * 320 + 0], 210);
  EXPECT_EQ(card.frameBuffer[28 * 320 + 0], 213);
  bool sloganSeen = false;
  for (unsigned y = 100; y <= 107; ++y)
    for (unsigned x = 0; x < 320; ++x)
      if (card.frameBuffer[y * 320 + x] == 195) {
        sloganSeen = true;
        // The line is 39 cells of 8 pixels, from x = 4 to 315. With six blank cells at each end,
        // lit pixels can lie only from 52 to 267.
        EXPECT_TRUE(x >= 4 + 6 * 8 && x < 316 - 6 * 8) << x;  // six blanks each side
      }
  // Without this the loop would also pass on a picture with no slogan at all.
  EXPECT_TRUE(sloganSeen);
  // The last row of the band, below the strip's rows: 191 + (186 - 157) / 2 = 205. The next row is
  // background.
  EXPECT_EQ(card.frameBuffer[186 * 320], 205);
  EXPECT_EQ(card.frameBuffer[187 * 320], 0);
}

}  // namespace
}  // namespace promoscreen::testing
