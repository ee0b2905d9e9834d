// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A frame of the intro as the bytes that show it on a terminal: the whole screen at first, then
// only what changed since the frame the terminal was last sent.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/vga/vga.h"

namespace promoscreen {

struct EncodedFrame {
  std::string bytes;
  std::vector<std::size_t> cuts;  // ascending offsets where the bytes may be sent apart
};

class FrameEncoder {
 public:
  virtual ~FrameEncoder() = default;
  // Appends to `out` what turns the screen last encoded into frame `number`, shown by `card`;
  // the whole screen when nothing was encoded yet or after Forget. The caller sends all of it.
  virtual void Encode(const platform::VgaCard& card, unsigned number, EncodedFrame& out) = 0;
  // The terminal's screen is unknown (cleared): the next frame goes whole.
  virtual void Forget() = 0;
};

// The cuts that split `frame` into pieces of about `size` bytes.
std::vector<std::size_t> PieceEnds(const EncodedFrame& frame, std::size_t size);

}  // namespace promoscreen
