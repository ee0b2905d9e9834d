// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A WebM file of one VP9 track in planar RGB, written through libmatroska: the header, the
// frames in clusters that each begin at a keyframe, then the cues for seeking and the duration.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/result.h"

namespace platform {

struct WebmTrack {
  unsigned width = 0;  // of the coded frames
  unsigned height = 0;
  unsigned displayWidth = 0;  // of the picture shown, for pixels that are not square
  unsigned displayHeight = 0;
  std::uint64_t frameNanoseconds = 0;  // each frame's duration
};

class WebmWriter {
 public:
  virtual ~WebmWriter() = default;
  // One compressed frame, shown `milliseconds` after the first; frames come in order.
  virtual Status AddFrame(std::span<const std::uint8_t> bytes, std::int64_t milliseconds,
                          bool keyframe) = 0;
  // Completes the file, whose last frame ends `milliseconds` after the first began; nothing may
  // be added after it.
  virtual Status Finish(std::int64_t milliseconds) = 0;
};

// Writes through `fd`, open for writing and seeking at the file's start, which must stay open
// until the writer is gone. The header is written at once.
Result<std::unique_ptr<WebmWriter>> OpenWebmWriter(int fd, const WebmTrack& track);

}  // namespace platform
