// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-render's command line.
#include "promoscreen/tools/render_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoscreen {
namespace {

// The options are looked up by name and not by place: the second list puts --out ahead of --frames
// and must parse just as well. Its range 0-0 also pins down that first may equal last, while 5-2
// is refused further down.
TEST(RenderOptions, AcceptsTheDocumentedForms) {
  std::vector<std::string_view> args = {"--frames",  "3-1520", "--out", "d",
                                        "--message", "m.txt",  "--exe", "p"};
  const auto options = ParseRenderOptions(args);
  ASSERT_TRUE(options) << options.Why();
  EXPECT_EQ(options->firstFrame, 3u);
  EXPECT_EQ(options->lastFrame, 1520u);
  EXPECT_FALSE(options->loop);
  EXPECT_EQ(options->outDir, "d");
  EXPECT_EQ(options->messageFile, "m.txt");
  EXPECT_FALSE(options->messageBytes);
  EXPECT_EQ(options->exe, "p");
  std::vector<std::string_view> minimal = {"--out", "d", "--frames", "0-0"};
  EXPECT_TRUE(ParseRenderOptions(minimal));
}

TEST(RenderOptions, TakesASingleFrameALoopAndAVideo) {
  struct Case {
    std::vector<std::string_view> args;
    bool loop;
    unsigned first, last;
    // Optional, so that a command line without --scale can be told from one that says --scale 0.
    std::optional<unsigned> scale;
  };
  // 9999999 is the highest frame number accepted here; RejectsBadCommandLines holds the other side
  // of that bound with 10000000, alone and as the end of a range.
  const std::vector<Case> cases = {
      {{"--frames", "5", "--out", "d"}, false, 5, 5, {}},
      {{"--frames", "99999", "--out", "d"}, false, 99999, 99999, {}},
      {{"--frames", "1000000-9999999", "--out", "d"}, false, 1000000, 9999999, {}},
      {{"--frames", "loop", "--out", "d"}, true, 0, 0, {}},
      {{"--frames", "0-9", "--video", "a.apng"}, false, 0, 9, {}},
      {{"--frames", "loop", "--video", "a.mp4", "--scale", "2"}, true, 0, 0, 2},
      // Impossible scales are the run's to refuse, with exit code 1.
      {{"--video", "a.webm", "--scale", "0", "--frames", "1"}, false, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const auto options = ParseRenderOptions(c.args);
    // An assertion that stops the test, because the lines after it dereference the result, which
    // holds no options after a refusal.
    ASSERT_TRUE(options) << c.args[1] << ": " << options.Why();
    EXPECT_EQ(options->loop, c.loop) << c.args[1];
    EXPECT_EQ(options->firstFrame, c.first) << c.args[1];
    EXPECT_EQ(options->lastFrame, c.last) << c.args[1];
    // Compares two optionals: a row with {} passes only if no scale was stored, so a default such
    // as 1 filled in by the parser would fail here.
    EXPECT_EQ(options->scale, c.scale) << c.args[1];
  }
  // --bytes is accepted here because --message is there too; the same flag without a message is
  // among the refused lines below.
  std::vector<std::string_view> bytes = {"--frames",  "1", "--out",  "d",
                                         "--message", "m", "--bytes"};
  const auto options = ParseRenderOptions(bytes);
  ASSERT_TRUE(options) << options.Why();
  EXPECT_TRUE(options->messageBytes);
}

TEST(RenderOptions, TakesTheWebPageAlone) {
  // --web stands in for --frames with --out or --video, none of which it tolerates beside it, but
  // it still goes with --message, --bytes and --exe.
  std::vector<std::string_view> args = {"--message", "m",     "--web", "site/intro",
                                        "--bytes",   "--exe", "p"};
  const auto options = ParseRenderOptions(args);
  ASSERT_TRUE(options) << options.Why();
  EXPECT_EQ(options->webDir, "site/intro");
  EXPECT_TRUE(options->outDir.empty());
  EXPECT_TRUE(options->videoFile.empty());
  EXPECT_TRUE(options->messageBytes);
  EXPECT_EQ(options->exe, "p");
  EXPECT_FALSE(options->quiet);
}

TEST(RenderOptions, TakesQuietAnywhere) {
  // Only the first list names its type: the loop's element type is deduced from it, and the other
  // two are converted. The flag takes no value, so in the first list "--web" must not be swallowed
  // as one.
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--quiet", "--web", "w"},
        {"--frames", "1", "--quiet", "--out", "d"},
        {"--frames", "1", "--video", "v.apng", "--quiet"}}) {
    const auto options = ParseRenderOptions(args);
    ASSERT_TRUE(options) << options.Why();
    EXPECT_TRUE(options->quiet);
  }
}

TEST(RenderOptions, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string_view>> bad = {
      {},
      {"--frames", "0-5"},
      {"--out", "d"},
      {"--frames", "5-2", "--out", "d"},
      {"--frames", "-5", "--out", "d"},
      {"--frames", "0-10000000", "--out", "d"},
      {"--frames", "10000000", "--out", "d"},
      {"--frames", "a-b", "--out", "d"},
      {"--frames", "1-2x", "--out", "d"},
      {"--frames", "1-", "--out", "d"},
      {"--frames", "Loop", "--out", "d"},
      {"--frames", "0-1", "--out"},
      {"--frames", "0-1", "--out", ""},
      {"--frames", "0-1", "--out", "d", "extra"},
      {"--frame", "0-1", "--out", "d"},
      {"--frames", "0-1", "--out", "d", "--video", "a.mp4"},
      {"--frames", "0-1", "--out", "d", "--scale", "2"},
      {"--frames", "0-1", "--video", "a.mp4", "--scale", "x"},
      {"--frames", "0-1", "--video", "a.mp4", "--scale", "-1"},
      {"--frames", "0-1", "--out", "d", "--bytes"},
      {"--web"},
      {"--web", ""},
      {"--web", "w", "--frames", "0-1"},
      {"--web", "w", "--out", "d"},
      {"--web", "w", "--video", "a.mp4"},
      {"--web", "w", "--scale", "2"},
      {"--web", "w", "--bytes"}};
  for (const auto& args : bad) {
    const auto options = ParseRenderOptions(args);
    EXPECT_FALSE(options) << args.size();
    // A refusal must also say why, even for the empty command line.
    EXPECT_FALSE(options.Why().empty());
  }
}

}  // namespace
}  // namespace promoscreen
