// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-door's command line: what each option sets and the lines it refuses.
#include "promoscreen/door/door_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "promoscreen/door/door_run.h"

namespace promoscreen {
namespace {

// Checks the door's option parser and its default running time by plain calls, with no terminal
// involved. `Parse` takes the words of a command line without the program's name, and the result
// is either a `DoorOptions` whose fields are compared or a refusal, which tests as false.
platform::Result<DoorOptions> Parse(std::vector<std::string_view> args) {
  return ParseDoorOptions(args);
}

TEST(DoorOptions, DefaultsAndValues) {
  const auto none = Parse({});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->encoding, Encoding::Auto);
  EXPECT_EQ(none->charset, Charset::Cp437);
  EXPECT_FALSE(none->seconds);
  const auto all = Parse({"--encoding", "sixel2x", "--charset", "utf8", "--seconds", "0",
                          "--door32", "d.sys", "--message", "m", "--bytes", "--exe", "p"});
  ASSERT_TRUE(all) << all.Why();
  EXPECT_EQ(all->encoding, Encoding::Sixel2x);
  EXPECT_EQ(all->charset, Charset::Utf8);
  // An explicit 0 is kept apart from an absent option: without `--seconds` the field is empty, as
  // checked above.
  EXPECT_EQ(all->seconds, 0u);
  EXPECT_EQ(all->door32File, "d.sys");
  EXPECT_TRUE(all->messageBytes);
  const auto frames = Parse({"--frames", "3-9"});
  ASSERT_TRUE(frames);
  EXPECT_EQ(*frames->firstFrame, 3u);
  EXPECT_EQ(frames->lastFrame, 9u);
}

TEST(DoorOptions, RefusesWhatCannotRun) {
  // Some lines fail only through their combination: `--bytes` is accepted above next to
  // `--message` but refused alone.
  for (const auto& args :
       std::vector<std::vector<std::string_view>>{{"--encoding", "ansi"},
                                                  {"--charset", "latin1"},
                                                  {"--seconds", "-1"},
                                                  {"--frame", "x"},
                                                  {"--frames", "9-3"},
                                                  {"--frame", "1", "--door32", "f"},
                                                  {"--frame", "1", "--seconds", "3"},
                                                  {"--bytes"},
                                                  {"--message"},
                                                  {"--what"}})
    EXPECT_FALSE(Parse(args)) << args[0];
}

TEST(DefaultSeconds, OnePassOfTheMessage) {
  EXPECT_EQ(DefaultSeconds(190), 31u);  // (8 x 190 + 640) frames
  // Rounded up: 640 frames at about 70 a second last 9.1 seconds. The 40640 frames of the next
  // line would give 581 at exactly 70, so 580 pins a slightly higher rate.
  EXPECT_EQ(DefaultSeconds(0), 10u);
  EXPECT_EQ(DefaultSeconds(5000), 580u);
}

}  // namespace
}  // namespace promoscreen
