// SPDX-License-Identifier: GPL-2.0-or-later
// The window's scaler against a plain two-pass model of "enlarge by a whole factor, then scale
// linearly", its letterbox and factor, and the rows it redraws after a change.
#include "platform/display/window_scaler.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vga/vga_pixels.h"

namespace platform {
namespace {

// A picture like the intro's: rows 0-199 each of its own entry, except that every third row holds
// a pattern of entries 200-254; entry 255 is unused. The DAC holds varied colours.
std::unique_ptr<VgaCard> PatternCard() {
  auto card = std::make_unique<VgaCard>();
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      card->frameBuffer[y * SCREEN_WIDTH + x] =
          static_cast<std::uint8_t>(y % 3 == 0 ? 200 + (next() >> 16) % 55 : y);
  for (auto& component : card->dac) component = static_cast<std::uint8_t>(next() >> 26);
  return card;
}

// The obvious model: the enlarged picture made in full, then a linear pass across and one down,
// each rounded to whole bytes.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t MixBytes(std::uint32_t a, std::uint32_t b, long weight) {
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const long ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    mixed |= static_cast<std::uint32_t>((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
  }
  return mixed;
}

// Where output pixel i of `output` samples an axis of `input` pixels: pixel and 256ths after it.
std::pair<long, long> SamplePoint(int i, int input, int output) {
  const long numerator = (2L * i + 1) * input - output, denominator = 2L * output;
  if (numerator <= 0) return {0, 0};
  const long pixel = numerator / denominator;
  if (pixel >= input - 1) return {input - 1, 0};
  return {pixel, (numerator % denominator) * 256 / denominator};
}

Image ModelScale(const VgaCard& card, int factor, int width, int height) {
  const auto colours = DacColours(card);
  Image enlarged{SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor, {}};
  for (int y = 0; y < enlarged.height; ++y)
    for (int x = 0; x < enlarged.width; ++x)
      enlarged.pixels.push_back(
          colours[card.frameBuffer[(y / factor) * SCREEN_WIDTH + x / factor]]);
  Image across{width, enlarged.height, {}};
  for (int y = 0; y < across.height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [pixel, weight] = SamplePoint(x, enlarged.width, width);
      const int next = static_cast<int>(std::min<long>(pixel + 1, enlarged.width - 1));
      across.pixels.push_back(
          MixBytes(enlarged.At(static_cast<int>(pixel), y), enlarged.At(next, y), weight));
    }
  Image down{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [pixel, weight] = SamplePoint(y, across.height, height);
      const int next = static_cast<int>(std::min<long>(pixel + 1, across.height - 1));
      down.pixels.push_back(
          MixBytes(across.At(x, static_cast<int>(pixel)), across.At(x, next), weight));
    }
  return down;
}

// A window-sized target filled with a marker, so that untouched pixels show.
constexpr std::uint32_t UNTOUCHED = 0xA5A5A5A5;

struct Window {
  Window(int w, int h, int extraPitch = 0)
      : width(w),
        height(h),
        pitch(w + extraPitch),
        pixels(static_cast<std::size_t>(pitch) * h, UNTOUCHED) {}
  PixelTarget Target() { return {pixels, width, height, pitch}; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
  int width, height, pitch;
  std::vector<std::uint32_t> pixels;
};

std::span<const RowBand> DrawAll(WindowScaler& scaler, const VgaCard& card, Window& window) {
  const auto colours = DacColours(card);
  return scaler.Draw(card, colours, window.Target());
}

// The distinct rows that a scaler wrote into `compact` (one row each, from its first column),
// put on every output row that shows them, in the box of a window; returns the output rows
// the bands cover.
std::vector<RowBand> ShowDistinctRows(const WindowScaler& scaler, std::span<const RowBand> bands,
                                      const Window& compact, Window& window) {
  const Box& box = scaler.Area();
  std::vector<RowBand> shown;
  for (const RowBand& band : bands)
    for (int row = band.first; row < band.last; ++row) {
      const RowBand rows = scaler.OutputRowsOf(row);
      for (int y = rows.first; y < rows.last; ++y)
        for (int x = 0; x < box.width; ++x)
          window.pixels[static_cast<std::size_t>(y) * window.pitch + box.x + x] =
              compact.At(x, row);
      if (!shown.empty() && shown.back().last == rows.first) {
        shown.back().last = rows.last;
      } else {
        shown.push_back(rows);
      }
    }
  return shown;
}

std::vector<RowBand> DrawDistinct(WindowScaler& scaler, const VgaCard& card, Window& compact,
                                  Window& window) {
  const auto colours = DacColours(card);
  const auto bands = scaler.DrawDistinctRows(card, colours, compact.Target());
  return ShowDistinctRows(scaler, bands, compact, window);
}

struct WindowCase {
  std::string name;
  int width, height;
  Box box;
  int factor;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class ScaledLikeTheModel : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ScaledLikeTheModel, EveryPixelOfTheBoxAndNothingOutsideIt) {
  const WindowCase& c = GetParam();
  const Box box = Letterbox(c.width, c.height);
  EXPECT_EQ(box.x, c.box.x);
  EXPECT_EQ(box.y, c.box.y);
  EXPECT_EQ(box.width, c.box.width);
  EXPECT_EQ(box.height, c.box.height);
  EXPECT_EQ(SharpFactor(box.width, box.height), c.factor);

  const auto card = PatternCard();
  WindowScaler scaler;
  scaler.Resize(box, c.factor);
  Window window(c.width, c.height, 3);
  DrawAll(scaler, *card, window);
  const Image model = ModelScale(*card, c.factor, box.width, box.height);
  int wrong = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const bool inside =
          x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      const std::uint32_t expected = inside ? model.At(x - box.x, y - box.y) : UNTOUCHED;
      if (window.At(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << window.At(x, y)
                      << " instead of " << expected;
    }
  EXPECT_EQ(wrong, 0);

  // Drawn as distinct rows, each shown on the rows that repeat it: the same picture.
  WindowScaler distinct;
  distinct.Resize(box, c.factor);
  Window compact(box.width, distinct.DistinctRowCount(), 2);
  Window shown(c.width, c.height, 3);
  DrawDistinct(distinct, *card, compact, shown);
  EXPECT_EQ(shown.pixels, window.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, ScaledLikeTheModel,
    ::testing::Values(WindowCase{"Default640x480", 640, 480, {0, 0, 640, 480}, 3},
                      WindowCase{"Wide900x400", 900, 400, {183, 0, 533, 400}, 2},
                      WindowCase{"Medium960x720", 960, 720, {0, 0, 960, 720}, 4},
                      WindowCase{"Large1600x1200", 1600, 1200, {0, 0, 1600, 1200}, 6},
                      WindowCase{"Tall333x400", 333, 400, {0, 75, 333, 249}, 2},
                      WindowCase{"Small100x80", 100, 80, {0, 2, 100, 75}, 1},
                      WindowCase{"BeyondTheCap2800x2100", 2800, 2100, {0, 0, 2800, 2100}, 8}),
    [](const auto& test) { return test.param.name; });

TEST(AxisSamples, SharpBlocksMeetInOneMixedPixel) {
  // 200 rows enlarged 3 times to 600, then scaled to 480: each source row covers 2.4 output
  // rows, and a mixed row stands wherever a block boundary falls inside one.
  const std::vector<AxisSample> rows = AxisSamples(SCREEN_HEIGHT, 3, 480);
  const AxisSample expected[] = {{0, 0, 0}, {0, 0, 0}, {0, 1, 160}, {1, 1, 0}, {1, 2, 32}};
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(rows[y].first, expected[y].first) << "row " << y;
    EXPECT_EQ(rows[y].second, expected[y].second) << "row " << y;
    EXPECT_EQ(rows[y].weight, expected[y].weight) << "row " << y;
  }
  EXPECT_EQ(rows.back().first, 199);
  EXPECT_EQ(rows.back().weight, 0);
  // An exact multiple is sharp throughout: 320 enlarged 3 times to 960, then shown at 640.
  for (const AxisSample& column : AxisSamples(SCREEN_WIDTH, 3, 640)) EXPECT_EQ(column.weight, 0);
}

TEST(MixPixels, EachByteOnItsOwnRounded) {
  EXPECT_EQ(MixPixels(0x00FF0080, 0x000000FF, 0), 0x00FF0080u);
  EXPECT_EQ(MixPixels(0x00FF0080, 0x000000FF, 128), 0x008000C0u);
  EXPECT_EQ(MixPixels(0xFF000000, 0x00000000, 255), 0x01000000u);
  EXPECT_EQ(MixPixels(0x10203040, 0x10203040, 77), 0x10203040u);
}

// Only the rows whose look changed are written again, and what they show is then the same as a
// full drawing of the new picture.
struct ChangeCase {
  std::string name;
  void (*change)(VgaCard&);
  std::vector<int> sourceRows;  // the source rows that must be written again
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class RedrawnRows : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RedrawnRows, AreThoseThatShowTheChange) {
  const ChangeCase& c = GetParam();
  constexpr int W = 640, H = 480;
  const Box box = Letterbox(W, H);
  auto card = PatternCard();
  WindowScaler scaler;
  scaler.Resize(box, SharpFactor(box.width, box.height));
  Window window(W, H);
  DrawAll(scaler, *card, window);

  c.change(*card);
  const std::vector<RowBand> bands = [&] {
    const auto drawn = DrawAll(scaler, *card, window);
    return std::vector<RowBand>(drawn.begin(), drawn.end());
  }();
  const std::vector<AxisSample> rows = AxisSamples(SCREEN_HEIGHT, SharpFactor(W, H), H);
  std::vector<bool> expected(H, false), written(H, false);
  for (int y = 0; y < H; ++y)
    for (int row : c.sourceRows)
      expected[y] = expected[y] || rows[y].first == row || rows[y].second == row;
  for (const RowBand& band : bands)
    for (int y = band.first; y < band.last; ++y) written[y] = true;
  EXPECT_EQ(written, expected);

  WindowScaler fresh;
  fresh.Resize(box, SharpFactor(box.width, box.height));
  Window full(W, H);
  DrawAll(fresh, *card, full);
  EXPECT_EQ(window.pixels, full.pixels);

  // Drawn as distinct rows, the same rows are shown again, and they show the same.
  auto before = PatternCard();
  WindowScaler distinct;
  distinct.Resize(box, SharpFactor(box.width, box.height));
  Window compact(box.width, distinct.DistinctRowCount()), shown(W, H);
  DrawDistinct(distinct, *before, compact, shown);
  c.change(*before);
  EXPECT_EQ(DrawDistinct(distinct, *before, compact, shown), bands);
  EXPECT_EQ(shown.pixels, full.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RedrawnRows,
    ::testing::Values(
        ChangeCase{"Nothing", [](VgaCard&) {}, {}},
        ChangeCase{"TheEntryOfOneRow", [](VgaCard& card) { card.dac[50 * 3] ^= 1; }, {50}},
        ChangeCase{"AnEntryNoPixelUses", [](VgaCard& card) { card.dac[255 * 3 + 1] ^= 7; }, {}},
        ChangeCase{"OneByteOfTheScrollBand",
                   [](VgaCard& card) {
                     PutPixel(card, 319, 170, card.frameBuffer[170 * SCREEN_WIDTH + 319] ^ 0x80);
                   },
                   {170}},
        ChangeCase{"TheEntriesOfTwoDistantRows",
                   [](VgaCard& card) {
                     card.dac[4 * 3 + 2] ^= 9;
                     card.dac[199 * 3] ^= 9;
                   },
                   {4, 199}}),
    [](const auto& test) { return test.param.name; });

TEST(WindowScaler, WritesEverythingAgainAfterAResize) {
  auto card = PatternCard();
  WindowScaler scaler;
  scaler.Resize(Letterbox(640, 480), 3);
  Window window(640, 480);
  DrawAll(scaler, *card, window);
  EXPECT_TRUE(DrawAll(scaler, *card, window).empty());  // nothing changed

  Window wide(800, 480);
  scaler.Resize(Letterbox(800, 480), 3);
  auto bands = DrawAll(scaler, *card, wide);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].last - bands[0].first, 480);
  EXPECT_EQ(wide.At(79, 240), UNTOUCHED);  // the letterbox is the caller's
  EXPECT_NE(wide.At(80, 240), UNTOUCHED);
}

TEST(WindowScaler, DrawsNothingIntoATargetTooSmallForItsBox) {
  auto card = PatternCard();
  WindowScaler scaler;
  scaler.Resize(Letterbox(640, 480), 3);
  Window small(640, 479);
  EXPECT_TRUE(DrawAll(scaler, *card, small).empty());
  EXPECT_EQ(small.pixels, std::vector<std::uint32_t>(small.pixels.size(), UNTOUCHED));
  Window fewRows(640, scaler.DistinctRowCount() - 1), narrow(639, scaler.DistinctRowCount());
  for (Window* compact : {&fewRows, &narrow}) {
    EXPECT_TRUE(scaler.DrawDistinctRows(*card, DacColours(*card), compact->Target()).empty());
    EXPECT_EQ(compact->pixels, std::vector<std::uint32_t>(compact->pixels.size(), UNTOUCHED));
  }
}

// Rows repeat only where the vertical step is sharp: at 1600x1200 every source row is six equal
// rows; at 640x480 the runs are shorter, with mixed rows between them, and fill the box.
TEST(WindowScaler, DistinctRowsAreRunsOfEqualOutputRows) {
  WindowScaler scaler;
  scaler.Resize(Letterbox(1600, 1200), 6);
  EXPECT_EQ(scaler.DistinctRowCount(), SCREEN_HEIGHT);
  EXPECT_EQ(scaler.OutputRowsOf(199), (RowBand{1194, 1200}));
  scaler.Resize({0, 20, 640, 480}, 3);
  int next = 20;
  for (int row = 0; row < scaler.DistinctRowCount(); ++row) {
    const RowBand band = scaler.OutputRowsOf(row);
    ASSERT_EQ(band.first, next) << "distinct row " << row;
    ASSERT_LT(band.first, band.last);
    next = band.last;
  }
  EXPECT_EQ(next, 500);
  EXPECT_LT(scaler.DistinctRowCount(), 480);
  EXPECT_GE(scaler.DistinctRowCount(), SCREEN_HEIGHT);
}

// A window holds only the distinct rows where they show three times over or more: at 800x600
// and 1600x1200 (three and six equal rows each), not at 640x480 or 960x720, where mixed rows lie
// between short runs.
TEST(WindowScaler, RowsRepeatOnlyWhereEachShowsThreeTimesOnAverage) {
  const struct {
    int width, height;
    bool repeat;
  } cases[] = {{640, 480, false}, {960, 720, false}, {800, 600, true}, {1600, 1200, true}};
  for (const auto& size : cases) {
    WindowScaler scaler;
    scaler.Resize({0, 0, size.width, size.height}, SharpFactor(size.width, size.height));
    EXPECT_EQ(scaler.RowsRepeat(), size.repeat) << size.width << "x" << size.height;
  }
}

// At a whole factor with no smoothing step left, every VGA pixel is a sharp block.
TEST(WindowScaler, AtAWholeFactorEachPixelBecomesAFactorByFactorBlock) {
  auto card = PatternCard();
  const auto colours = DacColours(*card);
  for (int factor : {1, 3, 9}) {
    const int width = SCREEN_WIDTH * factor, height = SCREEN_HEIGHT * factor;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    WindowScaler scaler;
    scaler.Resize({0, 0, width, height}, factor);
    platform::Ignore(scaler.Draw(*card, colours, {pixels, width, height, width}));
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        wrong += pixels[static_cast<std::size_t>(y) * width + x] !=
                 colours[card->frameBuffer[(y / factor) * SCREEN_WIDTH + x / factor]];
    EXPECT_EQ(wrong, 0) << "factor " << factor;
  }
}

TEST(DacColours, PutEachComponentWhereTheLayoutSays) {
  VgaCard card;
  card.dac[7 * 3] = 63;
  card.dac[7 * 3 + 1] = 32;
  card.dac[7 * 3 + 2] = 1;
  EXPECT_EQ(DacColours(card)[7], 0x00FF8204u);
  EXPECT_EQ(DacColours(card, {.redShift = 0, .greenShift = 8, .blueShift = 16})[7], 0x000482FFu);
  EXPECT_EQ(DacColours(card, {.redShift = 24, .greenShift = 16, .blueShift = 8})[7], 0xFF820400u);
  EXPECT_EQ(DacColours(card, {.alwaysSet = 0xFF000000u})[0], 0xFF000000u);  // opaque black
}

}  // namespace
}  // namespace platform
