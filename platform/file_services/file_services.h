// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The DOS file services that promoscreen calls: the path of its own executable and reading a
// file at an offset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/result.h"

namespace platform {

// Failures give the bare reason ("No such file or directory"); the caller names the file.
class FileServices {
 public:
  virtual ~FileServices() = default;
  // The full path of the running program's own executable file.
  virtual Result<std::string> OwnExecutablePath() = 0;
  // Opens a file for reading and gives its handle.
  virtual Result<int> Open(const std::string& path) = 0;
  virtual Status Seek(int handle, std::uint64_t offset) = 0;
  // Reads up to buffer.size() bytes; fewer only at the end of the file.
  virtual Result<std::size_t> Read(int handle, std::span<std::uint8_t> buffer) = 0;
  virtual void Close(int handle) = 0;
  // The file's size when it is known beforehand, else 0. Only a hint: reading still ends where
  // the file does.
  virtual std::uint64_t SizeHint(int /*handle*/) { return 0; }
  // The whole open file lent as memory, valid until the handle is closed, when the system can
  // lend it (a regular file of 1 to `maxBytes` bytes); empty when it cannot, and the file is
  // read instead.
  virtual std::optional<std::span<const std::uint8_t>> Lend(int /*handle*/,
                                                            std::size_t /*maxBytes*/) {
    return std::nullopt;
  }
};

}  // namespace platform
