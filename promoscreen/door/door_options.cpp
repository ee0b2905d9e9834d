// SPDX-License-Identifier: GPL-2.0-or-later
// Parses promoscreen-door's options; the files they name are read later, by the run.
#include "promoscreen/door/door_options.h"

#include <array>
#include <utility>

#include "promoscreen/tools/option_walk.h"

namespace promoscreen {
namespace {

using platform::Failure;

// Builds a DoorOptions from the command line in two stages. WalkOptions passes each option to
// TakeValue, which checks the value and sets the matching fields or returns a failure that ends
// the parse. Only after the walk does ParseDoorOptions check which options go together, since they
// may come in any order.
constexpr unsigned LONGEST = 9999999;

// The size must equal the number of entries: a spare one would have an empty name and match an
// empty value as Auto.
constexpr std::array<std::pair<std::string_view, Encoding>, 6> ENCODINGS = {{
    {"auto", Encoding::Auto},
    {"ansi16", Encoding::Ansi16},
    {"ansi256", Encoding::Ansi256},
    {"truecolor", Encoding::Truecolor},
    {"sixel", Encoding::Sixel},
    {"sixel2x", Encoding::Sixel2x},
}};

constexpr std::array<std::string_view, 1> ALONE = {"--bytes"};
// A name added here or to ALONE needs its own branch in TakeValue, because the final else there
// takes whatever is left to be --bytes.
constexpr std::array<std::string_view, 8> WITH_VALUES = {"--encoding", "--charset", "--seconds",
                                                         "--frame",    "--frames",  "--door32",
                                                         "--message",  "--exe"};

std::optional<unsigned> Number(std::string_view text) { return WholeNumber(text, LONGEST); }

platform::Status TakeValue(std::string_view name, std::string_view value, DoorOptions& options) {
  const std::string shown(value);
  if (name == "--encoding") {
    // Names must match exactly, and the failure text below repeats the list, so a new encoding has
    // to be added in both places.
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
    // A single frame is a range of one: --frame 100 sets both ends to 100.
    options.lastFrame = *options.firstFrame;
  } else if (name == "--frames") {
    const auto frames = FrameNumbersOf(value, LONGEST, false);
    if (!frames) return Failure{"--frames wants A-B, 0 <= A <= B <= 9999999, not " + shown};
    options.firstFrame = frames->first;
    options.lastFrame = frames->last;
  } else if (name == "--door32") {
    options.door32File = value;
  } else if (name == "--message") {
    options.messageFile = value;
  } else if (name == "--exe") {
    options.exe = value;
  } else {
    // Only --bytes gets here; it has no value to read.
    options.messageBytes = true;
  }
  return platform::Done{};
}

}  // namespace

platform::Result<DoorOptions> ParseDoorOptions(std::span<const std::string_view> args) {
  DoorOptions options;
  const platform::Status walked =
      WalkOptions(args, {ALONE, WITH_VALUES}, [&](std::string_view name, std::string_view value) {
        return TakeValue(name, value, options);
      });
  if (!walked) return Failure{walked.Why()};
  // An empty file name counts as no --message at all.
  if (options.messageBytes && options.messageFile.empty())
    return Failure{"--bytes goes with --message"};
  // This asks whether --seconds was given, not how large it is, so --seconds 0 is refused here
  // too.
  if (options.firstFrame && (!options.door32File.empty() || options.seconds))
    return Failure{"--frame and --frames write to standard output: no --door32, no --seconds"};
  return options;
}

}  // namespace promoscreen
