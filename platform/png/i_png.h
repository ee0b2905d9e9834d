// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Encodes the VGA picture as 8-bit palette PNGs in memory (libpng for the file's chunks, zlib
// for the pixels).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/result.h"
#include "platform/vga/vga.h"

struct z_stream_s;

namespace platform {

// 320x200 PNGs of colour type 3: one palette index per pixel, the 256 entries of the palette
// (8-bit red, green, blue) as PLTE. The pixels are compressed in bands of rows, each a
// self-contained part of the one zlib stream, and a band that equals the same band of the
// previous picture is not compressed again: in the intro only the scroller's rows change from
// frame to frame. One encoder per thread.
class PalettePngEncoder {
 public:
  explicit PalettePngEncoder(int compressionLevel);  // low levels favour speed
  ~PalettePngEncoder();
  PalettePngEncoder(const PalettePngEncoder&) = delete;
  PalettePngEncoder& operator=(const PalettePngEncoder&) = delete;

  Result<std::vector<std::uint8_t>> Encode(std::span<const std::uint8_t, FRAME_BUFFER_SIZE> pixels,
                                           std::span<const std::uint8_t, 256 * 3> palette);

  static constexpr int BAND_ROWS = 8;
  static constexpr int BANDS = SCREEN_HEIGHT / BAND_ROWS;

 private:
  struct Band {
    std::array<std::uint8_t, BAND_ROWS * SCREEN_WIDTH> pixels{};
    std::vector<std::uint8_t> deflated;  // empty until first compressed
    unsigned long adler = 0;
  };
  bool Deflate(Band& band);
  std::vector<std::uint8_t> ZlibStream();

  struct EndDeflate {  // deflateEnd, then the stream freed
    void operator()(z_stream_s* stream) const;
  };

  int compressionLevel_;
  std::unique_ptr<z_stream_s, EndDeflate> stream_;
  std::vector<Band> bands_;
};

}  // namespace platform
