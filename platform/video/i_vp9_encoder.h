// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// VP9 lossless in planar RGB (profile 1) through libvpx: RGB frames in, compressed frames out,
// stamped in retrace periods.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/result.h"

namespace platform {

// One compressed frame: its bytes (valid only while the handler runs), the frame's number in
// retrace periods and whether a decoder can begin at it.
struct Vp9Frame {
  std::span<const std::uint8_t> bytes;
  std::int64_t period;
  bool keyframe;
};
using Vp9FrameHandler = std::function<Status(const Vp9Frame&)>;

class Vp9Encoder {
 public:
  virtual ~Vp9Encoder() = default;
  // Encodes one frame of width x height pixels, three bytes red, green, blue each, row after
  // row, and hands what the encoder gives back to `handle`.
  virtual Status Encode(std::span<const std::uint8_t> rgb, const Vp9FrameHandler& handle) = 0;
  // Hands the frames that the encoder still holds to `handle`.
  virtual Status Drain(const Vp9FrameHandler& handle) = 0;
};

// Fails with libvpx's reason when it refuses the size.
Result<std::unique_ptr<Vp9Encoder>> OpenVp9Encoder(unsigned width, unsigned height);

}  // namespace platform
