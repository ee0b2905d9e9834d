// SPDX-License-Identifier: GPL-2.0-or-later
// Cells from the frame's pixels: means of 4 x 4 points, and the texts as characters.
#include "promoscreen/door/cell_picture.h"

#include "promoscreen/door/colour_match.h"
#include "promoscreen/scroller.h"
#include "promoscreen/text_drawing.h"

namespace promoscreen {
namespace {

// Reduces a frame to character cells in layers. Make first converts the card's palette, which both
// later steps read; MakePoints then fills every cell with two mean colours, and MakeText
// overwrites the cells of the slogan and the scroller. Both pass their colours through Match,
// which turns them into the terminal's numbers and remembers recent answers.
constexpr unsigned CELL_WIDTH = 4;
constexpr unsigned CELL_HEIGHT = 8;
// A flag above the 32 bits used by the colour and its match. Without it a zeroed entry would pass
// for black already matched to colour 0, which is outside the xterm range of 16-255.
constexpr std::uint64_t CACHED = std::uint64_t{1} << 40;

struct Sum {
  unsigned red = 0, green = 0, blue = 0, count = 0;
  void Add(std::uint32_t rgb) {
    red += Red(rgb);
    green += Green(rgb);
    blue += Blue(rgb);
    ++count;
  }
  // Rounds to the nearest whole level instead of down: a red sum of 31 over 16 pixels gives (31 +
  // 8) / 16 = 2.
  Rgb Mean() const {
    if (count == 0) return 0;
    const unsigned half = count / 2;
    return MakeRgb((red + half) / count, (green + half) / count, (blue + half) / count);
  }
};

}  // namespace

std::uint8_t ScrollerGlyph(std::string_view message, unsigned number, unsigned column) {
  // The test on number also keeps the unsigned number - 9 below from wrapping.
  if (message.empty() || number < 9) return 0;
  // In frame 9 column 79 gets character 0; in frame 17 it gets character 1 and column 78 has
  // character 0. The sum is signed, so that columns the message has not reached come out negative.
  const long long index = static_cast<long long>(column) - 79 + (number - 9) / 8;
  if (index < 0) return 0;
  return static_cast<std::uint8_t>(message[static_cast<std::size_t>(index) % message.size()]);
}

CellPicture::CellPicture(CellColours colours, std::string_view message)
    : colours_(colours), message_(message) {}

std::uint32_t CellPicture::Match(std::uint32_t rgb) {
  if (colours_ == CellColours::Rgb) return rgb;
  // Folds all 24 bits into one of 1024 slots. Colours that share a slot replace each other, which
  // is why the whole colour is compared before a slot is used.
  std::uint64_t& cached = matched_[(rgb ^ (rgb >> 10) ^ (rgb >> 20)) & 1023];
  if ((cached & CACHED) != 0 && ((cached >> 8) & 0xFFFFFF) == rgb) return cached & 0xFF;
  const std::uint8_t colour =
      colours_ == CellColours::Console ? NearestConsoleColour(rgb) : NearestXtermColour(rgb);
  cached = CACHED | (std::uint64_t{rgb} << 8) | colour;
  return colour;
}

void CellPicture::MakePoints(const platform::VgaCard& card, CellScreen& screen) {
  for (unsigned row = 0; row < CELL_ROWS; ++row) {
    for (unsigned column = 0; column < CELL_COLUMNS; ++column) {
      Sum halves[2];
      for (unsigned y = 0; y < CELL_HEIGHT; ++y) {
        const std::uint8_t* pixels =
            &card.frameBuffer[(row * CELL_HEIGHT + y) * platform::SCREEN_WIDTH +
                              column * CELL_WIDTH];
        // Pixel rows 0-3 go to the upper half and 4-7 to the lower, 16 pixels each.
        for (unsigned x = 0; x < CELL_WIDTH; ++x) halves[y / 4].Add(palette_[pixels[x]]);
      }
      screen[row * CELL_COLUMNS + column] = {Match(halves[0].Mean()), Match(halves[1].Mean()), 0,
                                             false};
    }
  }
}

void CellPicture::MakeText(const platform::VgaCard& card, unsigned row, unsigned column,
                           std::uint8_t glyph, std::uint8_t colourIndex, CellScreen& screen) {
  Sum behind;
  Sum all;
  for (unsigned y = 0; y < CELL_HEIGHT; ++y) {
    for (unsigned x = 0; x < CELL_WIDTH; ++x) {
      const std::uint8_t index = card.frameBuffer[(row * CELL_HEIGHT + y) * platform::SCREEN_WIDTH +
                                                  column * CELL_WIDTH + x];
      all.Add(palette_[index]);
      // Pixels in the text's own colour are kept out of the background, or the letters would tint
      // it. If they fill the cell, the mean of all its pixels is used instead.
      if (index != colourIndex) behind.Add(palette_[index]);
    }
  }
  screen[row * CELL_COLUMNS + column] = {Match(palette_[colourIndex]),
                                         Match(behind.count > 0 ? behind.Mean() : all.Mean()),
                                         glyph, true};
}

void CellPicture::Make(const platform::VgaCard& card, unsigned number, CellScreen& screen) {
  palette_ = PaletteOf(card.dac);
  MakePoints(card, screen);
  // The slogan must not be longer than 80 characters, or this unsigned difference wraps. A length
  // of 21 would start it at column 29.
  const unsigned sloganStart = (CELL_COLUMNS - static_cast<unsigned>(sloganText.size())) / 2;
  for (unsigned i = 0; i < sloganText.size(); ++i)
    if (sloganText[i] != ' ')
      MakeText(card, SLOGAN_CELL_ROW, sloganStart + i, static_cast<std::uint8_t>(sloganText[i]),
               SLOGAN_COLOUR, screen);
  for (unsigned column = 0; column < CELL_COLUMNS; ++column) {
    const std::uint8_t glyph = ScrollerGlyph(message_, number, column);
    // Columns without a character still become text cells, with a blank, so the whole row is
    // treated alike.
    MakeText(card, SCROLLER_CELL_ROW, column, glyph == 0 ? ' ' : glyph, SCROLL_TEXT_COLOUR, screen);
  }
}

}  // namespace promoscreen
