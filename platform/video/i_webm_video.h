// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writes a WebM (VP9 lossless in planar RGB) without FFmpeg: libvpx's encoder and libmatroska's
// file, at the exact retrace rate. It is built into a program's WebM module, which the program
// loads through i_video_module.h.

#include <memory>

#include "platform/result.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"

namespace platform {

// An encoder that writes the WebM through `fd`, open for writing and seeking, which must stay
// open until the encoder is gone. Fails with libvpx's reason when it refuses the frame size.
Result<std::unique_ptr<VideoEncoder>> OpenWebmVideo(int fd, const VideoSettings& settings);

}  // namespace platform
