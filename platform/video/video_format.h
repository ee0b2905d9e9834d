// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What an animation file of the intro is: its container (from the file name), its frame size and
// its timing. Portable; the FFmpeg backend in i_ffmpeg_video.h writes it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

enum class VideoContainer {
  Apng,  // lossless RGB, loops forever, each frame delayed by the retrace period
  Webm,  // VP9 lossless in planar RGB (profile 1)
  Mp4,   // H.264, yuv420p
};

// The retrace period as a fraction of a second: 1000/70086 s, reduced.
constexpr int RETRACE_PERIOD_NUMERATOR = 500;
constexpr int RETRACE_PERIOD_DENOMINATOR = 35043;

// The largest whole-factor enlargement: 3840x2400 pixels, as wide as a 4K screen. Beyond it the
// encoders' look-ahead would hold gigabytes.
constexpr unsigned MAX_VIDEO_SCALE = 12;

// Each pixel of a 320x200 picture enlarged k times shows 5:6 wide, so that the picture is 4:3.
constexpr int PIXEL_ASPECT_WIDTH = 5;
constexpr int PIXEL_ASPECT_HEIGHT = 6;

struct VideoSettings {
  VideoContainer container = VideoContainer::Apng;
  unsigned width = 0;  // of the enlarged picture
  unsigned height = 0;
};

// The container a file name asks for by its extension (.apng, .webm, .mp4, any case).
Result<VideoContainer> ContainerOfFile(std::string_view fileName);

// The enlargement used when none is asked for: 1 for APNG, 4 for the video containers.
unsigned DefaultScale(VideoContainer container);

}  // namespace platform
