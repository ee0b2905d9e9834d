// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen's program-wide values, alive for the whole run, and the platform it runs on.

#include <array>
#include <cstdint>

#include "platform/console/message_console.h"
#include "platform/file_services/file_services.h"
#include "platform/vga/vga.h"
#include "promoscreen/text_block.h"

namespace promoscreen {

constexpr unsigned SCROLL_STRIP_WIDTH = 320;
constexpr unsigned SCROLL_STRIP_ROWS = 16;
constexpr unsigned SCROLL_STRIP_SIZE = SCROLL_STRIP_WIDTH * SCROLL_STRIP_ROWS;  // 5120
constexpr unsigned BAR_COUNT = 4;
constexpr unsigned BAR_POSITIONS = 200;

struct IntroState {
  platform::FarPointer scrollStrip{};  // 320 x 16 palette indices; null when refused
  std::uint64_t textBlockOffset = 0;   // TEXT_BLOCK_OFFSET, from the header by the start-up check
  std::uint16_t textLength = 0;
  std::array<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer{};
  std::uint16_t scrollPos = 1;  // next message column to enter the strip, from 1
  std::array<std::uint8_t, BAR_POSITIONS + 1> sineTable{};  // indexed 1..200
  std::array<std::uint8_t, BAR_COUNT + 1> barPosition{};    // bars 1..4, positions 1..200
  std::array<std::uint8_t, 2048> fontTable{};               // 256 glyphs of 8 rows
};

struct IntroPlatform {
  platform::Vga& vga;
  platform::FileServices& files;
  platform::MessageConsole& console;
};

}  // namespace promoscreen
