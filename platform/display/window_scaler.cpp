// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the picture through per-axis sample tables, redrawing only the rows that changed.
#include "platform/display/window_scaler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

Box Letterbox(int width, int height) {
  Box box{0, 0, std::max(width, 0), std::max(height, 0)};
  if (std::int64_t{box.width} * 3 > std::int64_t{box.height} * 4) {
    box.width = box.height * 4 / 3;
    box.x = (width - box.width) / 2;
  } else {
    box.height = box.width * 3 / 4;
    box.y = (height - box.height) / 2;
  }
  return box;
}

int SharpFactor(int width, int height) {
  const int across = (width + SCREEN_WIDTH - 1) / SCREEN_WIDTH;
  const int down = (height + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
  return std::clamp(std::max(across, down), 1, MAX_SHARP_FACTOR);
}

// Output pixel x samples the enlarged axis at u = (x + 1/2) * enlarged / output - 1/2, kept
// inside it; u's whole part picks the enlarged pixel, its fraction (in 256ths, rounded down) the
// weight of the next one.
std::vector<AxisSample> AxisSamples(int sourceSize, int factor, int outputSize) {
  std::vector<AxisSample> samples(static_cast<std::size_t>(std::max(outputSize, 0)));
  const std::int64_t enlarged = std::int64_t{sourceSize} * factor;
  const std::int64_t denominator = std::int64_t{2} * outputSize;
  for (int x = 0; x < outputSize; ++x) {
    const std::int64_t numerator = (std::int64_t{2} * x + 1) * enlarged - outputSize;
    std::int64_t pixel = 0, weight = 0;
    if (numerator > 0) {
      pixel = numerator / denominator;
      weight = (numerator % denominator) * 256 / denominator;
    }
    if (pixel >= enlarged - 1) {
      pixel = enlarged - 1;
      weight = 0;
    }
    AxisSample& sample = samples[static_cast<std::size_t>(x)];
    sample.first = static_cast<std::uint16_t>(pixel / factor);
    sample.second = static_cast<std::uint16_t>((pixel + (weight ? 1 : 0)) / factor);
    sample.weight = sample.first == sample.second ? 0 : static_cast<std::uint16_t>(weight);
  }
  return samples;
}

// Two bytes at a time: each 16-bit lane holds one byte times at most 256, so none overflows.
std::uint32_t MixPixels(std::uint32_t a, std::uint32_t b, unsigned weight) {
  constexpr std::uint32_t LANES = 0x00FF00FF, ROUNDING = 0x00800080;
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t low = ((a & LANES) * keep + (b & LANES) * weight + ROUNDING) >> 8;
  const std::uint32_t high = ((a >> 8 & LANES) * keep + (b >> 8 & LANES) * weight + ROUNDING);
  return (low & LANES) | (high & ~LANES);
}

// Byte by byte in 16 bits, which holds a * (256 - w) + b * w + 128 for bytes a and b, so that
// the compiler can work on many bytes at once: twice as many where the processor has AVX2.
#if defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MixRows(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, unsigned weight,
             std::span<std::uint32_t> mixed) {
  const std::size_t bytes = std::min({a.size(), b.size(), mixed.size()}) * sizeof(std::uint32_t);
  const auto* from = reinterpret_cast<const std::uint8_t*>(a.data());
  const auto* to = reinterpret_cast<const std::uint8_t*>(b.data());
  auto* out = reinterpret_cast<std::uint8_t*>(mixed.data());
  const auto keep = static_cast<std::uint16_t>(256 - weight),
             take = static_cast<std::uint16_t>(weight);
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto sum = static_cast<std::uint16_t>(static_cast<std::uint16_t>(from[i] * keep) +
                                                static_cast<std::uint16_t>(to[i] * take) + 128);
    out[i] = static_cast<std::uint8_t>(sum >> 8);
  }
}

// Every pixel of `pixels` set to `colour`, many at a time: twice as many where the processor has
// AVX2.
#if defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FillPixels(std::span<std::uint32_t> pixels, std::uint32_t colour) {
  std::uint32_t* out = pixels.data();
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = colour;
}

WindowScaler::WindowScaler() : rowEntries_(SCREEN_HEIGHT) {}

void WindowScaler::Resize(Box box, int factor) {
  box_ = box;
  box_.width = std::max(box.width, 0);
  box_.height = std::max(box.height, 0);
  factor = std::max(factor, 1);
  across_.clear();
  for (const AxisSample& sample : AxisSamples(SCREEN_WIDTH, factor, box_.width)) {
    if (sample.weight == 0 && !across_.empty() && across_.back().weight == 0 &&
        across_.back().first == sample.first) {
      ++across_.back().count;
    } else {
      across_.push_back({sample.first, sample.second, sample.weight, 1});
    }
  }
  const bool repeated = across_.size() == SCREEN_WIDTH &&
                        across_.front().count <= MAX_SHARP_FACTOR &&
                        std::all_of(across_.begin(), across_.end(), [&](const Stretch& stretch) {
                          return stretch.weight == 0 && stretch.count == across_.front().count;
                        });
  timesAcross_ = repeated ? across_.front().count : 0;
  distinct_.clear();
  int y = 0;
  for (const AxisSample& sample : AxisSamples(SCREEN_HEIGHT, factor, box_.height)) {
    DistinctRow* last = distinct_.empty() ? nullptr : &distinct_.back();
    if (last && last->sample.first == sample.first && last->sample.second == sample.second &&
        last->sample.weight == sample.weight) {
      ++last->count;
    } else {
      distinct_.push_back({sample, y, 1});
    }
    ++y;
  }
  for (ScaledSlot& slot : slots_) slot.pixels.assign(static_cast<std::size_t>(box_.width), 0);
  mixed_.assign(static_cast<std::size_t>(box_.width), 0);
  valid_ = false;
}

RowBand WindowScaler::OutputRowsOf(int row) const {
  const DistinctRow& rows = distinct_.at(static_cast<std::size_t>(row));
  return {box_.y + rows.first, box_.y + rows.first + rows.count};
}

bool WindowScaler::Fits(const PixelTarget& target, Box area) const {
  if (area.width == 0 || area.height == 0) return false;
  if (area.x < 0 || area.y < 0 || area.x + area.width > target.width ||
      area.y + area.height > target.height || target.pitch < target.width)
    return false;
  const std::size_t needed =
      static_cast<std::size_t>(target.height - 1) * static_cast<std::size_t>(target.pitch) +
      static_cast<std::size_t>(target.width);
  return target.pixels.size() >= needed;
}

namespace {

// The entries that a row of the frame buffer shows: marked in bytes first, which the processor
// stores independently, then gathered into bits.
std::bitset<256> EntriesOf(const std::uint8_t* bytes) {
  std::array<std::uint8_t, 256> seen{};
  for (int x = 0; x < SCREEN_WIDTH; ++x) seen[bytes[x]] = 1;
  std::bitset<256> entries;
  for (std::size_t entry = 0; entry < seen.size(); ++entry) entries[entry] = seen[entry] != 0;
  return entries;
}

}  // namespace

// A row changed when a write into the frame buffer changed its bytes since the last drawing (of
// this card), or when the colour of an entry it uses did; a row written is not looked at, the
// card says whether it is of one colour. A first drawing looks at every row, which may have been
// written before the card noted writes.
void WindowScaler::FindChangedRows(const VgaCard& card,
                                   std::span<const std::uint32_t, 256> colours) {
  const bool all = !valid_ || card.identity.Value() != drawnCard_;
  Entries recoloured;
  for (unsigned entry = 0; entry < 256; ++entry)
    recoloured[entry] = all || colours[entry] != shownColours_[entry];
  std::copy(colours.begin(), colours.end(), shownColours_.begin());
  for (std::size_t row = 0; row < SCREEN_HEIGHT; ++row) {
    const bool rewritten = all || card.rows.changedAt[row] > drawnWrites_;
    const std::uint8_t* bytes = card.frameBuffer.data() + row * SCREEN_WIDTH;
    if (rewritten) {
      oneColourRows_[row] = all ? std::all_of(bytes, bytes + SCREEN_WIDTH,
                                              [&](std::uint8_t entry) { return entry == bytes[0]; })
                                : card.rows.oneColour[row];
      rowEntry_[row] = bytes[0];
      entriesKnown_[row] = false;
      changedRows_[row] = true;
      continue;
    }
    // A row of one colour is told by its entry alone, from the few bytes that hold them all;
    // the entries of another are found once it is no longer written every frame (as the
    // scroller's rows are).
    if (oneColourRows_[row]) {
      changedRows_[row] = recoloured[rowEntry_[row]];
      continue;
    }
    if (!entriesKnown_[row]) {
      rowEntries_[row] = EntriesOf(bytes);
      entriesKnown_[row] = true;
    }
    changedRows_[row] = (rowEntries_[row] & recoloured).any();
  }
  drawnCard_ = card.identity.Value();
  drawnWrites_ = card.rows.writes;
  valid_ = true;
}

namespace {

// Each of the row's pixels `times` times over, the count known to the compiler.
template <int times>
void RepeatPixels(const std::uint8_t* bytes, std::span<const std::uint32_t, 256> colours,
                  std::uint32_t* out) {
  for (int x = 0; x < SCREEN_WIDTH; ++x, out += times) {
    const std::uint32_t colour = colours[bytes[x]];
    for (int copy = 0; copy < times; ++copy) out[copy] = colour;
  }
}

template <int... times>
bool RepeatPixelsIfKnown(int count, const std::uint8_t* bytes,
                         std::span<const std::uint32_t, 256> colours, std::uint32_t* out,
                         std::integer_sequence<int, times...>) {
  return ((count == times + 1 && (RepeatPixels<times + 1>(bytes, colours, out), true)) || ...);
}

}  // namespace

void WindowScaler::ScaleRowAcross(int row, std::span<const std::uint32_t, 256> colours,
                                  std::span<std::uint32_t> scaled) const {
  const std::uint8_t* bytes =
      card_->frameBuffer.data() + static_cast<std::size_t>(row) * SCREEN_WIDTH;
  std::uint32_t* out = scaled.data();
  if (oneColourRows_[static_cast<std::size_t>(row)]) {
    FillPixels(scaled, colours[bytes[0]]);
    return;
  }
  if (RepeatPixelsIfKnown(timesAcross_, bytes, colours, out,
                          std::make_integer_sequence<int, MAX_SHARP_FACTOR>{}))
    return;
  for (const Stretch& stretch : across_) {
    const std::uint32_t first = colours[bytes[stretch.first]];
    if (stretch.weight) {
      *out++ = MixPixels(first, colours[bytes[stretch.second]], stretch.weight);
    } else {
      out = std::fill_n(out, stretch.count, first);
    }
  }
}

// Output rows go down the box, so the source rows they need only grow, and the two that one
// output row mixes are neighbours: a slot for even rows and one for odd rows hold every source
// row as long as it is needed, scaled once per Draw.
std::span<const std::uint32_t> WindowScaler::ScaledRow(
    int row, std::span<const std::uint32_t, 256> colours) {
  ScaledSlot& slot = slots_[static_cast<std::size_t>(row) % slots_.size()];
  if (slot.row != row) {
    ScaleRowAcross(row, colours, slot.pixels);
    slot.row = row;
  }
  return slot.pixels;
}

// Whether output rows sampled as `sample` show only one colour, and then which, in `colour`: a
// row of one source row of a single colour, or a mix of two such rows.
bool WindowScaler::SolidColour(const AxisSample& sample,
                               std::span<const std::uint32_t, 256> colours,
                               std::uint32_t& colour) const {
  const auto colourOf = [&](int row) { return colours[rowEntry_[static_cast<std::size_t>(row)]]; };
  if (!oneColourRows_[sample.first]) return false;
  if (sample.weight == 0) {
    colour = colourOf(sample.first);
    return true;
  }
  if (!oneColourRows_[sample.second]) return false;
  colour = MixPixels(colourOf(sample.first), colourOf(sample.second), sample.weight);
  return true;
}

// An output row of more than one colour sampled as `sample`, worked out in pixels of the
// scaler's own: one source row scaled across, or two mixed.
std::span<const std::uint32_t> WindowScaler::OutputRow(
    const AxisSample& sample, std::span<const std::uint32_t, 256> colours) {
  if (sample.weight == 0) return ScaledRow(sample.first, colours);
  MixRows(ScaledRow(sample.first, colours), ScaledRow(sample.second, colours), sample.weight,
          mixed_);
  return mixed_;
}

// Each changed distinct row is filled with its colour where it has only one, else worked out
// once in pixels that stay in the processor's cache and copied whole: the target, which another
// process reads, is only ever written by plain fills and copies, the fastest way into memory
// that is not cached.
std::span<const RowBand> WindowScaler::DrawInto(const VgaCard& card,
                                                std::span<const std::uint32_t, 256> colours,
                                                PixelTarget target, bool distinctOnly) {
  bands_.clear();
  const Box area = distinctOnly ? Box{0, 0, box_.width, DistinctRowCount()} : box_;
  if (!Fits(target, area)) return {};
  FindChangedRows(card, colours);
  card_ = &card;
  for (ScaledSlot& slot : slots_) slot.row = -1;
  // The box's width is never negative (the constructor sees to it); said here too, so that the
  // compiler bounds the row copies.
  const auto width = static_cast<std::size_t>(std::max(box_.width, 0));
  auto targetRow = [&](int row) {
    return target.pixels.subspan(
        static_cast<std::size_t>(row) * static_cast<std::size_t>(target.pitch) +
            static_cast<std::size_t>(area.x),
        width);
  };
  for (std::size_t index = 0; index < distinct_.size(); ++index) {
    const DistinctRow& rows = distinct_[index];
    if (!changedRows_[rows.sample.first] && !changedRows_[rows.sample.second]) continue;
    const int first = distinctOnly ? static_cast<int>(index) : box_.y + rows.first;
    const int last = distinctOnly ? first + 1 : first + rows.count;
    if (std::uint32_t colour = 0; SolidColour(rows.sample, colours, colour)) {
      for (int row = first; row < last; ++row) FillPixels(targetRow(row), colour);
    } else {
      const std::span<const std::uint32_t> pixels = OutputRow(rows.sample, colours);
      for (int row = first; row < last; ++row)
        std::memcpy(targetRow(row).data(), pixels.data(), width * sizeof(std::uint32_t));
    }
    if (!bands_.empty() && bands_.back().last == first) {
      bands_.back().last = last;
    } else {
      bands_.push_back({first, last});
    }
  }
  return bands_;
}

std::span<const RowBand> WindowScaler::Draw(const VgaCard& card,
                                            std::span<const std::uint32_t, 256> colours,
                                            PixelTarget target) {
  return DrawInto(card, colours, target, false);
}

std::span<const RowBand> WindowScaler::DrawDistinctRows(const VgaCard& card,
                                                        std::span<const std::uint32_t, 256> colours,
                                                        PixelTarget target) {
  return DrawInto(card, colours, target, true);
}

}  // namespace platform
