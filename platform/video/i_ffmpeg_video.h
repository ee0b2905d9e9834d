// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writes an animation through FFmpeg's libraries (libavformat, libavcodec, libswscale): APNG or
// H.264 in MP4, at the exact retrace rate with a constant time base (a WebM: i_webm_video.h).
// It is built into a program's video module, which the program loads through i_video_module.h.

#include <memory>

#include "platform/result.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"
#include "platform/video/video_module_entry.h"

namespace platform {

// An encoder that writes the file through `fd`, which must be open for reading, writing and
// seeking (an MP4 is read back to put its index in front of the frames; one open for writing
// only fails when it is finished) and stay open until the encoder is gone. Fails with the encoder's
// reason when it refuses the settings (for example a frame size it cannot take).
Result<std::unique_ptr<VideoEncoder>> OpenFfmpegVideo(int fd, const VideoSettings& settings);

// OpenFfmpegVideo as a video module's entry (an OpenVideoEntry): an exception that it meets comes
// back in `opened` as a failure, as every other.
void OpenFfmpegVideoEntry(int fd, const VideoSettings& settings,
                          Result<std::unique_ptr<VideoEncoder>>& opened) noexcept;

}  // namespace platform
