// SPDX-License-Identifier: GPL-2.0-or-later
// Palette PNGs decoded back with libpng: every index and palette entry as given, also when the
// encoder reuses the bands of rows that did not change since its last picture.
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <vector>

#include "platform/png/i_png.h"

namespace platform {
namespace {

struct Decoded {
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> palette;  // 256 entries of red, green, blue
};

Decoded Decode(const std::vector<std::uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded decoded;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "libpng refuses the file: " << image.message;
    return decoded;
  }
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  EXPECT_EQ(image.colormap_entries, 256u);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  decoded.indices.resize(PNG_IMAGE_SIZE(image));
  decoded.palette.resize(PNG_IMAGE_COLORMAP_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.indices.data(), 0, decoded.palette.data()))
    ADD_FAILURE() << "libpng cannot read the pixels: " << image.message;
  return decoded;
}

TEST(PalettePngEncoder, DecodesToTheSameIndicesAndPaletteFrameAfterFrame) {
  auto pixels = std::make_unique<std::array<std::uint8_t, FRAME_BUFFER_SIZE>>();
  std::array<std::uint8_t, 256 * 3> palette{};
  for (std::size_t i = 0; i < pixels->size(); ++i)
    (*pixels)[i] = static_cast<std::uint8_t>((i / 320) < 100 ? (i % 320) / 40 : i * 37 >> 3);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 5);

  PalettePngEncoder encoder(1);
  // The first picture; then one scroller band changed; then the first and last rows and the
  // palette; then the first picture again.
  const auto first = *pixels;
  std::vector<std::array<std::uint8_t, FRAME_BUFFER_SIZE>> pictures = {first};
  (*pixels)[170 * 320 + 5] ^= 0xFF;
  pictures.push_back(*pixels);
  (*pixels)[0] ^= 0x55, (*pixels)[FRAME_BUFFER_SIZE - 1] ^= 0x55;
  pictures.push_back(*pixels);
  pictures.push_back(first);
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    palette[n * 3] = static_cast<std::uint8_t>(200 + n);
    const auto file = encoder.Encode(pictures[n], palette);
    ASSERT_TRUE(file) << file.Why();
    const Decoded decoded = Decode(*file);
    EXPECT_TRUE(std::equal(decoded.indices.begin(), decoded.indices.end(), pictures[n].begin(),
                           pictures[n].end()))
        << "picture " << n;
    EXPECT_TRUE(
        std::equal(decoded.palette.begin(), decoded.palette.end(), palette.begin(), palette.end()))
        << "picture " << n;
  }
}

}  // namespace
}  // namespace platform
