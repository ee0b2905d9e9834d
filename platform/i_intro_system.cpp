/*
 * Reads, replaces and removes files and writes text to the standard streams through Linux system
 * calls. Text output and file replacement share one loop that writes until all bytes are out.
 * Failures travel through errno, which is turned into a message before another call can change it.
 * A replacement is built in a temporary file beside the target and takes its name only once it is
 * whole and on the disk.
 */
#include "platform/i_intro_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// A write may take only part of the bytes: if 4 of 10 go out, the loop goes on with the other 6.
// On failure errno is left for the caller's message; a count of zero succeeds without a call.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

void WriteText(int fd, std::string_view text) {
  WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// "a/b" gives "a", "/b" gives "/", and "b" or an empty path gives ".".
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names, so that replacing it keeps symbolic links intact.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  // A path that cannot be resolved comes back unchanged, so ReplaceFileContents meets the error in
  // its own stat and reports it.
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::string LinuxIntroFiles::OwnExecutablePath() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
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
  // off_t is signed; an offset beyond its range leaves the position where it was.
  if (offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    ::lseek(handle, static_cast<off_t>(offset), SEEK_SET);
}

std::size_t LinuxIntroFiles::Read(int handle, std::uint8_t* buffer, std::size_t count) {
  std::size_t total = 0;
  // One read may deliver less than asked, so only the end of the file or an error stops early,
  // with the count so far.
  while (total < count) {
    const ssize_t got = ::read(handle, buffer + total, count - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

void LinuxIntroFiles::Close(int handle) { ::close(handle); }

std::string AnsiForeground(std::uint8_t attribute) {
  // Text attribute colours run blue, green, red; terminal colours run red, green, blue.
  static constexpr int ANSI_OF_PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low four bits are the colour, and 8 to 15 are the bright ones. 0x1C gives 12, so base 90
  // plus entry 4, which is 1: code 91, bright red.
  const int colour = attribute & 0x0F;
  const int base = colour >= 8 ? 90 : 30;
  return "\x1b[" + std::to_string(base + ANSI_OF_PC[colour & 7]) + "m";
}

void LinuxIntroConsole::SetTextColour(std::uint8_t attribute) { attribute_ = attribute; }

void LinuxIntroConsole::Write(std::string_view text) {
  if (::isatty(STDERR_FILENO)) {
    // Escape codes go only to a terminal, so redirected output stays plain text. The reset at the
    // end keeps the colour from running on.
    WriteText(STDERR_FILENO, AnsiForeground(attribute_) + std::string(text) + "\x1b[0m");
  } else {
    WriteText(STDERR_FILENO, text);
  }
}

void LinuxIntroConsole::LineEnd() { WriteText(STDERR_FILENO, "\n"); }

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
  for (;;) {
    std::uint8_t chunk[65536];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The message is made before the close, which could change errno.
      error = ErrnoText(path);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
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
  // Beside the target because rename cannot cross file systems. mkostemp replaces the X's in this
  // string, which then holds the real name.
  std::string temporary = directory + "/.promoscreen-new-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText("cannot create a file in " + directory);
    return false;
  }
  if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Keeping the owner is a courtesy; the content and permissions are what matter.
  }
  // The mode comes after the owner, since changing the owner can clear the set-user-ID bit. The
  // mask drops the file type: 0100755 becomes 0755. The sync precedes the rename so that the name
  // never points to content not yet on the disk.
  bool ok = ::fchmod(fd, old.st_mode & 07777) == 0 && WriteAll(fd, bytes.data(), bytes.size()) &&
            ::fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot write " + temporary);
  // The close is tested first so that it runs even after a failure, whose message is then kept.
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
  // Syncing the directory makes the rename itself last; the result stays true either way, as the
  // file is already replaced.
  const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    ::fsync(directoryFd);
    ::close(directoryFd);
  }
  return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void WriteStandardOutput(std::string_view text) { WriteText(STDOUT_FILENO, text); }

void WriteStandardError(std::string_view text) { WriteText(STDERR_FILENO, text); }

}  // namespace platform
