// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated VGA: DAC ports, mode switch, frame buffer writes, keys and block moves.
#include "platform/vga/vga.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>

#include "platform/stdio/fatal_report.h"
#include "platform/vga/vga_default_palette.h"

namespace platform {

// 32 bits, lock-free on every machine: a card's identity is only ever compared with the one a
// display drew last.
std::uint32_t CardIdentity::Next() {
  static std::atomic<std::uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Holds the adapter's registers and memory, and passes retrace, key and presence requests on to
// the display. Palette writes, apart from the bulk load at a mode switch, go through two port
// functions that share dacWriteIndex and dacComponent. Selecting an entry restarts at red, so it
// must come before the data and discards a half-sent colour. Block moves check their sizes before
// touching memory.
void OutDacWriteIndex(VgaCard& card, std::uint8_t index) {
  card.dacWriteIndex = index;
  card.dacComponent = 0;
}

void OutDacData(VgaCard& card, std::uint8_t value) {
  // Only the low 6 bits are kept, so 64 is stored as 0. Entry 255, component 2 lands on byte 767,
  // the last one.
  card.dac[card.dacWriteIndex * 3u + card.dacComponent] = static_cast<std::uint8_t>(value & 63);
  if (++card.dacComponent == 3) {
    card.dacComponent = 0;
    ++card.dacWriteIndex;  // wraps from 255 to 0 like the hardware
  }
}

bool VgaPresent(Vga& vga) { return vga.display.Present(); }

Status SetVideoMode(Vga& vga, std::uint8_t mode) {
  vga.card.mode = mode;
  if (mode == 0x13) {
    FillVideoMemory(vga.card, 0, 0, FRAME_BUFFER_SIZE);
    vga.card.dac = Mode13DefaultPalette();
    OutDacWriteIndex(vga.card, 0);
  }
  return vga.display.ModeChanged(vga.card);
}

FarPointer VideoMemory(Vga& vga, std::size_t offset) {
  // An offset of 70000 is cut to 64000 and gives an empty block, since subspan must not start past
  // the end.
  return FarPointer(vga.card.frameBuffer).subspan(std::min(offset, FRAME_BUFFER_SIZE));
}

namespace {

void RequireInBlock(std::size_t count, std::size_t blockSize, const char* operation) {
  if (count <= blockSize) return;
  ReportAndAbort(std::string(operation) + ": " + std::to_string(count) +
                 " bytes asked of a block of " + std::to_string(blockSize));
}

bool AllAre(const std::uint8_t* bytes, std::size_t count, std::uint8_t value) {
  return count == 0 || (bytes[0] == value && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

// The bytes `first` to `last` - 1 of the frame buffer, all in one row, are about to be written
// from `source` (or, without it, set to `value`): true when that changes any of them.
bool Changes(const VgaCard& card, std::size_t first, std::size_t last, const std::uint8_t* source,
             std::uint8_t value) {
  const std::uint8_t* bytes = card.frameBuffer.data() + first;
  return source ? std::memcmp(bytes, source, last - first) != 0
                : !AllAre(bytes, last - first, value);
}

// After a write into rows `first` to `last` - 1 that changed rows `changed`: each of those
// stamped with the card's next write and its one-colour flag worked out again.
void NoteWritten(VgaCard& card, const std::bitset<SCREEN_HEIGHT>& changed, std::size_t first,
                 std::size_t last) {
  if (changed.none()) return;
  const std::uint64_t write = ++card.rows.writes;
  for (std::size_t row = first; row < last; ++row) {
    if (!changed[row]) continue;
    card.rows.changedAt[row] = write;
    const std::uint8_t* bytes = card.frameBuffer.data() + row * SCREEN_WIDTH;
    card.rows.oneColour[row] = AllAre(bytes, SCREEN_WIDTH, bytes[0]);
  }
}

// The rows among bytes `offset` to `offset + count` - 1 that a write from `source` (or of
// `value`) changes.
std::bitset<SCREEN_HEIGHT> RowsChanged(const VgaCard& card, std::size_t offset, std::size_t count,
                                       const std::uint8_t* source, std::uint8_t value) {
  std::bitset<SCREEN_HEIGHT> changed;
  for (std::size_t at = offset; at < offset + count;) {
    const std::size_t row = at / SCREEN_WIDTH;
    const std::size_t end = std::min(offset + count, (row + 1) * SCREEN_WIDTH);
    changed[row] = Changes(card, at, end, source ? source + (at - offset) : nullptr, value);
    at = end;
  }
  return changed;
}

}  // namespace

void CopyToVideoMemory(VgaCard& card, std::size_t offset, std::span<const std::uint8_t> source,
                       unsigned count) {
  offset = std::min(offset, FRAME_BUFFER_SIZE);
  RequireInBlock(count, FRAME_BUFFER_SIZE - offset, "CopyBytes");
  RequireInBlock(count, source.size(), "CopyBytes");
  const FarPointer destination = FarPointer(card.frameBuffer).subspan(offset);
  const std::less<const std::uint8_t*> below;
  const bool apart = !below(source.data(), card.frameBuffer.data() + FRAME_BUFFER_SIZE) ||
                     !below(card.frameBuffer.data(), source.data() + count);
  std::bitset<SCREEN_HEIGHT> changed;
  if (apart) {
    changed = RowsChanged(card, offset, count, source.data(), 0);
  } else {  // from the frame buffer itself: every row written is taken as changed
    for (std::size_t at = offset; at < offset + count; at += SCREEN_WIDTH - at % SCREEN_WIDTH)
      changed[at / SCREEN_WIDTH] = true;
  }
  CopyBytes(destination, source, count);
  NoteWritten(card, changed, offset / SCREEN_WIDTH,
              (offset + count + SCREEN_WIDTH - 1) / SCREEN_WIDTH);
}

void FillVideoMemory(VgaCard& card, std::size_t offset, std::uint8_t value, unsigned count) {
  offset = std::min(offset, FRAME_BUFFER_SIZE);
  RequireInBlock(count, FRAME_BUFFER_SIZE - offset, "FillBytes");
  const std::bitset<SCREEN_HEIGHT> changed = RowsChanged(card, offset, count, nullptr, value);
  if (count > 0) std::memset(card.frameBuffer.data() + offset, value, count);
  NoteWritten(card, changed, offset / SCREEN_WIDTH,
              (offset + count + SCREEN_WIDTH - 1) / SCREEN_WIDTH);
}

// Coordinates outside the screen are dropped rather than wrapped into another row.
void PutPixel(VgaCard& card, unsigned x, unsigned y, std::uint8_t colour) {
  if (x >= static_cast<unsigned>(SCREEN_WIDTH) || y >= static_cast<unsigned>(SCREEN_HEIGHT)) return;
  std::uint8_t& pixel = card.frameBuffer[std::size_t{y} * SCREEN_WIDTH + x];
  if (pixel == colour) return;
  pixel = colour;
  NoteWritten(card, std::bitset<SCREEN_HEIGHT>().set(y), y, y + 1);
}

void PutPixel(Vga& vga, unsigned x, unsigned y, std::uint8_t colour) {
  PutPixel(vga.card, x, y, colour);
}

namespace {

void OutDacColour(VgaCard& card, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  OutDacData(card, red);
  OutDacData(card, green);
  OutDacData(card, blue);
}
}  // namespace

void SetDacColour(Vga& vga, std::uint8_t index, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue) {
  OutDacWriteIndex(vga.card, index);
  OutDacColour(vga.card, red, green, blue);
}

void FillDacColours(Vga& vga, std::uint8_t firstIndex, std::uint8_t count, std::uint8_t red,
                    std::uint8_t green, std::uint8_t blue) {
  OutDacWriteIndex(vga.card, firstIndex);
  // A run passing entry 255 continues at 0: first 250 with count 10 sets 250 to 255, then 0 to 3.
  for (unsigned i = 0; i < count; ++i) OutDacColour(vga.card, red, green, blue);
}

// firstEntry 0 names no entry of the table: only the index is selected, nothing is read.
void SetDacRun(Vga& vga, std::uint8_t firstIndex, std::uint8_t firstEntry, unsigned byteCount,
               std::span<const std::uint8_t> table) {
  OutDacWriteIndex(vga.card, firstIndex);
  if (firstEntry == 0) return;
  const std::size_t from = (firstEntry - 1u) * 3u;
  RequireInBlock(from + byteCount, table.size(), "SetDacRun");
  // A byteCount of 4 sets one whole colour and only the red of the next entry.
  for (unsigned i = 0; i < byteCount; ++i) OutDacData(vga.card, table[from + i]);
}

Status WaitRetrace(Vga& vga) { return vga.display.WaitRetrace(vga.card); }

bool KeyWaiting(Vga& vga) { return vga.display.KeyWaiting(); }

int ReadKey(Vga& vga) { return vga.display.ReadKey(); }

// Word moves in ascending order, each word read before it is written, then the odd byte. When
// the destination lies below the source or apart from it, no move overwrites a byte that is yet
// to be read, so one memmove does the same (the scroller moves its strip so every frame).
void CopyBytes(FarPointer destination, std::span<const std::uint8_t> source, unsigned count) {
  RequireInBlock(count, destination.size(), "CopyBytes");
  RequireInBlock(count, source.size(), "CopyBytes");
  if (count == 0) return;
  const std::less_equal<const std::uint8_t*> notAbove;
  if (notAbove(destination.data(), source.data()) ||
      notAbove(source.data() + count, destination.data())) {
    std::memmove(destination.data(), source.data(), count);
    return;
  }
  unsigned i = 0;
  for (; i + 1 < count; i += 2) {
    const std::uint8_t low = source[i];
    const std::uint8_t high = source[i + 1];
    destination[i] = low;
    destination[i + 1] = high;
  }
  if (i < count) destination[i] = source[i];
}

void FillBytes(FarPointer destination, std::uint8_t value, unsigned count) {
  RequireInBlock(count, destination.size(), "FillBytes");
  if (count > 0) std::memset(destination.data(), value, count);
}

}  // namespace platform
