// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's replies read into its traits, and `auto` decided from them.
#include "promoscreen/door/terminal_probe.h"

#include <algorithm>

namespace promoscreen {

// Gathers replies one at a time into the traits, which AutoEncoding later reads. Replies add to
// what is known: a later one without sixel does not take sixel back, and the status report sets
// the flag that ends AskTerminal's wait.
void NoteReply(const platform::TerminalReply& reply, TerminalTraits& traits) {
  using platform::ReplyKind;
  const std::vector<int> numbers = platform::ReplyNumbers(reply.parameters);
  switch (reply.kind) {
    case ReplyKind::DeviceAttributes:
      // The first number is the terminal's class; the features follow.
      traits.sixel =
          traits.sixel || std::find(numbers.begin() + 1, numbers.end(), 4) != numbers.end();
      break;
    case ReplyKind::CtermDeviceAttributes:
      traits.cterm = true;
      break;
    case ReplyKind::StatusReport:
      traits.answers = true;
      break;
    case ReplyKind::TextAreaPixels:
      // Height comes before width; a short or non-positive report leaves the size as it was, at
      // first 0, which rules out Sixel2x.
      if (numbers.size() >= 2 && numbers[0] > 0 && numbers[1] > 0) {
        traits.pixelHeight = static_cast<unsigned>(numbers[0]);
        traits.pixelWidth = static_cast<unsigned>(numbers[1]);
      }
      break;
    case ReplyKind::Version:
      // "?" keeps an empty name distinct from no reply, which AutoEncoding tells by an empty
      // string.
      traits.version = reply.parameters.empty() ? "?" : reply.parameters;
      break;
    case ReplyKind::SecondaryDeviceAttributes:
    case ReplyKind::OtherControlString:
      break;
  }
}

Encoding AutoEncoding(const TerminalTraits& traits) {
  if (traits.sixel && traits.pixelHeight >= 440 && traits.pixelWidth >= 640)
    return Encoding::Sixel2x;
  if (traits.sixel) return Encoding::Sixel;
  if (!traits.version.empty() && !traits.cterm) return Encoding::Truecolor;
  return Encoding::Ansi16;
}

}  // namespace promoscreen
