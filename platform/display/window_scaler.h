// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The 320x200 picture scaled into 32-bit pixels of any size, the way a window shows it: enlarged
// sharp by a whole factor, then smoothed linearly to the size asked for. The per-axis sampling is
// worked out once per size, the DAC lookup is folded into the horizontal pass, and only the
// source rows whose look changed since the last frame are scaled and written again: those that
// the card's frame buffer writes changed (as the card notes them) and those that show an entry
// whose colour changed.

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/result.h"
#include "platform/vga/vga.h"

namespace platform {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest 4:3 box centred in a width x height output.
Box Letterbox(int width, int height);

constexpr int MAX_SHARP_FACTOR = 8;

// The smallest whole factor (1 to MAX_SHARP_FACTOR) by which the picture covers width x height,
// so that the linear step after it only shrinks (up to that cap).
int SharpFactor(int width, int height);

// How one output pixel of an axis samples the source: `weight`/256 of the way from source pixel
// `first` to source pixel `second` (weight 0 inside a sharp block, where only `first` counts).
struct AxisSample {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::uint16_t weight = 0;
};

// One sample per output pixel: `sourceSize` pixels enlarged `factor` times by repetition, then
// scaled linearly to `outputSize` pixels with pixel centres aligned.
std::vector<AxisSample> AxisSamples(int sourceSize, int factor, int outputSize);

// Two 32-bit pixels mixed byte by byte, `weight`/256 of the way from a to b, rounded to nearest.
std::uint32_t MixPixels(std::uint32_t a, std::uint32_t b, unsigned weight);

// Every pixel of a row set to one colour.
void FillPixels(std::span<std::uint32_t> pixels, std::uint32_t colour);

// MixPixels over two whole rows of pixels into a third.
void MixRows(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, unsigned weight,
             std::span<std::uint32_t> mixed);

// Where the scaled picture goes: `pitch` pixels from the start of one row to the next.
struct PixelTarget {
  std::span<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Rows first to last - 1 of a target, written by one drawing.
struct RowBand {
  int first = 0;
  int last = 0;
  friend bool operator==(const RowBand&, const RowBand&) = default;
};

class WindowScaler {
 public:
  WindowScaler();

  // Scales into `box` of the target from now on, sharp by `factor` first; the next Draw writes
  // every row.
  void Resize(Box box, int factor);
  // The next Draw writes every row (the target's pixels were lost).
  void Invalidate() { valid_ = false; }
  const Box& Area() const { return box_; }

  // Writes into the target the rows whose look changed since the last drawing, with each DAC
  // entry shown as `colours[entry]`; returns the bands written (none when nothing changed, or
  // when the box does not fit the target). Drawing another card than the last draws every row.
  std::span<const RowBand> Draw(const VgaCard& card, std::span<const std::uint32_t, 256> colours,
                                PixelTarget target);

  // Output rows that sample the source alike look alike. The box's rows, top to bottom, fall
  // into this many runs of equal rows.
  int DistinctRowCount() const { return static_cast<int>(distinct_.size()); }
  // Whether a window does better to hold each distinct row once, for the display to repeat it
  // down its output rows, than to hold every row of the box: when the rows show three times
  // over on average.
  bool RowsRepeat() const { return box_.height >= 3 * DistinctRowCount(); }
  // The output rows (target coordinates) that show distinct row `row`.
  RowBand OutputRowsOf(int row) const;
  // The source rows that distinct row `row` shows: `first`, mixed with `second` by `weight`.
  const AxisSample& SourceRowsOf(int row) const {
    return distinct_.at(static_cast<std::size_t>(row)).sample;
  }
  // As Draw, but each distinct row is written once, distinct row i into row i of the target
  // from its first column; the bands returned count distinct rows.
  std::span<const RowBand> DrawDistinctRows(const VgaCard& card,
                                            std::span<const std::uint32_t, 256> colours,
                                            PixelTarget target);

 private:
  using Entries = std::bitset<256>;
  // A stretch of output pixels across: `count` pixels of source pixel `first` alone (weight 0),
  // or one pixel mixed from `first` and `second`.
  struct Stretch {
    std::uint16_t first, second, weight, count;
  };
  // A run of `count` output rows from box row `first` on that all sample the source as `sample`.
  struct DistinctRow {
    AxisSample sample;
    int first, count;
  };
  bool Fits(const PixelTarget& target, Box area) const;
  void FindChangedRows(const VgaCard& card, std::span<const std::uint32_t, 256> colours);
  // A source row scaled across the box, kept until another row takes its slot.
  struct ScaledSlot {
    int row = -1;
    std::vector<std::uint32_t> pixels;
  };
  void ScaleRowAcross(int row, std::span<const std::uint32_t, 256> colours,
                      std::span<std::uint32_t> scaled) const;
  std::span<const std::uint32_t> ScaledRow(int row, std::span<const std::uint32_t, 256> colours);
  bool SolidColour(const AxisSample& sample, std::span<const std::uint32_t, 256> colours,
                   std::uint32_t& colour) const;
  std::span<const std::uint32_t> OutputRow(const AxisSample& sample,
                                           std::span<const std::uint32_t, 256> colours);
  std::span<const RowBand> DrawInto(const VgaCard& card,
                                    std::span<const std::uint32_t, 256> colours, PixelTarget target,
                                    bool distinctOnly);

  Box box_;
  std::vector<Stretch> across_;
  int timesAcross_ = 0;  // when every source pixel becomes this many equal pixels, else 0
  std::vector<DistinctRow> distinct_;
  bool valid_ = false;
  const VgaCard* card_ = nullptr;                  // the card being drawn
  std::uint32_t drawnCard_ = 0;                    // the identity of the card last drawn
  std::uint64_t drawnWrites_ = 0;                  // its writes then
  std::array<std::uint32_t, 256> shownColours_{};  // the colours last drawn
  std::vector<Entries> rowEntries_;                // the DAC entries each source row uses,
  std::bitset<SCREEN_HEIGHT> entriesKnown_;        // where known (rows of more than one colour)
  std::bitset<SCREEN_HEIGHT> changedRows_;
  std::bitset<SCREEN_HEIGHT> oneColourRows_;  // the source rows of a single entry all across
  std::array<std::uint8_t, SCREEN_HEIGHT> rowEntry_{};  // the entry of each such row
  std::array<ScaledSlot, 2> slots_;                     // source rows scaled, even and odd
  std::vector<std::uint32_t> mixed_;                    // an output row mixed from two source rows
  std::vector<RowBand> bands_;
};

}  // namespace platform
