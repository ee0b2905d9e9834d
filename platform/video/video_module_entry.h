// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one function the video module exports, by name, and its type: both sides are built
// together from this header.

#include <memory>

#include "platform/result.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"

namespace platform {

// Never throws: every failure comes back in `opened`.
using OpenVideoEntry = void(int fd, const VideoSettings& settings,
                            Result<std::unique_ptr<VideoEncoder>>& opened) noexcept;

constexpr const char* VIDEO_MODULE_ENTRY = "promoscreen_open_video";

}  // namespace platform
