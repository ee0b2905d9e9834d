// The command line of promoscreen-render.
#include "tools/render_options.h"

#include <charconv>

namespace promoscreen {
namespace {

// The whole text must be a number. from_chars takes no sign or leading space for an unsigned value
// and reports overflow in result. The end test refuses "2x", and the last test refuses 100000,
// which parses but has six digits.
std::optional<unsigned> FrameNumber(std::string_view text) {
  unsigned value = 0;
  const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result != std::errc() || end != text.data() + text.size() ||
      value > LAST_RENDER_FRAME)
    return std::nullopt;
  return value;
}

bool ParseFrames(std::string_view text, RenderOptions& options) {
  // The split is at the first dash, so "-5" has an empty first number and "1-2-3" leaves "2-3" as
  // the second; FrameNumber refuses both.
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  const auto first = FrameNumber(text.substr(0, dash));
  const auto last = FrameNumber(text.substr(dash + 1));
  // Equal ends are allowed and give a single frame. The options are written only after every test
  // has passed.
  if (!first || !last || *first > *last) return false;
  options.firstFrame = *first;
  options.lastFrame = *last;
  return true;
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string_view> args,
                                                std::string& error) {
  RenderOptions options;
  // A separate flag is needed because 0-0 is a valid range and equals the default values.
  bool framesGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name != "--frames" && name != "--out" && name != "--message" && name != "--exe") {
      error = "unknown argument " + std::string(name);
      return std::nullopt;
    }
    // Refusing empty values lets an empty string in RenderOptions mean that the option was not
    // given.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = std::string(name) + " needs a value";
      return std::nullopt;
    }
    // Stepping i past the value makes the loop's own increment land on the next option name. A
    // repeated option overwrites the earlier value.
    const std::string_view value = args[++i];
    if (name == "--frames") {
      if (!ParseFrames(value, options)) {
        error = "--frames wants A-B with 0 <= A <= B <= 99999, not " + std::string(value);
        return std::nullopt;
      }
      framesGiven = true;
    } else if (name == "--out") {
      options.outDir = value;
    } else if (name == "--message") {
      options.messageFile = value;
    } else {
      options.exe = value;
    }
  }
  if (!framesGiven || options.outDir.empty()) {
    error = "--frames and --out are required";
    return std::nullopt;
  }
  return options;
}

}  // namespace promoscreen
