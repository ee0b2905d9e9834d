// SPDX-License-Identifier: GPL-2.0-or-later
// The renderer's video module: its one exported function, the FFmpeg backend as an entry.
#include "promoscreen/tools/video_module.h"

#include <memory>
#include <type_traits>

#include "platform/video/i_ffmpeg_video.h"
#include "platform/video/video_module_entry.h"

// The name that VIDEO_MODULE_ENTRY spells. No exception leaves it: a failure to open comes back
// in `opened`, as every other.
extern "C" __attribute__((visibility("default"))) void promoscreen_open_video(
    int fd, const platform::VideoSettings& settings,
    platform::Result<std::unique_ptr<platform::VideoEncoder>>& opened) noexcept {
  platform::OpenFfmpegVideoEntry(fd, settings, opened);
}
static_assert(std::is_same_v<decltype(promoscreen_open_video), platform::OpenVideoEntry>);
