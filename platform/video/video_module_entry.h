// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The type of the one function that a video module exports, by a name that the program gives
// it: the module and the program that loads it are built together from this header.

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "platform/result.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_format.h"

namespace platform {

// Never throws: every failure comes back in `opened`.
using OpenVideoEntry = void(int fd, const VideoSettings& settings,
                            Result<std::unique_ptr<VideoEncoder>>& opened) noexcept;

using OpenVideoFunction = Result<std::unique_ptr<VideoEncoder>>(int fd,
                                                                const VideoSettings& settings);

// `Open` as an OpenVideoEntry: an exception that it meets comes back in `opened` as a failure,
// as every other.
template <OpenVideoFunction* Open>
void OpenVideoGuarded(int fd, const VideoSettings& settings,
                      Result<std::unique_ptr<VideoEncoder>>& opened) noexcept {
  try {
    opened = Open(fd, settings);
  } catch (const std::bad_alloc&) {
    opened = Failure{"cannot start the video encoder: out of memory"};
  } catch (const std::exception& error) {
    opened = Failure{std::string("cannot start the video encoder: ") + error.what()};
  }
}

}  // namespace platform
