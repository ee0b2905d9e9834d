// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The frame as sixel images, 320 x 200 or each pixel doubled to 640 x 400, in the frame's own
// colours. A frame is one or more images drawn from the top-left cell, each over the bands (six
// pixel rows) it carries; the bands between stay as they were, for the images keep the pixels
// they do not set (P2 = 1). After the first whole frame only the bands that differ from the last
// frame encoded are sent. Colours are given in percent, as sixel has them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "promoscreen/door/colour_match.h"
#include "promoscreen/door/frame_encoder.h"

namespace promoscreen {

class SixelEncoder final : public FrameEncoder {
 public:
  // `scale`: 1 or 2.
  explicit SixelEncoder(unsigned scale);

  void Encode(const platform::VgaCard& card, unsigned number, EncodedFrame& out) override;
  void Forget() override { sent_ = false; }

 private:
  unsigned BandCount() const { return (200 * scale_ + 5) / 6; }
  bool BandChanged(unsigned band) const;
  void Band(unsigned band, std::string& out);
  void StartImage(unsigned firstBand, std::string& out);

  unsigned scale_;
  std::vector<Rgb> pixels_;  // the frame's colours, 320 x 200
  std::vector<Rgb> last_;
  bool sent_ = false;
  const platform::VgaCard* card_ = nullptr;
  std::array<Rgb, 256> palette_{};
  std::array<std::uint8_t, 256> canonical_{};  // the first palette entry of the same colour
  // The colour registers of the image being written, by canonical entry; -1: not defined yet.
  std::array<int, 256> register_{};
  int registerCount_ = 0;
  // Per canonical entry and column of the band being written: the rows it has, as sixel bits.
  std::vector<std::uint8_t> masks_;
  std::array<bool, 256> isUsed_{};
  std::array<unsigned, 256> pixelCount_{};
};

// A colour's sixel introducer part "#N;2;R;G;B", in percent, rounded.
std::string SixelColour(unsigned number, Rgb colour);

}  // namespace promoscreen
