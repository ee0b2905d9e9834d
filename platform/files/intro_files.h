#pragma once
// The DOS file services that promoscreen calls: the path of its own executable and reading a
// file at an offset.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/result.h"

namespace platform {

// Failures give the bare reason ("No such file or directory"); the caller names the file.
class IntroFiles {
 public:
  virtual ~IntroFiles() = default;
  // The full path of the running program's own executable file.
  virtual std::string OwnExecutablePath() = 0;
  // Opens a file for reading and gives its handle.
  virtual Result<int> Open(const std::string& path) = 0;
  virtual Status Seek(int handle, std::uint64_t offset) = 0;
  // Reads up to buffer.size() bytes; fewer only at the end of the file.
  virtual Result<std::size_t> Read(int handle, std::span<std::uint8_t> buffer) = 0;
  virtual void Close(int handle) = 0;
};

}  // namespace platform
