// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The renderer's video modules, promoscreen-video.so (APNG and MP4) and promoscreen-webm.so
// (WebM): the names of the one function each exports, which video_module.cpp and
// webm_module.cpp define and the renderer looks up when it loads the module.

namespace promoscreen {

inline constexpr const char* VIDEO_MODULE_ENTRY = "promoscreen_open_video";
inline constexpr const char* WEBM_MODULE_ENTRY = "promoscreen_open_webm";

}  // namespace promoscreen
