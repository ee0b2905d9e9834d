// libpng writing into a growing buffer; its errors come back through setjmp.
#include "platform/i_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace platform {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Everything libpng touches between setjmp and longjmp lives outside this function's frame.
bool WriteRows(png_structp png, png_infop info, std::vector<std::uint8_t>& out,
               std::span<const std::uint8_t, FRAME_BUFFER_SIZE> pixels,
               std::span<const std::uint8_t, 256 * 3> palette, int compressionLevel) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color entries[256];
  for (unsigned i = 0; i < 256; ++i)
    entries[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  png_set_PLTE(png, info, entries, 256);
  png_set_compression_level(png, compressionLevel);
  // Palette rows want no filter; zlib's own strategy at level 1 packs them a fifth smaller than
  // Z_RLE, in the same time.
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) png_write_row(png, &pixels[y * SCREEN_WIDTH]);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePalettePng(
    std::span<const std::uint8_t, FRAME_BUFFER_SIZE> pixels,
    std::span<const std::uint8_t, 256 * 3> palette, int compressionLevel) {
  std::vector<std::uint8_t> out;
  out.reserve(32 * 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written =
      info != nullptr && WriteRows(png, info, out, pixels, palette, compressionLevel);
  png_destroy_write_struct(&png, &info);
  if (!written) return Failure{"libpng cannot encode the picture"};
  return out;
}

}  // namespace platform
