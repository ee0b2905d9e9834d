// SPDX-License-Identifier: GPL-2.0-or-later
// Parses promoscreen-render's options; the files they name are checked later, by the run.
#include "promoscreen/tools/render_options.h"

#include <charconv>

namespace promoscreen {
namespace {

using platform::Failure;

std::optional<unsigned> Number(std::string_view text, unsigned largest) {
  unsigned value = 0;
  const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result != std::errc() || end != text.data() + text.size() || value > largest)
    return std::nullopt;
  return value;
}

// "A-B", "N" (the one frame N) or "loop".
bool ParseFrames(std::string_view text, RenderOptions& options) {
  if (text == "loop") {
    options.loop = true;
    return true;
  }
  const auto dash = text.find('-');
  const auto first = Number(text.substr(0, dash), LAST_RENDER_FRAME);
  const auto last =
      dash == std::string_view::npos ? first : Number(text.substr(dash + 1), LAST_RENDER_FRAME);
  if (!first || !last || *first > *last) return false;
  options.loop = false;
  options.firstFrame = *first;
  options.lastFrame = *last;
  return true;
}

platform::Status TakeValue(std::string_view name, std::string_view value, RenderOptions& options) {
  if (name == "--frames") {
    if (!ParseFrames(value, options))
      return Failure{"--frames wants A-B (0 <= A <= B <= 9999999), a single frame N or loop, not " +
                     std::string(value)};
  } else if (name == "--scale") {
    const auto scale = Number(value, 1u << 30);
    if (!scale) return Failure{"--scale wants a whole number, not " + std::string(value)};
    options.scale = *scale;
  } else if (name == "--out") {
    options.outDir = value;
  } else if (name == "--video") {
    options.videoFile = value;
  } else if (name == "--web") {
    options.webDir = value;
  } else if (name == "--message") {
    options.messageFile = value;
  } else {
    options.exe = value;
  }
  return platform::Done{};
}

bool TakesValue(std::string_view name) {
  return name == "--frames" || name == "--out" || name == "--video" || name == "--web" ||
         name == "--scale" || name == "--message" || name == "--exe";
}

}  // namespace

platform::Result<RenderOptions> ParseRenderOptions(std::span<const std::string_view> args) {
  RenderOptions options;
  bool framesGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--bytes" || name == "--quiet") {
      (name == "--bytes" ? options.messageBytes : options.quiet) = true;
      continue;
    }
    if (!TakesValue(name)) return Failure{"unknown argument " + std::string(name)};
    if (i + 1 >= args.size() || args[i + 1].empty())
      return Failure{std::string(name) + " needs a value"};
    if (platform::Status taken = TakeValue(name, args[++i], options); !taken)
      return Failure{taken.Why()};
    framesGiven |= name == "--frames";
  }
  if (!options.webDir.empty()) {
    if (framesGiven || !options.outDir.empty() || !options.videoFile.empty() || options.scale)
      return Failure{"--web goes without --frames, --out, --video and --scale"};
  } else if (!framesGiven || options.outDir.empty() == options.videoFile.empty()) {
    return Failure{"--frames and one of --out and --video (or --web alone) are required"};
  }
  if (options.scale && options.videoFile.empty()) return Failure{"--scale goes with --video"};
  if (options.messageBytes && options.messageFile.empty())
    return Failure{"--bytes goes with --message"};
  return options;
}

}  // namespace promoscreen
