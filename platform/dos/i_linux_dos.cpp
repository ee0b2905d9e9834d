// kalendix's DOS services on Linux: drive C: is the host root, paths as DOS spells them.
#include "platform/dos/i_linux_dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/error_mapping.h"
#include "platform/dos/i_host_files.h"
#include "platform/io/i_posix_io.h"
#include "platform/io/i_unique_fd.h"

namespace platform {

namespace {

using platform::dos_error::ACCESS_DENIED;
using platform::dos_error::BAD_FILE_NAME;
using platform::dos_error::FILE_NOT_FOUND;
using platform::dos_error::PATH_NOT_FOUND;
using platform::dos_error::PERMISSION_DENIED;

// How long a bulletin that another process holds locked is waited for: 500 tries, 10 ms apart.
constexpr int LOCK_TRIES = 500;
constexpr long LOCK_RETRY_NANOSECONDS = 10'000'000;

// What the working directory is reported as when the host cannot name it (getcwd fails): a
// wildcard, so no configured bulletinDir can ever mean it.
constexpr std::string_view UNNAMED_DIRECTORY = "?";

bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

[[noreturn]] void failWithErrno(int error) { throw RunTimeError{runTimeErrorForErrno(error)}; }

// A file name split into its host directory and the last component as given.
struct FileLocation {
  std::string directory;
  std::string name;
};

// Where a DOS file name lies; throws 64 for a bad name, 76 for a bad directory part.
FileLocation locateFile(std::string_view dosName) {
  if (hasNul(dosName)) {
    throw RunTimeError{BAD_FILE_NAME};
  }
  const DosPath path = parseDosPath(dosName);
  if (!onDriveC(path)) {
    throw RunTimeError{PATH_NOT_FOUND};
  }
  if (path.endsWithSeparator || path.components.empty()) {
    throw RunTimeError{BAD_FILE_NAME};
  }
  const std::size_t directories = path.components.size() - 1;
  for (std::size_t i = 0; i < directories; ++i) {
    if (hasWildcard(path.components[i])) {
      throw RunTimeError{PATH_NOT_FOUND};
    }
  }
  if (hasWildcard(path.components.back())) {
    throw RunTimeError{BAD_FILE_NAME};
  }
  return {resolveDirectory(path, directories), path.components.back()};
}

// Blocking mode again after an open that must not wait (a FIFO without a reader).
int madeBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) {
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}

int openExisting(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    failWithErrno(errno);
  }
  return madeBlocking(fd);
}

constexpr int WRITE_FLAGS = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Opens what the symbolic link `entry` of `directory` points to, for writing, when the link
// belongs to the user the program runs as; another's link fails with 75 before anything is
// opened. The link itself is held while its owner and target are read, so it cannot be
// swapped for another in between.
int openThroughOwnLink(int directory, const std::string& entry) {
  const UniqueFd link(openat(directory, entry.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (link.Get() < 0 || fstat(link.Get(), &status) != 0) {
    failWithErrno(errno);
  }
  if (!S_ISLNK(status.st_mode) || status.st_uid != geteuid()) {
    throw RunTimeError{ACCESS_DENIED};
  }
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlinkat(link.Get(), "", target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
    failWithErrno(length < 0 ? errno : ENAMETOOLONG);
  }
  target.resize(static_cast<std::size_t>(length));
  const int fd =
      openat(directory, target.c_str(), WRITE_FLAGS);  // a relative target starts beside the link
  if (fd < 0) {
    failWithErrno(errno);
  }
  return madeBlocking(fd);
}

// Opens `entry` of `directory` for writing without cutting it: creates it when it is missing
// (O_EXCL: a dangling link creates nothing elsewhere); a symbolic link is followed only when
// it is the running user's own.
int openForWriting(int directory, const std::string& entry) {
  for (;;) {
    const int fd = openat(directory, entry.c_str(), WRITE_FLAGS | O_NOFOLLOW);
    if (fd >= 0) {
      return madeBlocking(fd);
    }
    if (errno == ELOOP) {
      return openThroughOwnLink(directory, entry);
    }
    if (errno != ENOENT) {
      failWithErrno(errno);
    }
    const int created =
        openat(directory, entry.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (created >= 0) {
      return created;
    }
    if (errno != EEXIST) {
      failWithErrno(errno);
    }
    // created meanwhile by someone else: open what is there now
  }
}

// Waits, a bounded time, until this process alone holds the file; 70 when it stays locked.
void lockAlone(int fd) {
  for (int attempt = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; ++attempt) {
    if (errno == EINTR) {
      continue;
    }
    if (errno != EWOULDBLOCK) {
      failWithErrno(errno);
    }
    if (attempt + 1 >= LOCK_TRIES) {
      throw RunTimeError{PERMISSION_DENIED};  // as DOS reports a lock violation
    }
    timespec pause{0, LOCK_RETRY_NANOSECONDS};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
  }
}

// A regular file that is read-only (no write permission bit at all, or the DOS read-only bit)
// is refused with 75, also for root; otherwise it is locked and only then cut to length zero.
void prepareForWriting(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    failWithErrno(errno);
  }
  if (!S_ISREG(status.st_mode)) {
    return;  // a device such as /dev/null: nothing to cut
  }
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || hasDosReadOnlyBit(fd)) {
    throw RunTimeError{ACCESS_DENIED};
  }
  lockAlone(fd);
  if (ftruncate(fd, 0) != 0) {
    failWithErrno(errno);
  }
}

// The DOS form of a host directory: no leading slash, backslashes between the components.
std::string dosDirectoryOf(std::string directory) {
  if (!directory.empty() && directory.front() == '/') {
    directory.erase(0, 1);
  }
  for (char& c : directory) {
    if (c == '/') {
      c = '\\';
    }
  }
  return directory;
}

bool sameDirectory(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class LinuxDos final : public Dos {
 public:
  LinuxDos(int argc, char** argv) : startDirectory_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
      if (i > 1) {
        tail += ' ';
      }
      tail += argv[i];
    }
    commandTail_ = hostTextAsCp437(tail);
  }

  std::string commandTail() override { return commandTail_; }

  DosDate getDate() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
      return DosDate{1980, 1, 1, 2};  // the first day DOS knows, a Tuesday
    }
    return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  }

  bool findFirstOrdinaryFile(std::string_view name) override;
  FileHandle openForReading(std::string_view name) override;
  FileHandle createFile(std::string_view name) override;
  std::size_t read(FileHandle handle, std::span<std::uint8_t> buffer) override;
  void write(FileHandle handle, std::string_view bytes) override;
  void close(FileHandle handle) override;

  void selectDrive(int /*drive*/) override {}  // only C: exists; selecting another changes nothing
  int currentDrive() override { return DRIVE_C; }
  std::string currentDirectory() override;
  void changeDirectory(std::string_view path) override;

 private:
  bool inStartDirectory() const;
  bool namesReportedDirectory(std::string_view name) const;
  void returnToReportedDirectory() const;

  std::string commandTail_;
  // The working directory at start, held open so that the program can go back to it even
  // when its path cannot be walked (a parent the user may not search, a path beyond PATH_MAX).
  UniqueFd startDirectory_;
  // The working directory as last reported, in DOS form and as the host spells it, so that
  // returning to it works even when its host name holds a backslash, * or ?.
  struct ReportedDirectory {
    bool known = false;
    std::string dos;
    std::string host;
    bool isStart = false;  // go back through startDirectory_
  } reported_;
};

bool LinuxDos::findFirstOrdinaryFile(std::string_view name) {
  try {
    if (hasNul(name)) {
      return false;
    }
    const DosPath path = parseDosPath(name);
    if (!onDriveC(path) || path.endsWithSeparator || path.components.empty()) {
      return false;
    }
    const std::string& last = path.components.back();
    const std::string directory = resolveDirectory(path, path.components.size() - 1);
    if (!hasWildcard(last)) {
      const std::optional<std::string> entry = findEntry(directory, last);
      return entry && isOrdinaryFile(directory, *entry);
    }
    for (const std::string& entry : directoryEntries(directory)) {
      if (matchesDosWildcard(last, hostTextAsCp437(entry)) && isOrdinaryFile(directory, entry)) {
        return true;
      }
    }
    return false;
  } catch (...) {
    return false;  // no such drive, path or file: the lookup just finds nothing
  }
}

FileHandle LinuxDos::openForReading(std::string_view name) {
  const FileLocation location = locateFile(name);
  const std::optional<std::string> entry = findEntry(location.directory, location.name);
  if (!entry) {
    throw RunTimeError{FILE_NOT_FOUND};
  }
  const int fd = openExisting(location.directory + *entry, O_RDONLY);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw RunTimeError{ACCESS_DENIED};  // a directory, device or FIFO is no file to read
  }
  return fd;
}

// An existing entry (any spelling) is cut to length zero once it is locked; otherwise the
// file is created as spelled.
FileHandle LinuxDos::createFile(std::string_view name) {
  const FileLocation location = locateFile(name);
  const UniqueFd directory(::open(location.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() < 0) {
    throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
  }
  const std::string entry = findEntry(location.directory, location.name).value_or(location.name);
  UniqueFd file(openForWriting(directory.Get(), entry));
  prepareForWriting(file.Get());
  return file.Release();
}

std::size_t LinuxDos::read(FileHandle handle, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  if (!readFully(handle, buffer.data(), buffer.size(), done)) {
    failWithErrno(errno);
  }
  return done;
}

// One write(2) per call; a short write is continued, and one that writes nothing is a full disk.
void LinuxDos::write(FileHandle handle, std::string_view bytes) {
  if (!writeAll(handle, bytes)) {
    failWithErrno(errno);
  }
}

void LinuxDos::close(FileHandle handle) {
  if (::close(handle) != 0 && errno != EINTR) {
    failWithErrno(errno);  // a late write error (EIO, ENOSPC) must not pass as success
  }
}

bool LinuxDos::inStartDirectory() const {
  struct stat start {};
  struct stat current {};
  return startDirectory_.Get() >= 0 && fstat(startDirectory_.Get(), &start) == 0 &&
         stat(".", &current) == 0 && sameDirectory(start, current);
}

// The start directory is reported even when the host cannot name it; it is gone back to
// through its handle, whatever it was reported as.
std::string LinuxDos::currentDirectory() {
  const std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), std::free);
  const int error = errno;
  const bool isStart = inStartDirectory();
  if (!cwd && !isStart) {
    throw RunTimeError{runTimeErrorForDirectoryErrno(error)};
  }
  reported_.known = true;
  reported_.host = cwd ? cwd.get() : "";
  reported_.dos = cwd ? dosDirectoryOf(reported_.host) : std::string(UNNAMED_DIRECTORY);
  reported_.isStart = isStart;
  return reported_.dos;
}

bool LinuxDos::namesReportedDirectory(std::string_view name) const {
  return reported_.known && name.size() == 3 + reported_.dos.size() &&
         (name[0] == 'C' || name[0] == 'c') && name.substr(1, 2) == ":\\" &&
         name.substr(3) == reported_.dos;
}

void LinuxDos::returnToReportedDirectory() const {
  const int result =
      reported_.isStart ? fchdir(startDirectory_.Get()) : ::chdir(reported_.host.c_str());
  if (result != 0) {
    throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
  }
}

void LinuxDos::changeDirectory(std::string_view name) {
  if (namesReportedDirectory(name)) {
    returnToReportedDirectory();
    return;
  }
  if (name.empty() || hasNul(name) || hasWildcard(name)) {
    throw RunTimeError{PATH_NOT_FOUND};
  }
  const DosPath path = parseDosPath(name);
  if (!onDriveC(path)) {
    throw RunTimeError{PATH_NOT_FOUND};
  }
  const std::string directory = resolveDirectory(path, path.components.size());
  if (::chdir(directory.c_str()) != 0) {
    throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
  }
}

}  // namespace

std::unique_ptr<Dos> makeLinuxDos(int argc, char** argv) {
  return std::make_unique<LinuxDos>(argc, argv);
}

}  // namespace platform
