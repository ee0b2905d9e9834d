// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The message bytes in the block of an intact promoscreen executable.

#include <cstdint>
#include <span>
#include <string_view>

namespace promoscreen {

// `executable` must be intact (ImageIsIntact): its block holds the 2-byte length and the bytes.
std::string_view StoredMessage(std::span<const std::uint8_t> executable);

}  // namespace promoscreen
