// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line of promoscreen-message:
//
//   promoscreen-message show [--bytes] [EXECUTABLE]
//   promoscreen-message set [--bytes] [--quiet] FILE [EXECUTABLE] [--to PATH]

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "promoscreen/tools/message_encoding.h"

namespace promoscreen {

inline constexpr std::string_view MESSAGE_USAGE =
    "usage: promoscreen-message show [--bytes] [EXECUTABLE]\n"
    "       promoscreen-message set [--bytes] [--quiet] FILE [EXECUTABLE] [--to PATH]\n";

struct MessageOptions {
  enum class Action { Show, Set };
  Action action = Action::Show;
  MessageEncoding encoding = MessageEncoding::Utf8;  // --bytes: the glyph bytes as stored
  std::string messageFile;                           // set's FILE
  std::optional<std::string> executable;             // none: the promoscreen beside the tool
  std::optional<std::string> toPath;                 // set --to PATH
  bool quiet = false;                                // set --quiet: no line on what was written
};

// The options after the program's name; none when they are not a command line of the usage.
std::optional<MessageOptions> ParseMessageOptions(std::span<const std::string_view> args);

}  // namespace promoscreen
