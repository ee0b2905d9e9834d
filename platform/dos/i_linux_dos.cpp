// SPDX-License-Identifier: GPL-2.0-or-later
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

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// How long a write to a pipe or device may make no progress before the run gives up.
constexpr int STALLED_WRITE_MILLISECONDS = 5000;

RunTimeError CausedBy(int number, std::string cause) {
  RunTimeError failure{number};
  failure.cause = std::move(cause);
  return failure;
}

// A DOS file name split into the directory that holds it and its last component as given.
struct FileLocation {
  HostDirectory directory;
  std::string name;
};

// Where a DOS file name lies; throws 64 for a bad name, 76 for a bad directory part.
FileLocation LocateFile(std::string_view dosName) {
  if (HasNul(dosName)) throw RunTimeError{BAD_FILE_NAME};
  const DosPath path = ParseDosPath(dosName);
  if (!OnDriveC(path)) throw RunTimeError{PATH_NOT_FOUND};
  if (path.endsWithSeparator || path.components.empty()) throw RunTimeError{BAD_FILE_NAME};
  const std::size_t directories = path.components.size() - 1;
  for (std::size_t i = 0; i < directories; ++i) {
    if (HasWildcard(path.components[i])) throw RunTimeError{PATH_NOT_FOUND};
  }
  if (HasWildcard(path.components.back())) throw RunTimeError{BAD_FILE_NAME};
  std::optional<HostDirectory> directory = ReachDosDirectory(path, directories);
  if (!directory) throw RunTimeError{PATH_NOT_FOUND};
  return {std::move(*directory), path.components.back()};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the entry that was reached and checked, never waiting (a FIFO without a reader fails
// instead), and makes sure it is still that entry.
UniqueFd OpenReached(const HostEntry& entry, int flags) {
  UniqueFd fd(openat(entry.directory.handle.Get(), entry.name.c_str(),
                     flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) throw FileFailure(errno);
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0) throw FileFailure(errno);
  if (!SameFile(status, entry.status)) {
    throw CausedBy(ACCESS_DENIED, "was replaced while it was being opened");
  }
  return fd;
}

// Run as root, kalendix reads only a file that root owns and root alone may write, as sudo and
// sshd treat their own configuration.
void RequireTrustedToRead(const struct stat& status) {
  if (geteuid() != 0) return;
  if (status.st_uid != 0)
    throw CausedBy(ACCESS_DENIED, "belongs to " + OwnerText(status.st_uid) + ", not to root");
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    throw CausedBy(ACCESS_DENIED, "may be written by its group or by others");
  }
}

// What may be written at the bulletin's name, before it is opened for writing: a pipe, device
// or socket only when it is the running user's or root's; a regular file with more than one
// name only by its owner, and never by root, since whoever may write the bulletin's folder
// could have linked any file there (where the kernel lets them).
void RequireSafeToWrite(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) {
    if (!TrustedOwner(status.st_uid)) {
      throw CausedBy(ACCESS_DENIED,
                     "is no regular file and belongs to " + OwnerText(status.st_uid));
    }
    return;
  }
  if (status.st_nlink > 1 && (status.st_uid != geteuid() || geteuid() == 0)) {
    throw CausedBy(ACCESS_DENIED, "has " + std::to_string(status.st_nlink) +
                                      " hard links and belongs to " + OwnerText(status.st_uid) +
                                      "; such a file is written only by its owner, never by root");
  }
}

// Waits, a bounded time, until this process alone holds the file; 70 when it stays locked.
void LockAlone(int fd) {
  for (int attempt = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; ++attempt) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw FileFailure(errno);
    if (attempt + 1 >= LOCK_TRIES) {
      throw CausedBy(PERMISSION_DENIED, "is locked by another process");  // as DOS reports it
    }
    timespec pause{0, LOCK_RETRY_NANOSECONDS};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
  }
}

// A regular file that is read-only (no write permission bit at all, or the DOS read-only bit)
// is refused with 75, also for root; otherwise it is locked and only then cut to length zero.
void PrepareForWriting(int fd, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return;  // a device such as /dev/null: nothing to cut
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || HasDosReadOnlyBit(fd)) {
    throw CausedBy(ACCESS_DENIED, "is read-only");
  }
  LockAlone(fd);
  if (ftruncate(fd, 0) != 0) throw FileFailure(errno);
}

// The entry at a bulletin's name, created as spelled when there is none (O_EXCL: nothing is
// created through a link); what stands there already is checked before it is opened.
UniqueFd OpenForWriting(const HostDirectory& directory, const std::string& dosName) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<std::string> name = FindEntry(directory, dosName);
    if (!name) {
      UniqueFd created(openat(directory.handle.Get(), dosName.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                              0666));
      if (created || errno != EEXIST) {
        if (!created) throw FileFailure(errno);
        return created;
      }
      continue;  // created meanwhile by someone else: look at what is there now
    }
    const std::optional<HostEntry> entry = ReachEntry(directory, *name);
    if (!entry) throw FileFailure(ENOENT);  // a link that leads nowhere
    RequireSafeToWrite(entry->status);
    UniqueFd fd = OpenReached(*entry, O_WRONLY);
    PrepareForWriting(fd.Get(), entry->status);
    return fd;
  }
  throw FileFailure(EEXIST);
}

// The DOS form of a host directory: no leading slash, backslashes between the components.
std::string DosDirectoryOf(std::string directory) {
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
    commandTail_ = HostTextAsCp437(tail);
  }

  std::string CommandTail() override { return commandTail_; }

  DosDate GetDate() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
      return DosDate{1980, 1, 1, 2};  // the first day DOS knows, a Tuesday
    }
    return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  }

  bool FindFirstOrdinaryFile(std::string_view name) override;
  FileHandle OpenForReading(std::string_view name) override;
  FileHandle CreateFile(std::string_view name) override;
  std::size_t Read(FileHandle handle, std::span<std::uint8_t> buffer) override;
  void Write(FileHandle handle, std::string_view bytes) override;
  void Close(FileHandle handle) override;

  void SelectDrive(int /*drive*/) override {}  // only C: exists; selecting another changes nothing
  int CurrentDrive() override { return DRIVE_C; }
  std::string CurrentDirectory() override;
  void ChangeDirectory(std::string_view path) override;

 private:
  bool InStartDirectory() const;
  bool NamesReportedDirectory(std::string_view name) const;
  void ReturnToReportedDirectory() const;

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

bool LinuxDos::FindFirstOrdinaryFile(std::string_view name) {
  if (HasNul(name)) return false;
  const DosPath path = ParseDosPath(name);
  if (!OnDriveC(path) || path.endsWithSeparator || path.components.empty()) return false;
  const std::optional<HostDirectory> directory =
      ReachDosDirectory(path, path.components.size() - 1);
  if (!directory) return false;  // no such path
  const std::string& last = path.components.back();
  const auto ordinary = [&](const std::string& entryName) {
    const std::optional<HostEntry> entry = ReachEntry(*directory, entryName);
    return entry && IsOrdinaryFile(entryName, *entry);
  };
  if (!HasWildcard(last)) {
    const std::optional<std::string> entryName = FindEntry(*directory, last);
    return entryName && ordinary(*entryName);
  }
  for (const std::string& entryName : DirectoryEntries(*directory)) {
    if (MatchesDosWildcard(last, HostTextAsCp437(entryName)) && ordinary(entryName)) return true;
  }
  return false;
}

FileHandle LinuxDos::OpenForReading(std::string_view name) {
  const FileLocation location = LocateFile(name);
  const std::optional<std::string> entryName = FindEntry(location.directory, location.name);
  std::optional<HostEntry> entry;
  if (entryName) entry = ReachEntry(location.directory, *entryName);
  if (!entry) throw FileFailure(ENOENT);
  if (!S_ISREG(entry->status.st_mode)) {
    throw CausedBy(ACCESS_DENIED, "is no regular file");  // a directory, device or FIFO
  }
  UniqueFd fd = OpenReached(*entry, O_RDONLY);
  RequireTrustedToRead(entry->status);
  return fd.Release();
}

// An existing entry (any spelling) is cut to length zero once it is locked; otherwise the
// file is created as spelled.
FileHandle LinuxDos::CreateFile(std::string_view name) {
  const FileLocation location = LocateFile(name);
  return OpenForWriting(location.directory, location.name).Release();
}

std::size_t LinuxDos::Read(FileHandle handle, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  if (!ReadFully(handle, buffer.data(), buffer.size(), done)) throw FileFailure(errno);
  return done;
}

// A short write is continued; one that writes nothing is a full disk, and a pipe or device
// that takes nothing for five seconds stops the run as a lock does (70).
void LinuxDos::Write(FileHandle handle, std::string_view bytes) {
  if (WriteAll(handle, bytes, STALLED_WRITE_MILLISECONDS)) return;
  if (errno == ETIMEDOUT) {
    throw CausedBy(PERMISSION_DENIED, "took nothing for five seconds");
  }
  throw FileFailure(errno);
}

void LinuxDos::Close(FileHandle handle) {
  if (::close(handle) != 0 && errno != EINTR) {
    throw FileFailure(errno);  // a late write error (EIO, ENOSPC) must not pass as success
  }
}

void Enter(const UniqueFd& directory) {
  if (fchdir(directory.Get()) != 0) throw DirectoryFailure(errno);
}

bool LinuxDos::InStartDirectory() const {
  struct stat start {};
  struct stat current {};
  return startDirectory_.Get() >= 0 && fstat(startDirectory_.Get(), &start) == 0 &&
         stat(".", &current) == 0 && SameFile(start, current);
}

// The start directory is reported even when the host cannot name it; it is gone back to
// through its handle, whatever it was reported as.
std::string LinuxDos::CurrentDirectory() {
  const std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), std::free);
  const int error = errno;
  const bool isStart = InStartDirectory();
  if (!cwd && !isStart) {
    throw DirectoryFailure(error);
  }
  reported_.known = true;
  reported_.host = cwd ? cwd.get() : "";
  reported_.dos = cwd ? DosDirectoryOf(reported_.host) : std::string(UNNAMED_DIRECTORY);
  reported_.isStart = isStart;
  return reported_.dos;
}

bool LinuxDos::NamesReportedDirectory(std::string_view name) const {
  return reported_.known && name.size() == 3 + reported_.dos.size() &&
         (name[0] == 'C' || name[0] == 'c') && name.substr(1, 2) == ":\\" &&
         name.substr(3) == reported_.dos;
}

void LinuxDos::ReturnToReportedDirectory() const {
  if (reported_.isStart) {
    Enter(startDirectory_);
    return;
  }
  const std::optional<HostDirectory> directory = ReachHostDirectory(reported_.host);
  if (!directory) throw DirectoryFailure(ENOENT);
  Enter(directory->handle);
}

void LinuxDos::ChangeDirectory(std::string_view name) {
  if (NamesReportedDirectory(name)) {
    ReturnToReportedDirectory();
    return;
  }
  if (name.empty() || HasNul(name) || HasWildcard(name)) {
    throw RunTimeError{PATH_NOT_FOUND};
  }
  const DosPath path = ParseDosPath(name);
  if (!OnDriveC(path)) {
    throw RunTimeError{PATH_NOT_FOUND};
  }
  const std::optional<HostDirectory> directory = ReachDosDirectory(path, path.components.size());
  if (!directory) throw RunTimeError{PATH_NOT_FOUND};
  Enter(directory->handle);
}

}  // namespace

std::unique_ptr<Dos> MakeLinuxDos(int argc, char** argv) {
  return std::make_unique<LinuxDos>(argc, argv);
}

}  // namespace platform
