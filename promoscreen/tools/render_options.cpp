// SPDX-License-Identifier: GPL-2.0-or-later
// Parses promoscreen-render's options; the files they name are checked later, by the run.
#include "promoscreen/tools/render_options.h"

#include <array>

#include "promoscreen/tools/option_walk.h"

namespace promoscreen {
namespace {

using platform::Failure;

// Turns the argument list into a RenderOptions or a message saying why it is refused.
// ParseRenderOptions has WalkOptions go through the arguments by the two name lists here, and its
// callback hands each name and value to TakeValue, which sets the matching field. Rules that join
// several options wait until the walk is over, so they hold whatever order the options came in.
constexpr std::array<std::string_view, 2> ALONE = {"--bytes", "--quiet"};
constexpr std::array<std::string_view, 7> WITH_VALUES = {
    "--frames", "--out", "--video", "--web", "--scale", "--message", "--exe"};

// "A-B", "N" (the one frame N) or "loop".
bool ParseFrames(std::string_view text, RenderOptions& options) {
  if (text == "loop") {
    options.loop = true;
    return true;
  }
  const auto frames = FrameNumbersOf(text, LAST_RENDER_FRAME, true);
  if (!frames) return false;
  // Cleared so that a range read after an earlier loop replaces it.
  options.loop = false;
  options.firstFrame = frames->first;
  options.lastFrame = frames->last;
  return true;
}

platform::Status TakeValue(std::string_view name, std::string_view value, RenderOptions& options) {
  if (name == "--frames") {
    if (!ParseFrames(value, options))
      return Failure{"--frames wants A-B (0 <= A <= B <= 9999999), a single frame N or loop, not " +
                     std::string(value)};
  } else if (name == "--scale") {
    const auto scale = WholeNumber(value, 1u << 30);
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
  } else if (name == "--exe") {
    options.exe = value;
  } else if (name == "--quiet") {
    options.quiet = true;
  } else {
    // Takes --bytes, the one listed name without a test above; a new name listed but not tested
    // here would set this flag too.
    options.messageBytes = true;
  }
  return platform::Done{};
}

}  // namespace

platform::Result<RenderOptions> ParseRenderOptions(std::span<const std::string_view> args) {
  RenderOptions options;
  // Kept apart because "--frames 0" leaves the same field values as no --frames at all.
  bool framesGiven = false;
  const platform::Status walked =
      WalkOptions(args, {ALONE, WITH_VALUES}, [&](std::string_view name, std::string_view value) {
        framesGiven |= name == "--frames";
        return TakeValue(name, value, options);
      });
  if (!walked) return Failure{walked.Why()};
  if (!options.webDir.empty()) {
    // options.scale asks whether a number was given, not whether it is nonzero.
    if (framesGiven || !options.outDir.empty() || !options.videoFile.empty() || options.scale)
      return Failure{"--web goes without --frames, --out, --video and --scale"};
  } else if (!framesGiven || options.outDir.empty() == options.videoFile.empty()) {
    return Failure{"--frames and one of --out and --video (or --web alone) are required"};
  }
  // With --web already refused above, this catches --out together with --scale.
  if (options.scale && options.videoFile.empty()) return Failure{"--scale goes with --video"};
  if (options.messageBytes && options.messageFile.empty())
    return Failure{"--bytes goes with --message"};
  return options;
}

}  // namespace promoscreen
