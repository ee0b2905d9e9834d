// promoscreen-render's command line.
#include "tools/render_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace promoscreen {
namespace {

// The first command line gives all four options; the second gives only the required two, in the
// other order.
TEST(RenderOptions, AcceptsTheDocumentedForms) {
  std::vector<std::string_view> args = {"--frames", "3-1520", "--out", "d",
                                        "--message", "m.txt", "--exe", "p"};
  std::string error;
  const auto options = ParseRenderOptions(args, error);
  // This must be an ASSERT, since the lines below dereference options.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->firstFrame, 3u);
  EXPECT_EQ(options->lastFrame, 1520u);
  EXPECT_EQ(options->outDir, "d");
  EXPECT_EQ(options->messageFile, "m.txt");
  EXPECT_EQ(options->exe, "p");
  // 0-0 is the smallest range and matches the default fields, so it shows that the parser notes
  // the option itself and not its values.
  std::vector<std::string_view> minimal = {"--out", "d", "--frames", "0-0"};
  EXPECT_TRUE(ParseRenderOptions(minimal, error));
}

// The ranges cover each way to fail: reversed, no dash, nothing before the dash, one past the
// limit of 99999, no digits, and trailing text. The others lack a required option or a value, or
// hold an unknown name.
TEST(RenderOptions, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string_view>> bad = {
      {},
      {"--frames", "0-5"},
      {"--out", "d"},
      {"--frames", "5-2", "--out", "d"},
      {"--frames", "5", "--out", "d"},
      {"--frames", "-5", "--out", "d"},
      {"--frames", "0-100000", "--out", "d"},
      {"--frames", "a-b", "--out", "d"},
      {"--frames", "1-2x", "--out", "d"},
      {"--frames", "0-1", "--out"},
      {"--frames", "0-1", "--out", ""},
      {"--frames", "0-1", "--out", "d", "extra"},
      {"--frame", "0-1", "--out", "d"}};
  for (const auto& args : bad) {
    // A fresh string for each case keeps an earlier reason from satisfying the check below.
    std::string error;
    EXPECT_FALSE(ParseRenderOptions(args, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace promoscreen
