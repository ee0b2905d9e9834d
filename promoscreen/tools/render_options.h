// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line of promoscreen-render.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "promoscreen/frame_numbers.h"

namespace promoscreen {

constexpr const char* RENDER_USAGE =
    "usage: promoscreen-render --frames A-B|N|loop --out DIR [--message FILE [--bytes]] "
    "[--exe PATH] [--quiet]\n"
    "       promoscreen-render --frames A-B|N|loop --video FILE.apng|.webm|.mp4 [--scale K]\n"
    "                          [--message FILE [--bytes]] [--exe PATH] [--quiet]\n"
    "       promoscreen-render --web DIR [--message FILE [--bytes]] [--exe PATH] [--quiet]\n"
    "       promoscreen-render --help | --version\n";

struct RenderOptions {
  bool loop = false;  // --frames loop: one seamless period, worked out from the message
  unsigned firstFrame = 0;
  unsigned lastFrame = 0;
  std::string outDir;             // PNG pictures, one per frame; or
  std::string videoFile;          // one animation, its kind from the name; or
  std::string webDir;             // the web page, DIR/index.html
  std::optional<unsigned> scale;  // none: the kind's own default; checked by the run
  std::string messageFile;        // empty: the executable's own message
  bool messageBytes = false;      // the message file holds glyph bytes, not UTF-8
  std::string exe;                // empty: the promoscreen beside the tool
  bool quiet = false;             // no line about what was written
};

// The options, or why the command line is wrong.
platform::Result<RenderOptions> ParseRenderOptions(std::span<const std::string_view> args);

}  // namespace promoscreen
