#pragma once
// The DOS file services that promoscreen calls: the path of its own executable and reading a
// file at an offset.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class IntroFiles {
 public:
  virtual ~IntroFiles() = default;
  // The full path of the running program's own executable file.
  virtual std::string OwnExecutablePath() = 0;
  // Open for reading; -1 when it cannot be opened. Nothing else is reported.
  virtual int Open(const std::string& path) = 0;
  virtual void Seek(int handle, std::uint64_t offset) = 0;
  // Reads up to count bytes; fewer at the end of the file.
  virtual std::size_t Read(int handle, std::uint8_t* buffer, std::size_t count) = 0;
  virtual void Close(int handle) = 0;
};

}  // namespace platform
