// SPDX-License-Identifier: GPL-2.0-or-later
// The renderer's WebM module: its one exported function, the libvpx and libmatroska backend as
// an entry.
#include <memory>
#include <type_traits>

#include "platform/video/i_webm_video.h"
#include "platform/video/video_module_entry.h"
#include "promoscreen/tools/video_module.h"

// The name that WEBM_MODULE_ENTRY spells. No exception leaves it: a failure to open comes back
// in `opened`, as every other.
extern "C" __attribute__((visibility("default"))) void promoscreen_open_webm(
    int fd, const platform::VideoSettings& settings,
    platform::Result<std::unique_ptr<platform::VideoEncoder>>& opened) noexcept {
  platform::OpenVideoGuarded<platform::OpenWebmVideo>(fd, settings, opened);
}
static_assert(std::is_same_v<decltype(promoscreen_open_webm), platform::OpenVideoEntry>);
