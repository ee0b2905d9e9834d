// promoscreen's command line and window title.
#include "intro/display_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoscreen {
namespace {

TEST(DisplayOptions, OnlyTheExactFullscreenOptionCounts) {
  struct Case {
    std::vector<const char*> arguments;
    bool fullscreen;
  };
  // The third row shows that the position does not matter. The last three show that the whole
  // argument is compared, with its case, and that there is no short form.
  const Case cases[] = {
      {{}, false},
      {{"--fullscreen"}, true},
      {{"ignored", "--fullscreen", "words"}, true},
      {{"--fullscreen=yes"}, false},
      {{"-f"}, false},
      {{"--FULLSCREEN"}, false},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, so the case without arguments needs its own label.
    EXPECT_EQ(ReadDisplayOptions(c.arguments).fullscreen, c.fullscreen)
        << (c.arguments.empty() ? "(none)" : c.arguments.front());
  }
}

TEST(DisplayOptions, TheWindowNamesProgramAndBoard) {
  EXPECT_EQ(WindowTitle(), "promoscreen - MARLIN BBS");
}

}  // namespace
}  // namespace promoscreen
