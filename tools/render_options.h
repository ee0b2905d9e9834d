#pragma once
// The command line of promoscreen-render.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace promoscreen {

constexpr const char* RENDER_USAGE =
    "usage: promoscreen-render --frames A-B --out DIR [--message FILE] [--exe PATH]\n";
constexpr unsigned LAST_RENDER_FRAME = 99999;  // five digits in the file names

struct RenderOptions {
  unsigned firstFrame = 0;
  unsigned lastFrame = 0;
  std::string outDir;
  std::string messageFile;  // empty: the executable's own message
  std::string exe;          // empty: the promoscreen beside the tool
};

// Empty result and a reason in `error` for a bad command line.
std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string_view> args,
                                                std::string& error);

}  // namespace promoscreen
