// SPDX-License-Identifier: GPL-2.0-or-later
// Sixel bands with run lengths, the changed bands grouped into images of a few kilobytes.
#include "promoscreen/door/sixel_encoder.h"

#include <algorithm>

namespace promoscreen {
namespace {

// Turns a 320 x 200 frame into sixel images drawn over what the terminal already shows. Encode
// resolves the palette, compares each band with the last frame and passes the changed ones to
// Band, which writes one pass per colour into the image StartImage opened. Masks, use flags and
// pixel counts are shared between bands, so Band must leave them cleared.
constexpr std::size_t IMAGE_BYTES = 2048;  // an image is closed once it is this long

unsigned Percent(unsigned value) { return (value * 100 + 127) / 255; }

void AppendRun(std::string& out, unsigned count, char sixel) {
  // "!4~" is shorter than "~~~~"; at three the two forms are equally long.
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(count, sixel);
  }
}

}  // namespace

std::string SixelColour(unsigned number, Rgb colour) {
  return "#" + std::to_string(number) + ";2;" + std::to_string(Percent(Red(colour))) + ";" +
         std::to_string(Percent(Green(colour))) + ";" + std::to_string(Percent(Blue(colour)));
}

SixelEncoder::SixelEncoder(unsigned scale)
    : scale_(scale),
      pixels_(platform::FRAME_BUFFER_SIZE),
      last_(platform::FRAME_BUFFER_SIZE),
      masks_(256 * 640) {}

bool SixelEncoder::BandChanged(unsigned band) const {
  const unsigned first = band * 6 / scale_;
  // Rounded up and held to the picture: at scale 1 the last band, 33, covers rows 198 and 199; at
  // scale 2 band 1 covers rows 3 to 5.
  const unsigned end = std::min<unsigned>((band * 6 + 6 + scale_ - 1) / scale_, 200);
  return !std::equal(pixels_.begin() + first * 320, pixels_.begin() + end * 320,
                     last_.begin() + first * 320);
}

void SixelEncoder::StartImage(unsigned firstBand, std::string& out) {
  out +=
      "\x1B[H\x1BP0;1;0q\"1;1;" + std::to_string(320 * scale_) + ";" + std::to_string(200 * scale_);
  // Each '-' goes down one band from the top.
  out.append(firstBand, '-');
  // Every image defines its colours afresh, numbered from 0.
  register_.fill(-1);
  registerCount_ = 0;
}

// One band: each of its colours in turn, as far as its last column.
void SixelEncoder::Band(unsigned band, std::string& out) {
  const unsigned width = 320 * scale_;
  const unsigned rows = std::min(6u, 200 * scale_ - band * 6);
  std::vector<std::uint8_t> used;
  for (unsigned r = 0; r < rows; ++r) {
    const std::uint8_t* line = &card_->frameBuffer[(band * 6 + r) / scale_ * 320];
    for (unsigned x = 0; x < width; ++x) {
      const std::uint8_t index = canonical_[line[x / scale_]];
      if (register_[index] < 0) {
        register_[index] = registerCount_++;
        out += SixelColour(static_cast<unsigned>(register_[index]), palette_[index]);
      }
      if (masks_[index * 640u + x] == 0 && !isUsed_[index]) {
        isUsed_[index] = true;
        used.push_back(index);
      }
      masks_[index * 640u + x] |= static_cast<std::uint8_t>(1u << r);
      ++pixelCount_[index];
    }
  }
  // The commonest colour first, over the whole band, in one run; the others then paint over it.
  const std::uint8_t commonest = *std::max_element(
      used.begin(), used.end(),
      [&](std::uint8_t a, std::uint8_t b) { return pixelCount_[a] < pixelCount_[b]; });
  out += '#';
  out += std::to_string(register_[commonest]);
  // Sets all rows the band has: '~' for six, 'B' for the two left at the bottom at scale 1.
  AppendRun(out, width, static_cast<char>('?' + (1u << rows) - 1));
  for (const std::uint8_t index : used) {
    std::uint8_t* mask = &masks_[index * 640u];
    pixelCount_[index] = 0;
    isUsed_[index] = false;
    if (index == commonest) {
      // Already painted, but its mask must still be emptied for the next band.
      std::fill(mask, mask + width, 0);
      continue;
    }
    unsigned last = width;
    while (last > 0 && mask[last - 1] == 0) --last;
    // '$' returns to the left edge of the same band.
    out += "$#";
    out += std::to_string(register_[index]);
    for (unsigned x = 0; x < last;) {
      unsigned run = 1;
      while (x + run < last && mask[x + run] == mask[x]) ++run;
      AppendRun(out, run, static_cast<char>('?' + mask[x]));
      x += run;
    }
    std::fill(mask, mask + width, 0);
  }
  out += '-';
}

void SixelEncoder::Encode(const platform::VgaCard& card, unsigned /*number*/, EncodedFrame& out) {
  card_ = &card;
  palette_ = PaletteOf(card.dac);
  for (unsigned i = 0; i < 256; ++i) {
    unsigned same = 0;
    while (palette_[same] != palette_[i]) ++same;
    // Entries of equal colour share one register and one pass; the search ends at i at the latest.
    canonical_[i] = static_cast<std::uint8_t>(same);
  }
  // Colours are compared, not indexes, so a palette change alone also marks a band as changed.
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = palette_[card.frameBuffer[i]];
  std::string& bytes = out.bytes;
  bool open = false;
  std::size_t imageStart = 0;
  unsigned skipped = 0;  // unchanged bands since the image's last one
  for (unsigned band = 0; band < BandCount(); ++band) {
    if (sent_ && !BandChanged(band)) {
      ++skipped;
      continue;
    }
    if (!open) {
      imageStart = bytes.size();
      StartImage(band, bytes);
      open = true;
    } else {
      // Band has already moved down one: after band 3, two skipped bands lead to band 6.
      bytes.append(skipped, '-');
    }
    skipped = 0;
    Band(band, bytes);
    if (bytes.size() - imageStart >= IMAGE_BYTES) {
      bytes += "\x1B\\";
      // A cut stands after the image's terminator, so a status request sent there does not land
      // inside sixel data.
      out.cuts.push_back(bytes.size());
      open = false;
    }
  }
  if (open) {
    bytes += "\x1B\\";
    out.cuts.push_back(bytes.size());
  }
  // Holds as the terminal's picture only if the caller sends all the bytes.
  last_ = pixels_;
  sent_ = true;
}

}  // namespace promoscreen
