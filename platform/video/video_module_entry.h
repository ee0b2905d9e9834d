// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The type of the one function that a video module exports, by a name that the program gives
// it: the module and the program that loads it are built together from this header.

#include <memory>

#include "platform/result.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"

namespace platform {

// Never throws: every failure comes back in `opened`.
using OpenVideoEntry = void(int fd, const VideoSettings& settings,
                            Result<std::unique_ptr<VideoEncoder>>& opened) noexcept;

}  // namespace platform
