// promoscreen's file services on Linux, and the file handling of its tools.
#include "platform/files/i_file_services.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "platform/new_file/i_new_file.h"
#include "platform/files/path_parts.h"
#include "platform/io/i_posix_io.h"
#include "platform/io/i_unique_fd.h"

namespace platform {

namespace {

// Reads, lends, replaces and removes files through POSIX calls, and writes text to the standard
// streams. ReadFileBytes opens a path with LinuxIntroFiles and hands the descriptor to
// ReadOpenFile, which ReplaceFileContents uses too for the file it opened itself. A replacement
// never writes to the old file: it reads it, lets the caller's function make the new content,
// writes that to a new file in the same directory and commits it as the last step.
void WriteText(int fd, std::string_view text) { writeAll(fd, text); }

std::string ErrnoText() { return std::strerror(errno); }

// The path with every symbolic link resolved, or why it cannot be.
Result<std::string> RealPath(const std::string& path) {
  // Given a null buffer, realpath allocates its result with malloc, so it must be released with
  // free.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return Failure{path + ": " + ErrnoText()};
  return std::string(resolved.get());
}

// Reads the open file `fd` (named `name` in failures) as ReadFileBytes does.
Result<std::vector<std::uint8_t>> ReadOpenFile(int fd, const std::string& name,
                                               const ReadLimit& limit, FileKind kind) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Failure{name + ": " + ErrnoText()};
  if (kind == FileKind::Regular && !S_ISREG(status.st_mode))
    return Failure{name + ": not a regular file"};
  // Spares the reading of a regular file already known to be too large; ReadWholeFile still
  // enforces the limit for pipes, devices and files that grow.
  if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > limit.maxBytes)
    return Failure{name + std::string(limit.tooLarge)};
  LinuxIntroFiles files;
  auto bytes = ReadWholeFile(files, fd, name, limit);
  // An empty regular file or an empty device is a valid result; only a FIFO that ends at once is
  // refused.
  if (bytes && bytes->empty() && S_ISFIFO(status.st_mode))
    return Failure{name + ": a pipe that nothing was written to"};
  return bytes;
}

// The replacement takes the permissions of the file it replaces and, for root, its owner.
Status TakeOverPermissions(NewFile& file, const struct stat& old, const std::string& path) {
  // The owner is set before the mode, because changing the owner can clear the set-user-ID and
  // set-group-ID bits, which fchmod then puts back.
  if (::geteuid() == 0 && ::fchown(file.Descriptor(), old.st_uid, old.st_gid) != 0) {
    // Keeping the owner is a courtesy; the content and permissions are what matter.
  }
  // The mask drops the file type and keeps the permission, set-ID and sticky bits: 0100644 becomes
  // 0644.
  if (::fchmod(file.Descriptor(), old.st_mode & 07777) != 0)
    return Failure{"cannot write " + path + ": " + ErrnoText()};
  return Done{};
}

// True while `name` in `directory` is still the file described by `read`.
bool StillTheSameFile(int directory, const std::string& name, const struct stat& read) {
  struct stat now {};
  // Device and inode together identify a file. Links are not followed, so a symbolic link put
  // under this name counts as another file even when it leads to the old one.
  return ::fstatat(directory, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == read.st_dev && now.st_ino == read.st_ino;
}

}  // namespace

std::string LinuxIntroFiles::OwnExecutablePath() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the length it returns.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length < 0) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

Result<int> LinuxIntroFiles::Open(const std::string& path) {
  int fd;
  do {
    // Without O_NONBLOCK the open of a FIFO would wait for a writer. O_CLOEXEC keeps the
    // descriptor out of programs started later.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failure{ErrnoText()};
  // Opened without waiting; read as usual from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

Status LinuxIntroFiles::Seek(int handle, std::uint64_t offset) {
  // off_t is signed, so a larger offset would not survive the cast below.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    return Failure{"Invalid argument"};
  if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return Failure{ErrnoText()};
  return Done{};
}

Result<std::size_t> LinuxIntroFiles::Read(int handle, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  if (!readFully(handle, buffer.data(), buffer.size(), done)) return Failure{ErrnoText()};
  return done;
}

namespace {

void GiveBack(std::span<const std::uint8_t> lent) {
  ::munmap(const_cast<std::uint8_t*>(lent.data()), lent.size());
}

}  // namespace

// Only unmaps; a descriptor that was not given to Close stays open.
LinuxIntroFiles::~LinuxIntroFiles() {
  for (const auto& [handle, lent] : lent_) GiveBack(lent);
}

void LinuxIntroFiles::Close(int handle) {
  // Unmapped and forgotten before the descriptor is closed, since its number may be given to
  // another file, for which Lend would then return the old mapping.
  if (const auto lent = lent_.find(handle); lent != lent_.end()) {
    GiveBack(lent->second);
    lent_.erase(lent);
  }
  ::close(handle);
}

std::optional<std::span<const std::uint8_t>> LinuxIntroFiles::Lend(int handle,
                                                                   std::size_t maxBytes) {
  // A repeated call gives the existing mapping, so each handle has a single one to unmap.
  if (lent_.contains(handle)) return lent_[handle];
  const std::uint64_t size = SizeHint(handle);
  // A size of 0 stands for an empty file, which mmap cannot map, as well as for a pipe or device;
  // the caller reads these instead.
  if (size == 0 || size > maxBytes) return std::nullopt;
  void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, handle, 0);
  if (mapped == MAP_FAILED) return std::nullopt;
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped),
                                            static_cast<std::size_t>(size));
  lent_[handle] = bytes;
  return bytes;
}

std::uint64_t LinuxIntroFiles::SizeHint(int handle) {
  struct stat status {};
  if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

std::string OwnExecutableDirectory() {
  return SplitPath(LinuxIntroFiles().OwnExecutablePath()).directory;
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, const ReadLimit& limit,
                                                FileKind kind) {
  LinuxIntroFiles files;
  const auto fd = files.Open(path);
  if (!fd) return Failure{path + ": " + fd.Why()};
  // The result is held until the descriptor is closed, so a failed read closes it too.
  auto bytes = ReadOpenFile(*fd, path, limit, kind);
  files.Close(*fd);
  return bytes;
}

Status ReplaceFileContents(const std::string& path, const ReadLimit& limit,
                           const ContentChange& change) {
  // Resolved first, so that a symbolic link stays and the file it leads to is replaced.
  const auto target = RealPath(path);
  if (!target) return Failure{target.Why()};
  const auto [directoryPath, name] = SplitPath(*target);
  const auto directory = Directory::Open(directoryPath);
  if (!directory) return Failure{path + ": " + directory.Why()};
  // The name is already resolved, so a symbolic link found here has appeared since, and O_NOFOLLOW
  // refuses it. Opening relative to the directory's descriptor keeps every step in the same
  // directory, even if its path is renamed.
  const UniqueFd file(::openat(directory->Descriptor(), name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat old {};
  if (!file || ::fstat(file.Get(), &old) != 0) return Failure{path + ": " + ErrnoText()};
  const auto current = ReadOpenFile(file.Get(), path, limit, FileKind::Regular);
  if (!current) return Failure{current.Why()};
  // Runs before the new file is created, so a refusal by change leaves nothing to clean up.
  const auto changed = change(*current);
  if (!changed) return Failure{changed.Why()};

  // A named new file: a run that is held up or killed shows, and leaves, a file that the next
  // run recognises.
  RemoveLeftoverNewFiles(*directory, name);
  // Mode 0600 keeps the content from other users until TakeOverPermissions sets the old file's
  // mode.
  auto replacement = NewFile::Create(
      *directory, name, {.mode = 0600, .kind = NewFileKind::Named, .shownPath = path});
  if (!replacement) return Failure{replacement.Why()};
  if (const Status taken = TakeOverPermissions(*replacement, old, path); !taken) return taken;
  if (const Status written = replacement->Write(*changed); !written) return written;
  // Compared just before the commit: if another program has put its own file under this name since
  // the read, committing would discard that file.
  if (!StillTheSameFile(directory->Descriptor(), name, old))
    return Failure{path + " was changed by someone else meanwhile; it was left as it is"};
  return replacement->Commit(NewFile::Flush::ToDisk);
}

Status RemoveFile(const std::string& path) {
  // Removes a symbolic link itself and not its target; a file that does not exist is a failure.
  if (::unlink(path.c_str()) != 0) return Failure{"cannot remove " + path + ": " + ErrnoText()};
  return Done{};
}

Status MakeDirectories(const std::string& path) {
  std::error_code error, ignored;
  std::filesystem::create_directories(path, error);
  // Success is judged by whether the directory is there, so one that existed before is fine. The
  // separate ignored keeps this check from overwriting the error reported below.
  if (!std::filesystem::is_directory(path, ignored)) {
    return Failure{"cannot create " + path + ": " +
                   (error ? error.message() : std::string("it is not a directory"))};
  }
  return Done{};
}

Status WriteStandardOutput(std::string_view text) {
  if (!writeAll(STDOUT_FILENO, text)) return Failure{"standard output: " + ErrnoText()};
  return Done{};
}

Status WriteStandardOutputAndClose(std::string_view text) {
  const bool written = writeAll(STDOUT_FILENO, text);
  // Saved at once, because close may change errno and the reason for the failed write would be
  // lost.
  const int writeError = errno;
  // Some systems report a failed earlier write only when the file is closed, so the result of
  // close counts as well. Nothing can be written to standard output after this.
  const bool closed = ::close(STDOUT_FILENO) == 0;
  if (!written) return Failure{std::string("standard output: ") + std::strerror(writeError)};
  if (!closed) return Failure{"standard output: " + ErrnoText()};
  return Done{};
}

void WriteStandardError(std::string_view text) { WriteText(STDERR_FILENO, text); }

}  // namespace platform
