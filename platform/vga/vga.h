// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Mode 13h as promoscreen sees it: the video BIOS, the VGA frame buffer and DAC, the retrace
// and the keyboard. The primitives below are the only way the intro reaches them.
//
// `VgaCard` is the emulated adapter (portable, no system calls). A `VgaDisplay` backend shows
// it and supplies the retrace and the keys: SDL in a real window, or off-screen for rendering
// and tests.

#include <array>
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

struct VgaCard {
  std::uint8_t mode = 0x03;
  std::array<std::uint8_t, FRAME_BUFFER_SIZE> frameBuffer{};  // A000h:0000
  std::array<std::uint8_t, 256 * 3> dac{};                    // 6-bit red, green, blue
  std::uint8_t dacWriteIndex = 0;                             // entry selected through 3C8h
  std::uint8_t dacComponent = 0;                              // 0-2: next component of it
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

// The frame buffer at A000h, as a far pointer to a byte offset in it (up to its end).
FarPointer VideoMemory(Vga& vga, std::size_t offset);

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
