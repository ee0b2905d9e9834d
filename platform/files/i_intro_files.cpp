// promoscreen's file services on Linux, and the file handling of its tools.
#include "platform/files/i_intro_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/io/i_posix_io.h"

namespace platform {

namespace {

// Reads files through raw descriptors, replaces an existing file by way of a temporary one, and
// passes text to the standard streams. ReadFileBytes opens through LinuxIntroFiles but calls
// readFully itself, because Read hides whether a short count was a failure. ReplaceFileContents
// resolves links, fills and flushes the temporary file, then renames it; once that file exists,
// any failure up to the rename removes it.
void WriteText(int fd, std::string_view text) { writeAll(fd, text); }

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string DirectoryOf(const std::string& path) {
  // "/usr/x" gives "/usr", "/x" gives "/", and a bare "x" gives ".".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names, so that replacing it keeps symbolic links intact.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  // An unresolvable path comes back unchanged, so the stat in ReplaceFileContents reports the
  // error.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::string LinuxIntroFiles::OwnExecutablePath() {
  char path[PATH_MAX];
  // readlink adds no terminating null, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length < 0) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

int LinuxIntroFiles::Open(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? -1 : fd;
}

void LinuxIntroFiles::Seek(int handle, std::uint64_t offset) {
  // An offset that off_t cannot hold leaves the position unchanged.
  if (offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    ::lseek(handle, static_cast<off_t>(offset), SEEK_SET);
}

// What arrived before a failure still counts: the caller only sees fewer bytes.
std::size_t LinuxIntroFiles::Read(int handle, std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  readFully(handle, buffer, count, done);
  return done;
}

void LinuxIntroFiles::Close(int handle) { ::close(handle); }

// If the executable's path cannot be read, DirectoryOf gets an empty string and the result is ".".
std::string OwnExecutableDirectory() { return DirectoryOf(LinuxIntroFiles().OwnExecutablePath()); }

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::string& error) {
  LinuxIntroFiles files;
  const int fd = files.Open(path);
  if (fd < 0) {
    error = ErrnoText(path);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t CHUNK = 65536;
  std::size_t got = CHUNK;
  // A full chunk means there may be more; a short one is the end. 70000 bytes take two passes,
  // 65536 and then 4464, and exactly 65536 bytes need a second pass that gets 0.
  while (got == CHUNK) {
    const std::size_t had = bytes.size();
    bytes.resize(had + CHUNK);
    const bool ok = readFully(fd, bytes.data() + had, CHUNK, got);
    bytes.resize(had + got);
    if (!ok) {
      // The text is taken before close, which may change errno.
      error = ErrnoText(path);
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error) {
  const std::string target = RealPath(path);
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) {
    error = ErrnoText(path);
    return false;
  }
  const std::string directory = DirectoryOf(target);
  // In the target's own directory, because rename cannot cross file systems; mkostemp fills in the
  // X characters in place.
  std::string temporary = directory + "/.promoscreen-new-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText("cannot create a file in " + directory);
    return false;
  }
  // Before fchmod, since a change of owner can clear the set-user-ID and set-group-ID bits.
  if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Keeping the owner is a courtesy; the content and permissions are what matter.
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  bool ok = ::fchmod(fd, old.st_mode & 07777) == 0 && writeAll(fd, text) &&
            ::fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot write " + temporary);
  // A failed close counts as a failed write, but an earlier error text is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot write " + temporary);
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot replace " + path);
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // Flushing the directory makes the rename itself durable; the new content is already in place,
  // so a failure here is not reported.
  const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    ::fsync(directoryFd);
    ::close(directoryFd);
  }
  return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool MakeDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

void WriteStandardOutput(std::string_view text) { WriteText(STDOUT_FILENO, text); }

void WriteStandardError(std::string_view text) { WriteText(STDERR_FILENO, text); }

}  // namespace platform
