// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whole reads and writes on POSIX file descriptors: interrupted calls are repeated and short
// transfers continued.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Writes every byte, one write(2) after another. False with errno set when a write fails; a
// write that takes nothing counts as a full disk (ENOSPC). On a non-blocking descriptor that
// cannot take more (EAGAIN), waits until it can, but gives up with ETIMEDOUT when
// `stallMilliseconds` pass without progress (a negative value waits for ever).
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes, int stallMilliseconds = -1);

// Reads until `count` bytes or the end of the file; `done` says how many arrived. False with
// errno set when a read fails (`done` then counts the bytes before the failure).
[[nodiscard]] bool ReadFully(int fd, std::uint8_t* buffer, std::size_t count, std::size_t& done);

}  // namespace platform
