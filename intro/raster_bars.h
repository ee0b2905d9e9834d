#pragma once
// The palette layout, the still background rows and the four swinging raster bars.

#include <array>
#include <cstdint>

#include "intro/intro_state.h"

namespace promoscreen {

using ColourTable = std::array<std::uint8_t, 45>;  // 15 RGB triples in DAC order

extern const ColourTable redBarColours;
extern const ColourTable yellowBarColours;
extern const ColourTable blueBarColours;
extern const ColourTable greenBarColours;
extern const ColourTable bandColours;

void InitPalette(platform::Vga& vga);
void DrawBackground(platform::Vga& vga);
void InitRasterBars(IntroState& state);
void StepRasterBars(IntroState& state, platform::Vga& vga);

}  // namespace promoscreen
