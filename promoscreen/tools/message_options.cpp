// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-message's command line read into its options.
#include "promoscreen/tools/message_options.h"

#include <algorithm>
#include <vector>

namespace promoscreen {
namespace {

// Takes "--to PATH" off the end of `args`, if it stands there.
std::optional<std::string> TakeTarget(std::vector<std::string_view>& args) {
  if (args.size() < 2 || args[args.size() - 2] != "--to") return std::nullopt;
  std::string target(args.back());
  args.resize(args.size() - 2);
  return target;
}

}  // namespace

std::optional<MessageOptions> ParseMessageOptions(std::span<const std::string_view> given) {
  std::vector<std::string_view> args(given.begin(), given.end());
  MessageOptions options;
  // The switches stand after the action word, each at most once and in any order; a second one
  // is a name.
  for (bool taken = true; taken && args.size() >= 2;) {
    taken = false;
    if (args[1] == "--bytes" && options.encoding != MessageEncoding::Bytes) {
      options.encoding = MessageEncoding::Bytes;
      taken = true;
    } else if (args[1] == "--quiet" && !options.quiet) {
      options.quiet = true;
      taken = true;
    }
    if (taken) args.erase(args.begin() + 1);
  }
  options.toPath = TakeTarget(args);
  if (std::find(args.begin(), args.end(), "--to") != args.end()) return std::nullopt;
  const bool show = !args.empty() && args[0] == "show" && args.size() <= 2 && !options.toPath;
  const bool set = !args.empty() && args[0] == "set" && (args.size() == 2 || args.size() == 3);
  if ((!show && !set) || (show && options.quiet)) return std::nullopt;
  options.action = show ? MessageOptions::Action::Show : MessageOptions::Action::Set;
  if (set) options.messageFile = args[1];
  if (const std::size_t at = show ? 1 : 2; args.size() > at) options.executable = args[at];
  return options;
}

}  // namespace promoscreen
