// SPDX-License-Identifier: GPL-2.0-or-later
// Sixel images decoded back into pixels: the frame's own colours at every place, whole and after
// diffs, at both sizes.
#include "promoscreen/door/sixel_encoder.h"

#include <gtest/gtest.h>

#include <map>

#include "promoscreen/door/intro_frames.h"

namespace promoscreen {
namespace {

// A small sixel reader of what the encoder writes: images from the top-left, colours in
// percent, bands, repeats, carriage returns; pixels not set stay as they were.
class SixelScreen {
 public:
  // The fill value can't equal a colour, since packed percentages reach at most 0x646464; a pixel
  // that was never drawn therefore fails the comparison.
  SixelScreen(unsigned width, unsigned height)
      : width_(width), height_(height), pixels_(width * height, 0xFFFFFFFF) {}

  void Apply(std::string_view bytes) {
    std::size_t at = 0;
    while ((at = bytes.find("\x1BP", at)) != std::string_view::npos) {
      const std::size_t q = bytes.find('q', at);
      const std::size_t end = bytes.find("\x1B\\", q);
      ASSERT_NE(end, std::string_view::npos);
      Image(bytes.substr(q + 1, end - q - 1));
      at = end;
    }
  }
  unsigned Pixel(unsigned x, unsigned y) const { return pixels_[y * width_ + x]; }

 private:
  // Leaves `i` on the first character that is no digit; without digits the value is 0.
  static unsigned Number(std::string_view text, std::size_t& i) {
    unsigned value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      value = value * 10 + (text[i++] - '0');
    return value;
  }
  void Image(std::string_view text) {
    // Colours last for one image only, so an image that draws with a colour it did not define
    // makes `at` throw below.
    std::map<unsigned, unsigned> colours;
    unsigned colour = 0, x = 0, band = 0;
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (c == '"') {
        ++i;
        for (int k = 0; k < 4; ++k) {
          Number(text, i);
          if (i < text.size() && text[i] == ';') ++i;
        }
      } else if (c == '#') {
        ++i;
        colour = Number(text, i);
        // With a semicolon this is a definition, otherwise just a selection. "#3;2;100;50;0" skips
        // the 2 and stores 0x643200 as colour 3.
        if (i < text.size() && text[i] == ';') {
          ++i;
          Number(text, i);
          unsigned p[3];
          for (unsigned& v : p) {
            ++i;
            v = Number(text, i);
          }
          colours[colour] = (p[0] << 16) | (p[1] << 8) | p[2];
        }
      } else if (c == '$') {
        // Back to the left edge in the same band, so that another colour can fill in pixels the
        // last one left.
        x = 0;
        ++i;
      } else if (c == '-') {
        x = 0;
        ++band;
        ++i;
      } else {
        unsigned repeat = 1;
        if (c == '!') {
          ++i;
          repeat = Number(text, i);
        }
        // The six bits are one column, lowest bit on top: 'A' is 2 above '?' and sets only the
        // second row.
        const unsigned bits = static_cast<unsigned>(text[i++] - '?');
        // The height check matters in the last band: 200 rows are 33 bands and 2 rows, so 4 rows
        // of the 34th lie below the image.
        for (unsigned k = 0; k < repeat; ++k, ++x)
          for (unsigned r = 0; r < 6; ++r)
            if ((bits & (1u << r)) && band * 6 + r < height_)
              pixels_[(band * 6 + r) * width_ + x] = colours.at(colour);
      }
    }
  }
  unsigned width_, height_;
  std::vector<unsigned> pixels_;
};

unsigned PercentOf(const platform::VgaCard& card, unsigned x, unsigned y) {
  const unsigned index = card.frameBuffer[y * 320 + x];
  unsigned out = 0;
  // Adding 127 before dividing by 255 rounds to the nearest percent: a channel of 4 gives 527 /
  // 255 = 2, where plain division would give 1.
  for (unsigned c = 0; c < 3; ++c)
    out = (out << 8) | ((platform::DacTo8Bit(card.dac[3 * index + c]) * 100 + 127) / 255);
  return out;
}

TEST(SixelEncoder, EveryPixelHasItsFramesColourThroughADiffStream) {
  for (const unsigned scale : {1u, 2u}) {
    const std::string message = "Sixel";
    IntroFrames frames({reinterpret_cast<const std::uint8_t*>(message.data()), message.size()});
    ASSERT_TRUE(frames.Start());
    SixelEncoder encoder(scale);
    SixelScreen screen(320 * scale, 200 * scale);
    // Encoder and screen are kept for the whole list, so an error in one diff would still show in
    // later frames. The list has both neighbouring frames and long jumps.
    for (const unsigned n : {0u, 1u, 2u, 40u, 41u, 330u}) {
      frames.AdvanceTo(n);
      // A new output for every frame, so the screen is handed only this frame's bytes.
      EncodedFrame out;
      encoder.Encode(frames.Card(), n, out);
      ASSERT_FALSE(out.cuts.empty());
      EXPECT_EQ(out.cuts.back(), out.bytes.size());
      screen.Apply(out.bytes);
      for (unsigned y = 0; y < 200 * scale; ++y)
        for (unsigned x = 0; x < 320 * scale; ++x)
          ASSERT_EQ(screen.Pixel(x, y), PercentOf(frames.Card(), x / scale, y / scale))
              << "scale " << scale << " frame " << n << " at " << x << "," << y;
    }
  }
}

TEST(SixelEncoder, ColoursArePercentRounded) {
  EXPECT_EQ(SixelColour(3, 0xFF8000), "#3;2;100;50;0");
  EXPECT_EQ(SixelColour(0, 0x040404), "#0;2;2;2;2");
}

}  // namespace
}  // namespace promoscreen
