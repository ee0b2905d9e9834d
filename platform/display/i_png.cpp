// PNG pictures of the VGA through libpng.
#include "platform/display/i_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>

namespace platform {
namespace {

// Everything libpng touches between setjmp and longjmp lives outside this function's frame.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, unsigned width, unsigned height,
               const std::uint8_t* rgb, int compressionLevel) {
  // libpng reports an error by jumping back here, where setjmp then returns nonzero, so this comes
  // before the calls that can fail. The jump runs no destructors, so nothing that needs one may be
  // created below.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, compressionLevel);
  // Z_RLE looks only for repeats of the preceding byte, much cheaper than a full match search; the
  // filter set next produces such runs.
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);  // rows of one colour become runs of 0
  png_write_info(png, info);
  for (unsigned y = 0; y < height; ++y) png_write_row(png, rgb + std::size_t{y} * width * 3);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WriteRgbPng(const std::string& path, unsigned width, unsigned height,
                 const std::uint8_t* rgb, int compressionLevel) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = info != nullptr && WriteRows(png, info, file, width, height, rgb, compressionLevel);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at fclose, so a full disk can first show here; the
  // partial file is then removed.
  if (std::fclose(file) != 0) written = false;
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace platform
