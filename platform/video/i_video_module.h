// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The video writers live in modules of their own, loaded only when an animation is asked for:
// FFmpeg's libraries and the hundred or so they bring cost about 45 ms at every start.

#include <memory>

#include "platform/result.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"

namespace platform {

// A program's video module: where it lies, relative to the directory of the running executable
// (as installed and in the build tree alike), and the name of the OpenVideoEntry it exports.
struct VideoModule {
  const char* path;
  const char* entry;
};

// An encoder from `module` (see OpenFfmpegVideo, OpenWebmVideo); fails with the loader's reason
// when the module is missing or does not fit. A module is loaded at its first call, for good.
Result<std::unique_ptr<VideoEncoder>> OpenVideo(const VideoModule& module, int fd,
                                                const VideoSettings& settings);

}  // namespace platform
