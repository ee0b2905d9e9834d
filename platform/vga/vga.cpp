// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated VGA: DAC ports, mode switch, frame buffer writes, keys and block moves.
#include "platform/vga/vga.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/vga/vga_default_palette.h"

namespace platform {

void OutDacWriteIndex(VgaCard& card, std::uint8_t index) {
  card.dacWriteIndex = index;
  card.dacComponent = 0;
}

void OutDacData(VgaCard& card, std::uint8_t value) {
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
    vga.card.frameBuffer.fill(0);
    vga.card.dac = Mode13DefaultPalette();
    OutDacWriteIndex(vga.card, 0);
  }
  return vga.display.ModeChanged(vga.card);
}

FarPointer VideoMemory(Vga& vga, std::size_t offset) {
  return FarPointer(vga.card.frameBuffer).subspan(std::min(offset, FRAME_BUFFER_SIZE));
}

// Coordinates outside the screen are dropped rather than wrapped into another row.
void PutPixel(Vga& vga, unsigned x, unsigned y, std::uint8_t colour) {
  if (x >= static_cast<unsigned>(SCREEN_WIDTH) || y >= static_cast<unsigned>(SCREEN_HEIGHT)) return;
  vga.card.frameBuffer[y * SCREEN_WIDTH + x] = colour;
}

namespace {

void RequireInBlock(std::size_t count, std::size_t blockSize, const char* operation) {
  if (count <= blockSize) return;
  std::fprintf(stderr, "%s: %zu bytes asked of a block of %zu\n", operation, count, blockSize);
  std::abort();
}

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
  for (unsigned i = 0; i < count; ++i) OutDacColour(vga.card, red, green, blue);
}

// firstEntry 0 names no entry of the table: only the index is selected, nothing is read.
void SetDacRun(Vga& vga, std::uint8_t firstIndex, std::uint8_t firstEntry, unsigned byteCount,
               std::span<const std::uint8_t> table) {
  OutDacWriteIndex(vga.card, firstIndex);
  if (firstEntry == 0) return;
  const std::size_t from = (firstEntry - 1u) * 3u;
  RequireInBlock(from + byteCount, table.size(), "SetDacRun");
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
