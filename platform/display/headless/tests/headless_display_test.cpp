// SPDX-License-Identifier: GPL-2.0-or-later
// The off-screen display: frame numbering and the key that ends a run.
#include "platform/display/headless/headless_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Drives the display as a caller's loop would, retrace first and key test second. Three passes
// give frames 0 to 2, and the key test that ends the loop adds frame 3.
TEST(HeadlessDisplay, FramesAreNumberedByThePassesBeforeThem) {
  std::vector<unsigned> shown;
  HeadlessDisplay display(
      {true, 3, [&](unsigned frame, const VgaCard&) { shown.push_back(frame); }});
  VgaCard card;
  unsigned passes = 0;
  do {
    ASSERT_TRUE(display.WaitRetrace(card));
    ++passes;
  } while (!display.KeyWaiting());
  EXPECT_EQ(passes, 3u);
  EXPECT_EQ(shown, (std::vector<unsigned>{0, 1, 2, 3}));
  display.ReadKey();
  EXPECT_EQ(display.KeysRead(), 1u);
}

TEST(HeadlessDisplay, PressKeyEndsAtTheNextKeyTest) {
  // The pass limit of 1000 is out of reach, so only PressKey can end the wait. No retrace has
  // come, so there is no card to show.
  HeadlessDisplay display({true, 1000, {}});
  EXPECT_FALSE(display.KeyWaiting());
  display.PressKey();
  EXPECT_TRUE(display.KeyWaiting());
}

}  // namespace
}  // namespace platform
