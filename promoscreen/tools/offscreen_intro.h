// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen's intro run from an executable's bytes on the off-screen display, every frame
// handed to the caller: what the renderer draws from and what its tests compare.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vga/vga.h"

namespace promoscreen {

// Frame `number` as the display shows it; false ends the run at the next key test.
using FrameSink = std::function<bool(unsigned number, const platform::VgaCard& card)>;

// Runs the intro of `executable` (its own path is `path`) until frame `last` has been shown;
// gives the intro's exit code. The intro's file services hold `executable` for the run.
int RunIntroOffScreen(const std::string& path, std::vector<std::uint8_t> executable, unsigned last,
                      const FrameSink& frameShown);

}  // namespace promoscreen
