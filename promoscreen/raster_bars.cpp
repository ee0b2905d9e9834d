// SPDX-License-Identifier: GPL-2.0-or-later
// The four bars: each frame a bar blanks the 15 entries it lit before and lights the next 15.
#include "promoscreen/raster_bars.h"

#include <cmath>
#include <numbers>

namespace promoscreen {

const ColourTable redBarColours = {26, 0, 6, 32, 0, 2, 37, 0, 7, 43, 0, 3, 48, 0, 8,
                                   55, 0, 5, 61, 0, 1, 63, 0, 3, 61, 0, 1, 55, 0, 5,
                                   48, 0, 8, 43, 0, 3, 37, 0, 7, 32, 0, 2, 26, 0, 6};
const ColourTable yellowBarColours = {26, 26, 0, 32, 32, 0, 37, 37, 0, 43, 43, 0, 48, 48, 0,
                                      55, 55, 0, 61, 61, 0, 63, 63, 0, 61, 61, 0, 55, 55, 0,
                                      48, 48, 0, 43, 43, 0, 37, 37, 0, 32, 32, 0, 26, 26, 0};
const ColourTable blueBarColours = {7, 7, 26, 5, 5, 32, 3, 3, 37, 1, 1, 43, 9, 9, 48,
                                    7, 7, 53, 5, 5, 58, 3, 3, 63, 5, 5, 58, 7, 7, 53,
                                    9, 9, 48, 1, 1, 43, 3, 3, 37, 5, 5, 32, 7, 7, 26};
const ColourTable greenBarColours = {6, 26, 6, 2, 32, 2, 7, 37, 7, 3, 43, 3, 8, 48, 8,
                                     5, 55, 5, 1, 61, 1, 3, 63, 3, 1, 61, 1, 5, 55, 5,
                                     8, 48, 8, 3, 43, 3, 7, 37, 7, 2, 32, 2, 6, 26, 6};

namespace {
const ColourTable* const BAR_COLOURS[BAR_COUNT + 1] = {nullptr, &redBarColours, &yellowBarColours,
                                                       &blueBarColours, &greenBarColours};
}

void InitRasterBars(IntroState& state) {
  for (unsigned i = 1; i <= BAR_POSITIONS; ++i)
    state.sineTable[i] =
        static_cast<std::uint8_t>(std::lround(80.0 * std::sin(i * std::numbers::pi / 100.0)) + 81);
  state.barPosition = {0, 43, 7, 20, 30};
}

// Bars are done one after another, so a later bar covers an earlier one where they overlap.
void StepRasterBars(IntroState& state, platform::Vga& vga) {
  for (unsigned bar = 1; bar <= BAR_COUNT; ++bar) {
    const unsigned p = state.barPosition[bar];
    const unsigned q = p == 1 ? BAR_POSITIONS : p - 1;
    platform::FillDacColours(vga, state.sineTable[q], 15, 0, 0, 0);
    platform::SetDacRun(vga, state.sineTable[p], 1, 45, *BAR_COLOURS[bar]);
    state.barPosition[bar] = static_cast<std::uint8_t>(p + 1 > BAR_POSITIONS ? 1 : p + 1);
  }
}

}  // namespace promoscreen
