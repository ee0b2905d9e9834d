// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen-render's program-wide values: what was asked for and what the run worked out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files/i_host_paths.h"
#include "promoscreen/tools/render_loop.h"
#include "promoscreen/tools/render_options.h"

namespace promoscreen {

struct RenderState {
  RenderOptions options;
  std::optional<platform::OpenedHostFile> chosenExecutable;  // options.exe as found on PATH
  std::vector<std::uint8_t> executable;  // the promoscreen to run, with the chosen message;
                                         // the intro holds it while the frames are rendered
  FrameRange frames;                     // the frames to write
};

}  // namespace promoscreen
