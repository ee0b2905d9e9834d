// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The file services on Linux, and whole reads of files by name.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services/file_services.h"
#include "platform/file_services/read_whole_file.h"
#include "platform/result.h"

namespace platform {

// The own executable is the one the system names; files are read with plain POSIX calls, and a
// handle is the file descriptor. What was lent stays mapped until its handle is closed.
class LinuxFileServices final : public FileServices {
 public:
  LinuxFileServices() = default;
  LinuxFileServices(const LinuxFileServices&) = delete;
  LinuxFileServices& operator=(const LinuxFileServices&) = delete;
  ~LinuxFileServices() override;  // gives back what is still lent
  Result<std::string> OwnExecutablePath() override;
  // Never waits for a FIFO's writer or a device.
  Result<int> Open(const std::string& path) override;
  Status Seek(int handle, std::uint64_t offset) override;
  Result<std::size_t> Read(int handle, std::span<std::uint8_t> buffer) override;
  void Close(int handle) override;
  std::uint64_t SizeHint(int handle) override;  // a regular file's size
  // Maps the file read-only.
  std::optional<std::span<const std::uint8_t>> Lend(int handle, std::size_t maxBytes) override;

 private:
  std::map<int, std::span<const std::uint8_t>> lent_;
};

// What a file to be read may be: anything that can be read (a pipe, a device), or only a
// regular file.
enum class FileKind { Any, Regular };

// The whole content of a file, at most limit.maxBytes. A pipe that gives nothing at all (a FIFO
// without a writer) is refused too, rather than taken for an empty file.
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, const ReadLimit& limit,
                                                FileKind kind);

// The same for standard input, named "standard input" in failures.
Result<std::vector<std::uint8_t>> ReadStandardInputBytes(const ReadLimit& limit);

// The same for a file that is already open as `fd`, named `name` in failures.
Result<std::vector<std::uint8_t>> ReadOpenFileBytes(int fd, const std::string& name,
                                                    const ReadLimit& limit, FileKind kind);

}  // namespace platform
