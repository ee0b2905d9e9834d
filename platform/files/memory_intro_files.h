#pragma once
// IntroFiles over one file held in memory: the program's "own executable" for the renderer and
// the tests. Counts what it is asked, so tests can see whether the file was read.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/intro_files.h"

namespace platform {

class MemoryIntroFiles final : public IntroFiles {
 public:
  MemoryIntroFiles(std::string path, std::vector<std::uint8_t> bytes)
      : path_(std::move(path)), bytes_(std::move(bytes)) {}

  std::string OwnExecutablePath() override { return path_; }

  int Open(const std::string& path) override {
    if (path != path_) return -1;
    ++opens_;
    position_ = 0;
    return HANDLE;
  }

  void Seek(int handle, std::uint64_t offset) override {
    if (handle == HANDLE) position_ = offset;
  }

  std::size_t Read(int handle, std::uint8_t* buffer, std::size_t count) override {
    if (handle != HANDLE || position_ >= bytes_.size()) return 0;
    const std::size_t delivered = std::min<std::uint64_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, delivered);
    position_ += delivered;
    return delivered;
  }

  void Close(int) override {}

  unsigned Opens() const { return opens_; }

 private:
  static constexpr int HANDLE = 5;
  std::string path_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
  unsigned opens_ = 0;
};

}  // namespace platform
