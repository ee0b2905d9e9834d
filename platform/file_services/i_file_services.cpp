// SPDX-License-Identifier: GPL-2.0-or-later
// The file services on Linux, and whole reads of files by name.
#include "platform/file_services/i_file_services.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/io/i_posix_io.h"
#include "platform/io/i_unique_fd.h"
#include "platform/process/i_own_executable.h"

namespace platform {

namespace {

// Reads whole files through POSIX descriptors and lends regular files as memory. ReadFileBytes
// opens a path and ReadStandardInputBytes takes the descriptor that is already there; both go
// through ReadOpenFileBytes, which checks type and size before ReadWholeFile does the reading. The
// class's own calls fail with a bare reason, and the reading functions put the file's name in
// front of it.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

Result<std::vector<std::uint8_t>> ReadOpenFileBytes(int fd, const std::string& name,
                                                    const ReadLimit& limit, FileKind kind) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Failure{name + ": " + ErrnoText()};
  if (kind == FileKind::Regular && !S_ISREG(status.st_mode))
    return Failure{name + ": not a regular file"};
  // Refuses a large regular file before reading any of it. Pipes and devices are not judged by
  // st_size, and a file can still grow, so ReadWholeFile applies the limit again as it reads.
  if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > limit.maxBytes)
    return Failure{name + std::string(limit.tooLarge)};
  // A fresh object can read a descriptor it did not open, because a handle is the descriptor
  // itself. Its destructor only unmaps, so fd stays open for the caller.
  LinuxFileServices files;
  auto bytes = ReadWholeFile(files, fd, name, limit);
  if (bytes && bytes->empty() && S_ISFIFO(status.st_mode))
    return Failure{name + ": a pipe that nothing was written to"};
  return bytes;
}

Result<std::string> LinuxFileServices::OwnExecutablePath() { return platform::OwnExecutablePath(); }

Result<int> LinuxFileServices::Open(const std::string& path) {
  int fd;
  do {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failure{ErrnoText()};
  // Opened without waiting; read as usual from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

Status LinuxFileServices::Seek(int handle, std::uint64_t offset) {
  // off_t is signed, so a larger offset would not survive the cast below.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    return Failure{"Invalid argument"};
  if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return Failure{ErrnoText()};
  return Done{};
}

Result<std::size_t> LinuxFileServices::Read(int handle, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  // ReadWholeFile takes a count below the size it asked for as the end of the file.
  if (!ReadFully(handle, buffer.data(), buffer.size(), done)) return Failure{ErrnoText()};
  return done;
}

namespace {

void GiveBack(std::span<const std::uint8_t> lent) {
  ::munmap(const_cast<std::uint8_t*>(lent.data()), lent.size());
}

}  // namespace

LinuxFileServices::~LinuxFileServices() {
  for (const auto& [handle, lent] : lent_) GiveBack(lent);
}

void LinuxFileServices::Close(int handle) {
  // The entry goes before the descriptor is closed: the system may give the same number to the
  // next file, and Lend would then find the old mapping under it.
  if (const auto lent = lent_.find(handle); lent != lent_.end()) {
    GiveBack(lent->second);
    lent_.erase(lent);
  }
  ::close(handle);
}

std::optional<std::span<const std::uint8_t>> LinuxFileServices::Lend(int handle,
                                                                     std::size_t maxBytes) {
  if (lent_.contains(handle)) return lent_[handle];
  const std::uint64_t size = SizeHint(handle);
  // SizeHint gives 0 for an empty file, which mmap cannot map, and for anything but a regular
  // file. With maxBytes 10, a file of 10 bytes is lent and one of 11 is not.
  if (size == 0 || size > maxBytes) return std::nullopt;
  void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, handle, 0);
  if (mapped == MAP_FAILED) return std::nullopt;
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped),
                                            static_cast<std::size_t>(size));
  lent_[handle] = bytes;
  return bytes;
}

std::uint64_t LinuxFileServices::SizeHint(int handle) {
  struct stat status {};
  if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, const ReadLimit& limit,
                                                FileKind kind) {
  LinuxFileServices files;
  const auto fd = files.Open(path);
  if (!fd) return Failure{path + ": " + fd.Why()};
  auto bytes = ReadOpenFileBytes(*fd, path, limit, kind);
  files.Close(*fd);
  return bytes;
}

Result<std::vector<std::uint8_t>> ReadStandardInputBytes(const ReadLimit& limit) {
  return ReadOpenFileBytes(STDIN_FILENO, "standard input", limit, FileKind::Any);
}

}  // namespace platform
