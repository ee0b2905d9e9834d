// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The renderer's video module, promoscreen-video.so: the name of the one function it exports,
// which video_module.cpp defines and the renderer looks up when it loads the module.

namespace promoscreen {

inline constexpr const char* VIDEO_MODULE_ENTRY = "promoscreen_open_video";

}  // namespace promoscreen
