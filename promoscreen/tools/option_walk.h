// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command lines of promoscreen's tools and door: options that stand alone and options that
// take the next argument as their value, and the numbers and frame ranges in the values.

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/result.h"

namespace promoscreen {

struct OptionNames {
  std::span<const std::string_view> alone;       // take no value
  std::span<const std::string_view> withValues;  // take the next argument, which is not empty
};

// Hands each option of `args` to `take` in turn (with an empty value for one that stands
// alone); stops at the first failure: "unknown argument X", "X needs a value" or the one of
// `take`.
platform::Status WalkOptions(
    std::span<const std::string_view> args, const OptionNames& names,
    const std::function<platform::Status(std::string_view name, std::string_view value)>& take);

// A whole decimal number of at most `largest`.
std::optional<unsigned> WholeNumber(std::string_view text, unsigned largest);

struct FrameNumbers {
  unsigned first = 0;
  unsigned last = 0;
};

// "A-B" with A <= B, or a single "N" where `single` allows it; each at most `largest`.
std::optional<FrameNumbers> FrameNumbersOf(std::string_view text, unsigned largest, bool single);

}  // namespace promoscreen
