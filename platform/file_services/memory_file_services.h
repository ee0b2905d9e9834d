// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// FileServices over files held in memory: the program's "own executable" for the renderer, and
// any files the tests put there. Counts what it is asked, so tests can see whether a file was
// read and that every handle was closed again.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_services/file_services.h"

namespace platform {

class MemoryFileServices final : public FileServices {
 public:
  // The own executable is `ownPath`; it holds `ownBytes` when given, else there is no such file.
  explicit MemoryFileServices(std::string ownPath) : ownPath_(std::move(ownPath)) {}
  MemoryFileServices(std::string ownPath, std::vector<std::uint8_t> ownBytes)
      : ownPath_(std::move(ownPath)) {
    files_[ownPath_] = std::move(ownBytes);
  }

  // Adds the file, or gives it new content.
  void Put(const std::string& path, std::vector<std::uint8_t> bytes) {
    files_[path] = std::move(bytes);
  }

  Result<std::string> OwnExecutablePath() override { return ownPath_; }

  Result<int> Open(const std::string& path) override {
    if (!files_.contains(path)) return Failure{"No such file or directory"};
    ++opens_;
    const int handle = nextHandle_++;
    open_[handle] = {path, 0};
    return handle;
  }

  Status Seek(int handle, std::uint64_t offset) override {
    if (!open_.contains(handle)) return Failure{"Bad file descriptor"};
    open_[handle].position = offset;
    return Done{};
  }

  Result<std::size_t> Read(int handle, std::span<std::uint8_t> buffer) override {
    if (!open_.contains(handle)) return Failure{"Bad file descriptor"};
    OpenFile& file = open_[handle];
    const std::vector<std::uint8_t>& bytes = files_.at(file.path);
    if (file.position >= bytes.size()) return std::size_t{0};
    const std::size_t delivered =
        std::min<std::uint64_t>(buffer.size(), bytes.size() - file.position);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(file.position), delivered,
                buffer.begin());
    file.position += delivered;
    return delivered;
  }

  void Close(int handle) override { open_.erase(handle); }

  unsigned Opens() const { return opens_; }
  std::size_t OpenHandles() const { return open_.size(); }

 private:
  struct OpenFile {
    std::string path;
    std::uint64_t position = 0;
  };
  std::string ownPath_;
  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::map<int, OpenFile> open_;
  int nextHandle_ = 3;
  unsigned opens_ = 0;
};

}  // namespace platform
