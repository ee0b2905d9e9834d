// SPDX-License-Identifier: GPL-2.0-or-later
// The WebM backend on real files: a write that fails comes back with the system's reason, at
// the header and at the frames.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/i_webm_video.h"

namespace platform {
namespace {

constexpr unsigned WIDTH = 320, HEIGHT = 200;

TEST(WebmVideo, ReportsAFullDiskAtTheHeader) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  const auto video = OpenWebmVideo(fd, {VideoContainer::Webm, WIDTH, HEIGHT});
  ::close(fd);
  ASSERT_FALSE(video);
  EXPECT_EQ(video.Why(), "cannot begin the file: No space left on device");
}

TEST(WebmVideo, ReportsAWriteThatFailsWithTheFrames) {
  // A write to a pipe without a reader fails with EPIPE, as the programs have it.
  const auto pipeSignal = std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  auto video = OpenWebmVideo(ends[1], {VideoContainer::Webm, WIDTH, HEIGHT});
  ::close(ends[0]);  // the reader goes: every later write fails
  ASSERT_TRUE(video) << video.Why();
  std::vector<std::uint8_t> rgb(std::size_t{WIDTH} * HEIGHT * 3);
  Status status = Done{};
  for (int frame = 0; frame < 3 && status; ++frame) {
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i + frame);
    status = (*video)->AddFrame(rgb);
  }
  if (status) status = (*video)->Finish();
  ::close(ends[1]);
  std::signal(SIGPIPE, pipeSignal);
  ASSERT_FALSE(status);
  EXPECT_NE(status.Why().find("Broken pipe"), std::string::npos) << status.Why();
}

TEST(WebmVideo, RefusesAFrameOfTheWrongSize) {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  auto video = OpenWebmVideo(fd, {VideoContainer::Webm, WIDTH, HEIGHT});
  ASSERT_TRUE(video) << video.Why();
  const std::vector<std::uint8_t> rgb(10);
  const Status added = (*video)->AddFrame(rgb);
  ::close(fd);
  EXPECT_EQ(added.Why(), "a frame of the wrong size");
}

}  // namespace
}  // namespace platform
