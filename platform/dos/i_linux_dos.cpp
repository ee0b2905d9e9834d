// kalendix's DOS services on Linux: drive C: is the host root, paths as DOS spells them.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/dos/dos_path.h"
#include "platform/dos/error_mapping.h"
#include "platform/dos/i_host_files.h"
#include "platform/io/i_posix_io.h"
#include "platform/dos/i_linux_dos.h"

namespace platform {

namespace {

using platform::dos_error::BAD_FILE_NAME;
using platform::dos_error::PATH_NOT_FOUND;
using platform::dos_error::FILE_NOT_FOUND;
using platform::dos_error::ACCESS_DENIED;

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
void makeBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) {
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
}

int openExisting(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    failWithErrno(errno);
  }
  makeBlocking(fd);
  return fd;
}

class LinuxDos final : public Dos {
 public:
  LinuxDos(int argc, char** argv) {
    // A file-size limit then fails the write (EFBIG, disk full) instead of killing the run.
    signal(SIGXFSZ, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
      if (i > 1) {
        commandTail_ += ' ';
      }
      commandTail_ += argv[i];
    }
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
  std::size_t read(FileHandle handle, std::uint8_t* buffer, std::size_t count) override;
  void write(FileHandle handle, std::string_view bytes) override;
  void close(FileHandle handle) override;

  void selectDrive(int /*drive*/) override {}  // only C: exists; selecting another changes nothing
  int currentDrive() override { return DRIVE_C; }
  std::string currentDirectory() override;
  void changeDirectory(std::string_view path) override;

 private:
  bool namesReportedDirectory(std::string_view name) const;

  std::string commandTail_;
  // The working directory as last reported, in DOS form and as the host spells it, so that
  // returning to it works even when its host name holds a backslash, * or ?.
  std::string reportedDirectory_;
  std::string reportedHostDirectory_;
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
      if (matchesDosWildcard(last, entry) && isOrdinaryFile(directory, entry)) {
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

// An existing entry (any spelling) is truncated; otherwise the file is created as spelled.
// O_EXCL keeps a dangling symbolic link from creating a file elsewhere.
FileHandle LinuxDos::createFile(std::string_view name) {
  const FileLocation location = locateFile(name);
  if (const std::optional<std::string> entry = findEntry(location.directory, location.name)) {
    return openExisting(location.directory + *entry, O_WRONLY | O_TRUNC);
  }
  const std::string path = location.directory + location.name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd >= 0) {
    return fd;
  }
  if (errno == EEXIST) {
    return openExisting(path, O_WRONLY | O_TRUNC);  // created meanwhile by someone else
  }
  failWithErrno(errno);
}

std::size_t LinuxDos::read(FileHandle handle, std::uint8_t* buffer, std::size_t count) {
  std::size_t done = 0;
  if (!readFully(handle, buffer, count, done)) {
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

std::string LinuxDos::currentDirectory() {
  const std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), std::free);
  if (!cwd) {
    throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
  }
  reportedHostDirectory_ = cwd.get();
  std::string directory = reportedHostDirectory_;
  if (!directory.empty() && directory.front() == '/') {
    directory.erase(0, 1);
  }
  for (char& c : directory) {
    if (c == '/') {
      c = '\\';
    }
  }
  reportedDirectory_ = directory;
  return directory;
}

bool LinuxDos::namesReportedDirectory(std::string_view name) const {
  return !reportedHostDirectory_.empty() && name.size() == 3 + reportedDirectory_.size() &&
         (name[0] == 'C' || name[0] == 'c') && name.substr(1, 2) == ":\\" &&
         name.substr(3) == reportedDirectory_;
}

void LinuxDos::changeDirectory(std::string_view name) {
  if (namesReportedDirectory(name)) {
    if (::chdir(reportedHostDirectory_.c_str()) != 0) {
      throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
    }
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

std::unique_ptr<Dos> makeLinuxDos(int argc, char** argv) { return std::make_unique<LinuxDos>(argc, argv); }

}  // namespace platform
