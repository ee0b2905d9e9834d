// SPDX-License-Identifier: GPL-2.0-or-later
// Parses promoscreen-door's options; the files they name are read later, by the run.
#include "promoscreen/door/door_options.h"

#include <array>
#include <charconv>
#include <utility>

namespace promoscreen {
namespace {

using platform::Failure;

constexpr unsigned LONGEST = 9999999;

constexpr std::array<std::pair<std::string_view, Encoding>, 6> ENCODINGS = {{
    {"auto", Encoding::Auto},
    {"ansi16", Encoding::Ansi16},
    {"ansi256", Encoding::Ansi256},
    {"truecolor", Encoding::Truecolor},
    {"sixel", Encoding::Sixel},
    {"sixel2x", Encoding::Sixel2x},
}};

std::optional<unsigned> Number(std::string_view text) {
  unsigned value = 0;
  const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result != std::errc() || end != text.data() + text.size() || value > LONGEST)
    return std::nullopt;
  return value;
}

platform::Status TakeValue(std::string_view name, std::string_view value, DoorOptions& options) {
  const std::string shown(value);
  if (name == "--encoding") {
    for (const auto& [text, encoding] : ENCODINGS)
      if (text == value) {
        options.encoding = encoding;
        return platform::Done{};
      }
    return Failure{"--encoding wants auto, ansi16, ansi256, truecolor, sixel or sixel2x, not " +
                   shown};
  }
  if (name == "--charset") {
    if (value != "cp437" && value != "utf8")
      return Failure{"--charset wants cp437 or utf8, not " + shown};
    options.charset = value == "utf8" ? Charset::Utf8 : Charset::Cp437;
  } else if (name == "--seconds") {
    options.seconds = Number(value);
    if (!options.seconds) return Failure{"--seconds wants a whole number of seconds, not " + shown};
  } else if (name == "--frame") {
    options.firstFrame = Number(value);
    if (!options.firstFrame) return Failure{"--frame wants a frame number, not " + shown};
    options.lastFrame = *options.firstFrame;
  } else if (name == "--frames") {
    const auto dash = value.find('-');
    const auto first = Number(value.substr(0, dash));
    const auto last =
        dash == std::string_view::npos ? std::nullopt : Number(value.substr(dash + 1));
    if (!first || !last || *first > *last)
      return Failure{"--frames wants A-B, 0 <= A <= B <= 9999999, not " + shown};
    options.firstFrame = first;
    options.lastFrame = *last;
  } else if (name == "--door32") {
    options.door32File = value;
  } else if (name == "--message") {
    options.messageFile = value;
  } else {
    options.exe = value;
  }
  return platform::Done{};
}

bool TakesValue(std::string_view name) {
  return name == "--encoding" || name == "--charset" || name == "--seconds" || name == "--frame" ||
         name == "--frames" || name == "--door32" || name == "--message" || name == "--exe";
}

}  // namespace

std::string_view EncodingName(Encoding encoding) {
  for (const auto& [text, value] : ENCODINGS)
    if (value == encoding) return text;
  return "auto";
}

platform::Result<DoorOptions> ParseDoorOptions(std::span<const std::string_view> args) {
  DoorOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--bytes") {
      options.messageBytes = true;
      continue;
    }
    if (!TakesValue(name)) return Failure{"unknown argument " + std::string(name)};
    if (i + 1 >= args.size() || args[i + 1].empty())
      return Failure{std::string(name) + " needs a value"};
    if (platform::Status taken = TakeValue(name, args[++i], options); !taken)
      return Failure{taken.Why()};
  }
  if (options.messageBytes && options.messageFile.empty())
    return Failure{"--bytes goes with --message"};
  if (options.firstFrame && (!options.door32File.empty() || options.seconds))
    return Failure{"--frame and --frames write to standard output: no --door32, no --seconds"};
  return options;
}

}  // namespace promoscreen
