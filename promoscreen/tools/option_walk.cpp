// SPDX-License-Identifier: GPL-2.0-or-later
// The walk over a command line's options, and the numbers in their values.
#include "promoscreen/tools/option_walk.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace promoscreen {
namespace {

bool Among(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

platform::Status WalkOptions(
    std::span<const std::string_view> args, const OptionNames& names,
    const std::function<platform::Status(std::string_view name, std::string_view value)>& take) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    std::string_view value;
    if (!Among(names.alone, name)) {
      if (!Among(names.withValues, name))
        return platform::Failure{"unknown argument " + std::string(name)};
      if (i + 1 >= args.size() || args[i + 1].empty())
        return platform::Failure{std::string(name) + " needs a value"};
      value = args[++i];
    }
    if (platform::Status taken = take(name, value); !taken) return taken;
  }
  return platform::Done{};
}

std::optional<unsigned> WholeNumber(std::string_view text, unsigned largest) {
  unsigned value = 0;
  const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result != std::errc() || end != text.data() + text.size() || value > largest)
    return std::nullopt;
  return value;
}

std::optional<FrameNumbers> FrameNumbersOf(std::string_view text, unsigned largest, bool single) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos && !single) return std::nullopt;
  const auto first = WholeNumber(text.substr(0, dash), largest);
  const auto last =
      dash == std::string_view::npos ? first : WholeNumber(text.substr(dash + 1), largest);
  if (!first || !last || *first > *last) return std::nullopt;
  return FrameNumbers{*first, *last};
}

}  // namespace promoscreen
