// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where rendered frames go: PNG pictures in a directory, or one animation file. Both put files
// under their final names only when whole.

#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/vga/vga.h"

namespace promoscreen {

class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  // Frame `number` of the intro, in order.
  virtual platform::Status Take(unsigned number, const platform::VgaCard& card) = 0;
  // Completes the output; without it (a failure, an interruption) nothing unfinished is left.
  virtual platform::Status Finish() = 0;
};

// The name of frame `frame`'s picture: frame-NNNNN.png, more digits from frame 100000 on.
std::string PngFrameName(unsigned frame);

// DIR/frame-NNNNN.png (more digits from frame 100000 on), 8-bit palette pictures; the directory is
// made when missing.
platform::Result<std::unique_ptr<FrameOutput>> OpenPngFrames(const std::string& directory);

// One animation, its kind from the file name, enlarged `scale` times (0: the kind's default).
platform::Result<std::unique_ptr<FrameOutput>> OpenVideoFile(const std::string& file,
                                                             std::optional<unsigned> scale);

}  // namespace promoscreen
