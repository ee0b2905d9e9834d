// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Mode 13h as promoscreen sees it: the video BIOS, the VGA frame buffer and DAC, the retrace
// and the keyboard. The primitives below are the only way the intro reaches them.
//
// `VgaCard` is the emulated adapter (portable, no system calls). A `VgaDisplay` backend shows
// it and supplies the retrace and the keys: SDL in a real window, or off-screen for rendering
// and tests.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/memory/far_pointer.h"
#include "platform/result.h"

namespace platform {

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr std::size_t FRAME_BUFFER_SIZE = 64000;
constexpr double RETRACE_HZ = 70.086;

// A number of its own for every card, a copy's too, so that a display can tell the card it drew
// last from any other.
class CardIdentity {
 public:
  CardIdentity() : value_(Next()) {}
  CardIdentity(const CardIdentity&) : value_(Next()) {}
  CardIdentity& operator=(const CardIdentity&) {
    value_ = Next();
    return *this;
  }
  std::uint32_t Value() const { return value_; }

 private:
  static std::uint32_t Next();
  std::uint32_t value_;
};

// What the writes into the frame buffer did to its rows, kept as they are written so that a
// display need not look at the rows that none changed: when each row last changed (counted in
// the card's writes that changed something) and whether it holds one entry all across.
struct FrameRows {
  std::uint64_t writes = 0;
  std::array<std::uint64_t, SCREEN_HEIGHT> changedAt{};
  std::bitset<SCREEN_HEIGHT> oneColour = std::bitset<SCREEN_HEIGHT>().set();
};

struct VgaCard {
  CardIdentity identity;
  std::uint8_t mode = 0x03;
  // A000h:0000. Written through the primitives below, which keep `rows`; a write past them is
  // not shown in a window.
  std::array<std::uint8_t, FRAME_BUFFER_SIZE> frameBuffer{};
  FrameRows rows;
  std::array<std::uint8_t, 256 * 3> dac{};  // 6-bit red, green, blue
  std::uint8_t dacWriteIndex = 0;           // entry selected through 3C8h
  std::uint8_t dacComponent = 0;            // 0-2: next component of it
};

// The port writes of the DAC: 3C8h selects an entry, each third byte to 3C9h moves it on.
void OutDacWriteIndex(VgaCard& card, std::uint8_t index);
void OutDacData(VgaCard& card, std::uint8_t value);

// The 8-bit RGB that a 6-bit DAC component shows as: (v << 2) | (v >> 4).
constexpr std::uint8_t DacTo8Bit(std::uint8_t v) {
  return static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

class VgaDisplay {
 public:
  virtual ~VgaDisplay() = default;
  // The display combination query: can a picture be shown at all?
  virtual bool Present() = 0;
  // After a mode switch: 13h opens the picture, 03h closes it. Fails when a display was found
  // but the picture cannot be shown on it (its window cannot be opened).
  virtual Status ModeChanged(const VgaCard& card) = 0;
  // Returns at the start of the next vertical retrace; the card's picture is shown then. Fails
  // when the picture can no longer be shown (its window cannot be drawn into or switched).
  virtual Status WaitRetrace(const VgaCard& card) = 0;
  // The keyboard: is a key waiting (without waiting), and read one key.
  virtual bool KeyWaiting() = 0;
  virtual int ReadKey() = 0;
};

// The adapter and the display it is shown on: what the primitives work on.
struct Vga {
  VgaCard card;
  VgaDisplay& display;
};

// Video BIOS (INT 10h).
bool VgaPresent(Vga& vga);
// Clears the frame buffer and loads the default palette; fails when the display cannot show the
// mode (see VgaDisplay::ModeChanged).
Status SetVideoMode(Vga& vga, std::uint8_t mode);

// The frame buffer at A000h, as a far pointer to a byte offset in it (up to its end), to read.
FarPointer VideoMemory(Vga& vga, std::size_t offset);

// Moves into the frame buffer at `offset`, as CopyBytes and FillBytes into VideoMemory(offset)
// would do them, each row they change noted in the card's `rows`.
void CopyToVideoMemory(VgaCard& card, std::size_t offset, std::span<const std::uint8_t> source,
                       unsigned count);
void FillVideoMemory(VgaCard& card, std::size_t offset, std::uint8_t value, unsigned count);
void PutPixel(VgaCard& card, unsigned x, unsigned y, std::uint8_t colour);

void PutPixel(Vga& vga, unsigned x, unsigned y, std::uint8_t colour);
void SetDacColour(Vga& vga, std::uint8_t index, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue);
void FillDacColours(Vga& vga, std::uint8_t firstIndex, std::uint8_t count, std::uint8_t red,
                    std::uint8_t green, std::uint8_t blue);
// byteCount counts bytes, not colours; firstEntry counts from 1.
void SetDacRun(Vga& vga, std::uint8_t firstIndex, std::uint8_t firstEntry, unsigned byteCount,
               std::span<const std::uint8_t> table);
[[nodiscard]] Status WaitRetrace(Vga& vga);

// The keyboard: is a key waiting (without waiting), and read one key.
bool KeyWaiting(Vga& vga);
int ReadKey(Vga& vga);

// Block moves in ascending address order. A move beyond the end of either block is a fault of
// the caller: the program stops with a message instead of writing into whatever lies behind.
void CopyBytes(FarPointer destination, std::span<const std::uint8_t> source, unsigned count);
void FillBytes(FarPointer destination, std::uint8_t value, unsigned count);

}  // namespace platform
