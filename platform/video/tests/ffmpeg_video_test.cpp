// SPDX-License-Identifier: GPL-2.0-or-later
// The FFmpeg backend on real files: the MP4's index in front of its frames (read back from the
// output, and a failure where the output cannot be read), and the APNG's pixels per unit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/i_ffmpeg_video.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

constexpr unsigned WIDTH = 320, HEIGHT = 200;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Writes `frames` grey ramps into the file `path`, opened with `access`; the status of Finish.
Status WriteVideo(const std::string& path, int access, VideoContainer container, int frames) {
  const int fd = ::open(path.c_str(), access | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  Status finished = Done{};
  {
    auto video = OpenFfmpegVideo(fd, {container, WIDTH, HEIGHT});
    EXPECT_TRUE(video) << video.Why();
    if (!video) return Failure{video.Why()};
    std::vector<std::uint8_t> rgb(std::size_t{WIDTH} * HEIGHT * 3);
    for (int frame = 0; frame < frames; ++frame) {
      for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i / 3 + frame);
      const Status added = (*video)->AddFrame(rgb);
      EXPECT_TRUE(added) << added.Why();
    }
    finished = (*video)->Finish();
  }
  ::close(fd);
  return finished;
}

// The kinds of the top-level boxes of an MP4, in file order.
std::vector<std::string> Boxes(const std::string& file) {
  std::vector<std::string> kinds;
  for (std::size_t at = 0; at + 8 <= file.size();) {
    const std::uint32_t size = BigEndian32(file, at);
    kinds.push_back(file.substr(at + 4, 4));
    if (size < 8) break;
    at += size;
  }
  return kinds;
}

class FfmpegVideo : public testing::TemporaryFolder {};

TEST_F(FfmpegVideo, PutsTheMp4IndexInFrontOfTheFrames) {
  const std::string path = At("a.mp4");
  const Status finished = WriteVideo(path, O_RDWR, VideoContainer::Mp4, 30);
  ASSERT_TRUE(finished) << finished.Why();
  std::vector<std::string> boxes = Boxes(testing::Content(path));
  std::erase(boxes, "free");
  EXPECT_EQ(boxes, (std::vector<std::string>{"ftyp", "moov", "mdat"}));
}

TEST_F(FfmpegVideo, FailsAnMp4WhoseOutputCannotBeReadBack) {
  const std::string path = At("a.mp4");
  EXPECT_FALSE(WriteVideo(path, O_WRONLY, VideoContainer::Mp4, 5));
}

TEST_F(FfmpegVideo, GivesTheApngSixPixelsPerUnitAcrossAndFiveDown) {
  const std::string path = At("a.apng");
  const Status finished = WriteVideo(path, O_WRONLY, VideoContainer::Apng, 2);
  ASSERT_TRUE(finished) << finished.Why();
  const std::string file = testing::Content(path);
  const auto at = file.find("pHYs");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(BigEndian32(file, at - 4), 9u);  // the chunk's length
  EXPECT_EQ(BigEndian32(file, at + 4), 6u);  // x: pixels 5:6 are narrower than high
  EXPECT_EQ(BigEndian32(file, at + 8), 5u);  // y
  EXPECT_EQ(file[at + 12], 0);               // the unit: an aspect only
}

}  // namespace
}  // namespace platform
