// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A VGA on the off-screen display and a fresh intro state, for the step tests.

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/headless/headless_display.h"
#include "promoscreen/intro_state.h"

namespace promoscreen::testing {

using Rgb = std::array<std::uint8_t, 3>;

struct IntroFixture : ::testing::Test {
  platform::HeadlessDisplay display{{}};
  std::unique_ptr<platform::Vga> vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
  std::unique_ptr<IntroState> state = std::make_unique<IntroState>();
  std::array<std::uint8_t, SCROLL_STRIP_SIZE> strip{};

  Rgb Entry(unsigned index) const {
    const auto& dac = vga->card.dac;
    return {dac[index * 3], dac[index * 3 + 1], dac[index * 3 + 2]};
  }
  std::uint8_t Pixel(unsigned x, unsigned y) const { return vga->card.frameBuffer[y * 320 + x]; }
  std::uint8_t StripPixel(unsigned x, unsigned row) const { return strip[row * 320 + x]; }
};

inline Rgb Triple(const std::array<std::uint8_t, 45>& table, unsigned entry /* from 1 */) {
  return {table[(entry - 1) * 3], table[(entry - 1) * 3 + 1], table[(entry - 1) * 3 + 2]};
}

}  // namespace promoscreen::testing
