// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A DOS far pointer as the programs hold one: the bytes from its address to the end of the memory
// block it points into, so that every move through it can be checked against that block.

#include <cstdint>
#include <span>

namespace platform {

// The null far pointer is the empty span without data.
using FarPointer = std::span<std::uint8_t>;

inline bool IsNull(FarPointer pointer) { return pointer.data() == nullptr; }

}  // namespace platform
