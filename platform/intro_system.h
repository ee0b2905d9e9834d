#pragma once
// The DOS file and console services that promoscreen calls besides the VGA: the path of its
// own executable, reading a file at an offset, and the text console for its one message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

class IntroConsole {
 public:
  virtual ~IntroConsole() = default;
  virtual void SetTextColour(std::uint8_t attribute) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;
};

}  // namespace platform
