#pragma once
// promoscreen's file services on Linux, and the file handling of its tools.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/intro_files.h"

namespace platform {

// The own executable is /proc/self/exe; files are read with plain POSIX calls.
class LinuxIntroFiles final : public IntroFiles {
 public:
  std::string OwnExecutablePath() override;
  int Open(const std::string& path) override;
  void Seek(int handle, std::uint64_t offset) override;
  std::size_t Read(int handle, std::uint8_t* buffer, std::size_t count) override;
  void Close(int handle) override;
};

// The directory that holds the running program.
std::string OwnExecutableDirectory();

// The whole content of a file; empty with `error` set when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::string& error);

// Replaces the content of an existing file so that it is either the old or the new one at any
// moment: a temporary file next to it with the same permissions, flushed to disk, renamed over
// it. False with `error` set on failure; the old file is then left as it was.
bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error);

bool RemoveFile(const std::string& path);

// Creates the directory and its parents when missing; false when it cannot be a directory.
bool MakeDirectories(const std::string& path);

void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

}  // namespace platform
