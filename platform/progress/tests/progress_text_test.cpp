// SPDX-License-Identifier: GPL-2.0-or-later
// The words of the progress line: frames done and the time left, estimated from the pace so far.
#include "platform/progress/progress_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_name.h"

namespace platform {
namespace {

struct ProgressCase {
  const char* what;
  unsigned done;
  unsigned total;
  double secondsElapsed;
  std::string text;
};

void PrintTo(const ProgressCase& testCase, std::ostream* out) { *out << testCase.what; }

class ProgressTextTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTextTest, SaysTheFramesAndTheTimeLeft) {
  const ProgressCase& c = GetParam();
  EXPECT_EQ(ProgressText(c.done, c.total, c.secondsElapsed), c.text) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Progress, ProgressTextTest, ::testing::Values(
    ProgressCase{"no frame done yet", 0, 7600, 2.0, "frame 0 of 7600"},
    ProgressCase{"the pace so far", 350, 7600, 3.0, "frame 350 of 7600, 1:02 left"},
    ProgressCase{"seconds rounded up to a minute", 1, 2, 59.5, "frame 1 of 2, 1:00 left"},
    ProgressCase{"minutes past an hour", 1, 100, 100.0, "frame 1 of 100, 165:00 left"},
    ProgressCase{"the last frame", 7600, 7600, 80.0, "frame 7600 of 7600, 0:00 left"},
    ProgressCase{"more done than asked", 8, 7, 1.0, "frame 8 of 7"}),
    bbs_testing::NameFromWhat());
// clang-format on

}  // namespace
}  // namespace platform
