// SPDX-License-Identifier: GPL-2.0-or-later
// The pixels as one zlib stream made of byte-aligned raw deflate bands (each ended with a full
// flush, so it needs nothing before it), with the adler32 of the whole put together from the
// bands'; libpng writes the chunks around it, its errors coming back through setjmp.
#include "platform/png/i_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>

namespace platform {
namespace {

constexpr int ROW_BYTES = SCREEN_WIDTH + 1;  // the filter byte (0: none) and the indices
constexpr std::uint8_t ZLIB_HEADER[] = {0x78, 0x01};
constexpr std::uint8_t FINAL_EMPTY_BLOCK[] = {0x03, 0x00};  // fixed Huffman, end of block

// Called from inside libpng: no exception may leave it. A failed append goes back the way
// libpng's own errors do, once nothing of the try block is left to unwind.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

// Everything libpng touches between setjmp and longjmp lives outside this function's frame.
bool WriteChunks(png_structp png, png_infop info, std::vector<std::uint8_t>& out,
                 std::span<const std::uint8_t, 256 * 3> palette,
                 const std::vector<std::uint8_t>& idat) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color entries[256];
  for (unsigned i = 0; i < 256; ++i)
    entries[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  png_set_PLTE(png, info, entries, 256);
  png_write_info(png, info);
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), idat.data(), idat.size());
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  return true;
}

}  // namespace

PalettePngEncoder::PalettePngEncoder(int compressionLevel)
    : compressionLevel_(compressionLevel), bands_(BANDS) {
  // Raw deflate: the zlib header and adler32 are put around the bands by hand.
  auto stream = std::make_unique<z_stream>();
  if (deflateInit2(stream.get(), compressionLevel_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK)
    stream_.reset(stream.release());
}

PalettePngEncoder::~PalettePngEncoder() = default;

void PalettePngEncoder::EndDeflate::operator()(z_stream_s* stream) const {
  deflateEnd(stream);
  std::default_delete<z_stream_s>()(stream);
}

// The band's rows, each with filter byte 0, as raw deflate ending on a byte boundary.
bool PalettePngEncoder::Deflate(Band& band) {
  std::array<std::uint8_t, BAND_ROWS * ROW_BYTES> rows{};
  for (int r = 0; r < BAND_ROWS; ++r)
    std::copy_n(&band.pixels[r * SCREEN_WIDTH], SCREEN_WIDTH, &rows[r * ROW_BYTES + 1]);
  band.adler = adler32(adler32(0, nullptr, 0), rows.data(), rows.size());
  if (deflateReset(stream_.get()) != Z_OK) return false;
  band.deflated.resize(deflateBound(stream_.get(), rows.size()) + 16);
  stream_->next_in = rows.data();
  stream_->avail_in = rows.size();
  stream_->next_out = band.deflated.data();
  stream_->avail_out = static_cast<uInt>(band.deflated.size());
  const int result = deflate(stream_.get(), Z_FULL_FLUSH);
  if (result != Z_OK || stream_->avail_in != 0 || stream_->avail_out == 0) return false;
  band.deflated.resize(band.deflated.size() - stream_->avail_out);
  return true;
}

std::vector<std::uint8_t> PalettePngEncoder::ZlibStream() {
  std::vector<std::uint8_t> stream(std::begin(ZLIB_HEADER), std::end(ZLIB_HEADER));
  unsigned long adler = adler32(0, nullptr, 0);
  for (const Band& band : bands_) {
    stream.insert(stream.end(), band.deflated.begin(), band.deflated.end());
    adler = adler32_combine(adler, band.adler, BAND_ROWS * ROW_BYTES);
  }
  stream.insert(stream.end(), std::begin(FINAL_EMPTY_BLOCK), std::end(FINAL_EMPTY_BLOCK));
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back((adler >> shift) & 0xFF);
  return stream;
}

Result<std::vector<std::uint8_t>> PalettePngEncoder::Encode(
    std::span<const std::uint8_t, FRAME_BUFFER_SIZE> pixels,
    std::span<const std::uint8_t, 256 * 3> palette) {
  if (stream_ == nullptr) return Failure{"zlib cannot start"};
  for (std::size_t b = 0; b < bands_.size(); ++b) {
    Band& band = bands_[b];
    const auto source = pixels.subspan(b * band.pixels.size(), band.pixels.size());
    if (!band.deflated.empty() && std::equal(source.begin(), source.end(), band.pixels.begin()))
      continue;
    std::copy(source.begin(), source.end(), band.pixels.begin());
    if (!Deflate(band)) {
      band.deflated.clear();
      return Failure{"zlib cannot compress the picture"};
    }
  }
  const std::vector<std::uint8_t> idat = ZlibStream();
  std::vector<std::uint8_t> out;
  out.reserve(idat.size() + 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && WriteChunks(png, info, out, palette, idat);
  png_destroy_write_struct(&png, &info);
  if (!written) return Failure{"libpng cannot encode the picture"};
  return out;
}

}  // namespace platform
