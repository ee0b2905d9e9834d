// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The four swinging raster bars: their colours, positions and per-frame palette writes.

#include <array>
#include <cstdint>

#include "promoscreen/intro_state.h"
#include "promoscreen/palette.h"

namespace promoscreen {

extern const ColourTable redBarColours;
extern const ColourTable yellowBarColours;
extern const ColourTable blueBarColours;
extern const ColourTable greenBarColours;

void InitRasterBars(IntroState& state);
void StepRasterBars(IntroState& state, platform::Vga& vga);

}  // namespace promoscreen
