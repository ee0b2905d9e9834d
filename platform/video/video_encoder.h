// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The interface the renderer writes an animation through: RGB frames in, one file out.

#include <cstdint>
#include <span>

#include "platform/result.h"

namespace platform {

class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;
  // One frame of the settings' width x height pixels, three bytes red, green, blue each, row
  // after row; frames follow each other at the retrace rate.
  virtual Status AddFrame(std::span<const std::uint8_t> rgb) = 0;
  // Drains the encoder and completes the file; nothing may be added after it.
  virtual Status Finish() = 0;
};

}  // namespace platform
