// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's DOS services on Linux: drive C: is the host root, paths as DOS spells them.
#include "platform/dos/i_linux_dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/i_file_being_written.h"
#include "platform/dos/i_host_names.h"
#include "platform/host_files/i_file_policy.h"
#include "platform/host_files/i_same_file.h"
#include "platform/io/i_posix_io.h"
#include "platform/io/i_unique_fd.h"
#include "platform/run_time_error/error_mapping.h"

namespace platform {

// The build asks for 64-bit file offsets, inode numbers and time on every machine: with 32-bit
// ones, stat fails with EOVERFLOW on file systems with large inode numbers, and dates end in 2038.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8 && sizeof(std::time_t) == 8);

namespace {

using platform::run_time_error_number::ACCESS_DENIED;
using platform::run_time_error_number::BAD_FILE_NAME;
using platform::run_time_error_number::FILE_NOT_FOUND;
using platform::run_time_error_number::PATH_NOT_FOUND;
using platform::run_time_error_number::PERMISSION_DENIED;

// What the working directory is reported as when the host cannot name it (getcwd fails): a
// wildcard, so no configured bulletinDir can ever mean it.
constexpr std::string_view UNNAMED_DIRECTORY = "?";

bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// How long a write to a pipe or device may make no progress before the run gives up.
constexpr int STALLED_WRITE_MILLISECONDS = 5000;

// A DOS file name split into the directory that holds it and its last component as given (and
// as typed, when it came from the command line).
struct FileLocation {
  HostDirectory directory;
  std::string name;
  std::string typedName;
};

// Where a DOS file name lies; throws 64 for a bad name, 76 for a bad directory part. `typed`,
// when given, is the name in the host bytes it was typed in.
FileLocation LocateFile(std::string_view dosName, const DosPath* typed = nullptr) {
  if (HasNul(dosName)) throw RunTimeError{BAD_FILE_NAME};
  const DosPath path = ParseDosPath(dosName);
  if (!OnDriveC(path)) throw RunTimeError{PATH_NOT_FOUND};
  if (path.endsWithSeparator || path.components.empty()) throw RunTimeError{BAD_FILE_NAME};
  const std::size_t directories = path.components.size() - 1;
  for (std::size_t i = 0; i < directories; ++i) {
    if (HasWildcard(path.components[i])) throw RunTimeError{PATH_NOT_FOUND};
  }
  if (HasWildcard(path.components.back())) throw RunTimeError{BAD_FILE_NAME};
  std::optional<HostDirectory> directory = ReachDosDirectory(path, directories, typed);
  if (!directory) throw RunTimeError{PATH_NOT_FOUND};
  return {std::move(*directory), path.components.back(), TypedComponent(path, typed, directories)};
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
  LinuxDos(int argc, char** argv, std::string program)
      : program_(std::move(program)),
        startDirectory_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    for (int i = 1; i < argc; ++i) {
      if (i > 1) {
        typedTail_ += ' ';
      }
      typedTail_ += argv[i];
    }
    commandTail_ = HostTextAsCp437(typedTail_);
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
  std::string HostNameOf(std::string_view name) override;
  std::vector<std::string> RunNotes() const override { return notes_; }

 private:
  std::optional<DosPath> TypedPathOf(std::string_view name) const;
  FileHandle OpenNulDevice();
  bool InStartDirectory() const;
  bool NamesReportedDirectory(std::string_view name) const;
  void ReturnToReportedDirectory() const;

  std::string program_;  // names the runs' lock
  std::vector<std::string> notes_;
  std::string typedTail_;  // the arguments in the bytes the shell gave
  std::string commandTail_;
  // The bulletins being written, by handle.
  std::map<FileHandle, std::unique_ptr<FileBeingWritten>> beingWritten_;
  // The handles open on the device NUL, each a descriptor of nothing that is written (the root,
  // as O_PATH), held only for its number.
  std::map<FileHandle, UniqueFd> nulDevices_;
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

// A name that the command line gave (the command tail without its leading blanks), as the host
// bytes it was typed in; none for any other name.
std::optional<DosPath> LinuxDos::TypedPathOf(std::string_view name) const {
  const std::size_t start = typedTail_.find_first_not_of(' ');
  if (start == std::string::npos) return std::nullopt;
  const std::string typed = typedTail_.substr(start);
  if (HostTextAsCp437(typed) != name) return std::nullopt;
  return ParseDosPath(typed);
}

bool LinuxDos::FindFirstOrdinaryFile(std::string_view name) {
  if (HasNul(name)) return false;
  const DosPath path = ParseDosPath(name);
  if (!OnDriveC(path) || path.endsWithSeparator || path.components.empty()) return false;
  const std::optional<DosPath> typed = TypedPathOf(name);
  const std::size_t directories = path.components.size() - 1;
  const std::optional<HostDirectory> directory =
      ReachDosDirectory(path, directories, typed ? &*typed : nullptr);
  if (!directory) return false;  // no such path
  const std::string& last = path.components.back();
  const auto ordinary = [&](FoundEntry found) {
    const std::string entryName = found.name;
    const std::optional<HostEntry> entry = ReachEntry(*directory, std::move(found));
    return entry && IsOrdinaryFile(entryName, *entry);
  };
  if (!HasWildcard(last)) {
    std::optional<FoundEntry> found =
        FindEntry(*directory, last, TypedComponent(path, typed ? &*typed : nullptr, directories));
    return found && ordinary(std::move(*found));
  }
  for (const std::string& entryName : DirectoryEntries(*directory)) {
    if (MatchesDosWildcard(last, HostTextAsCp437(entryName)) && ordinary(FoundEntry{entryName, {}}))
      return true;
  }
  return false;
}

FileHandle LinuxDos::OpenForReading(std::string_view name) {
  const std::optional<DosPath> typed = TypedPathOf(name);
  const FileLocation location = LocateFile(name, typed ? &*typed : nullptr);
  std::optional<FoundEntry> found =
      FindEntry(location.directory, location.name, location.typedName);
  std::optional<HostEntry> entry;
  if (found) entry = ReachEntry(location.directory, std::move(*found));
  if (!entry) throw FileFailure(ENOENT);
  if (!S_ISREG(entry->status.st_mode)) {
    throw RunTimeError(ACCESS_DENIED, "is no regular file");  // a directory, device or FIFO
  }
  UniqueFd fd = OpenReached(*entry, O_RDONLY);
  struct stat opened {};  // the names it has now, not when it was reached
  if (fstat(fd.Get(), &opened) != 0) throw FileFailure(errno);
  RequireTrustedToRead(opened);
  return fd.Release();
}

// The bytes go into a new file, which takes the name (an existing entry's spelling, or the name
// as given) at Close.
FileHandle LinuxDos::CreateFile(std::string_view name) {
  const FileLocation location = LocateFile(name);
  if (WritesToNulDevice(location.name)) return OpenNulDevice();
  std::unique_ptr<FileBeingWritten> file =
      OpenForWriting(location.directory, location.name, program_);
  for (std::string& note : file->Notes()) notes_.push_back(std::move(note));
  const FileHandle handle = file->Descriptor();
  beingWritten_[handle] = std::move(file);
  return handle;
}

// NUL takes everything and keeps nothing: no file is made, no lock taken.
FileHandle LinuxDos::OpenNulDevice() {
  UniqueFd nothing(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!nothing) throw FileFailure(errno);
  const FileHandle handle = nothing.Get();
  nulDevices_[handle] = std::move(nothing);
  return handle;
}

std::size_t LinuxDos::Read(FileHandle handle, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  if (!ReadFully(handle, buffer.data(), buffer.size(), done)) throw FileFailure(errno);
  return done;
}

// A short write is continued; one that writes nothing is a full disk, and a pipe or device
// that takes nothing for five seconds stops the run as a lock does (70).
// A failed write gives up the new file at once: the name keeps the old one.
void LinuxDos::Write(FileHandle handle, std::string_view bytes) {
  if (nulDevices_.contains(handle)) return;
  const auto written = beingWritten_.find(handle);
  if (written != beingWritten_.end() ? written->second->Write(bytes, STALLED_WRITE_MILLISECONDS)
                                     : WriteAll(handle, bytes, STALLED_WRITE_MILLISECONDS))
    return;
  const int error = errno;
  beingWritten_.erase(handle);
  if (error == ETIMEDOUT) {
    throw RunTimeError(PERMISSION_DENIED, "took nothing for five seconds");
  }
  throw FileFailure(error);
}

void LinuxDos::Close(FileHandle handle) {
  if (nulDevices_.erase(handle) != 0) return;
  if (const auto written = beingWritten_.find(handle); written != beingWritten_.end()) {
    const std::unique_ptr<FileBeingWritten> file = std::move(written->second);
    beingWritten_.erase(written);
    file->Finish();
    return;
  }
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

// Found as a DOS call would find it (the spelling typed first), without following the last
// component if it is a link: the name the failure met.
std::string LinuxDos::HostNameOf(std::string_view name) {
  try {
    if (HasNul(name)) return {};
    const DosPath path = ParseDosPath(name);
    if (!OnDriveC(path) || path.endsWithSeparator) return {};
    if (path.components.empty()) return path.fromRoot ? "/" : std::string{};
    const std::optional<DosPath> typed = TypedPathOf(name);
    const DosPath* typedPath = typed ? &*typed : nullptr;
    const std::size_t directories = path.components.size() - 1;
    const std::optional<HostDirectory> directory = ReachDosDirectory(path, directories, typedPath);
    if (!directory || directory->path.starts_with("./")) return {};
    const std::optional<FoundEntry> found =
        FindEntry(*directory, path.components.back(), TypedComponent(path, typedPath, directories));
    return found ? directory->path + found->name : std::string{};
  } catch (const RunTimeError&) {
    return {};  // what cannot be reached is named as DOS names it
  }
}

}  // namespace

std::unique_ptr<Dos> MakeLinuxDos(int argc, char** argv, const std::string& program) {
  return std::make_unique<LinuxDos>(argc, argv, program);
}

}  // namespace platform
