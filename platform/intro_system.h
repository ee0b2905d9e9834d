#pragma once
// The DOS file and console services that promoscreen calls besides the VGA: the path of its
// own executable, reading a file at an offset, and the text console for its one message.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

class IntroConsole {
 public:
  virtual ~IntroConsole() = default;
  virtual void SetTextColour(std::uint8_t attribute) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;
  // One line for the user's log (standard error), plain, its line end added.
  virtual void WriteErrorLine(std::string_view line) = 0;
};

}  // namespace platform
