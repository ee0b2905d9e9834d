// SPDX-License-Identifier: GPL-2.0-or-later
// NewFile on Linux: an O_TMPFILE file linked in through /proc/self/fd, or a locked temporary file
// under a random hidden name, renamed over the final name with renameat(2) against the
// directory's own handle; and the clean-up of a killed writer's temporary files.
#include "platform/atomic_file/i_new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/atomic_file/i_replaceable_name.h"
#include "platform/host_files/i_same_file.h"
#include "platform/host_files/i_user_file_systems.h"
#include "platform/host_files/path_parts.h"
#include "platform/io/i_posix_io.h"

namespace platform {

namespace {

constexpr std::string_view TEMPORARY_MARK = ".new-";
constexpr std::size_t RANDOM_CHARACTERS = 6;
// Of the final name, so that the temporary name still fits NAME_MAX.
constexpr std::size_t KEPT_NAME_LENGTH = 200;
constexpr int CREATE_ATTEMPTS = 100;

std::string ErrnoText() { return std::strerror(errno); }

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string RandomCharacters() {
  static constexpr std::string_view ALPHABET =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<std::uint8_t, RANDOM_CHARACTERS> noise{};
  if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) !=
      static_cast<ssize_t>(noise.size())) {
    // Without the kernel's randomness the names are only less unpredictable: O_EXCL keeps them
    // safe, and a taken name is simply tried again.
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t mixed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    for (std::uint8_t& byte : noise) {
      mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<std::uint8_t>(mixed >> 56);
    }
  }
  std::string text;
  for (const std::uint8_t byte : noise) text += ALPHABET[byte % ALPHABET.size()];
  return text;
}

std::string TemporaryPrefix(const std::string& name) {
  return "." + name.substr(0, KEPT_NAME_LENGTH) + std::string(TEMPORARY_MARK);
}

std::string TemporaryName(const std::string& name) {
  return TemporaryPrefix(name) + RandomCharacters();
}

bool IsTemporaryNameOf(std::string_view entry, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  if (entry.size() != prefix.size() + RANDOM_CHARACTERS || !entry.starts_with(prefix)) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     IsNameCharacter);
}

// Removes `entry` if it is a regular file that nobody holds locked. Nothing is asked of it before
// it is known to lie on its folder's own mount (a file system mounted there, which another user
// may answer for, or never answer, is left alone). The checks are made on the opened file and
// the name is checked again before it goes, so a name swapped in between is left alone.
void RemoveIfLeftOver(int directory, const char* entry) {
  const UniqueFd held(::openat(directory, entry, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!held || OnAnotherMount(held.Get(), directory)) return;
  struct stat seen {};
  if (::fstat(held.Get(), &seen) != 0 || !S_ISREG(seen.st_mode)) return;
  const UniqueFd file(
      ::openat(directory, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!file || ::fstat(file.Get(), &opened) != 0 || !SameFile(seen, opened)) return;
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return;  // its writer is still at work
  struct stat again {};
  if (::fstatat(directory, entry, &again, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, again))
    ::unlinkat(directory, entry, 0);
}

// True while `name` in `directory` is the open file `fd`.
bool StillNamed(int directory, const std::string& name, int fd) {
  struct stat named {};
  struct stat open {};
  return ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &open) == 0 && SameFile(named, open);
}

// linkat(2) gives an open file a name through /proc.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool ProcIsThere() {
  static const bool there = ::access("/proc/self/fd", X_OK) == 0;
  return there;
}

// An unnamed file in `directory`, or none where the file system makes none (EOPNOTSUPP, EISDIR
// or EINVAL) or /proc is missing.
UniqueFd OpenUnnamed(int directory, mode_t mode) {
  if (!ProcIsThere()) return UniqueFd();
  return UniqueFd(::openat(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
}

}  // namespace

Result<Directory> Directory::Open(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return Failure{path + ": " + ErrnoText()};
  return Directory(std::move(fd), path);
}

std::string Directory::PathOf(std::string_view name) const {
  if (path_ == ".") return std::string(name);
  return path_ + (path_.ends_with('/') ? "" : "/") + std::string(name);
}

NewFile::NewFile(int directory, UniqueFd file, std::string name, std::string ownPath,
                 std::string shownPath)
    : directory_(directory),
      file_(std::move(file)),
      name_(std::move(name)),
      ownPath_(std::move(ownPath)),
      shownPath_(std::move(shownPath)) {}

Result<NewFile> NewFile::Create(const std::string& path, const NewFileOptions& options) {
  const auto [directoryPath, name] = SplitPath(path);
  if (name.empty() || name == "." || name == "..") return Failure{path + ": not a file name"};
  UniqueFd directory(::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory) return Failure{"cannot create " + path + ": " + ErrnoText()};
  return Create(std::move(directory), name, path, options);
}

Result<NewFile> NewFile::Create(UniqueFd directory, const std::string& name,
                                const std::string& path, const NewFileOptions& options) {
  if (name.empty() || name == "." || name == "..") return Failure{path + ": not a file name"};
  auto created = CreateIn(directory.Get(), name, path, options);
  if (created) created->ownDirectory_ = std::move(directory);
  return created;
}

Result<NewFile> NewFile::Create(const Directory& directory, const std::string& name,
                                const NewFileOptions& options) {
  return CreateIn(directory.Descriptor(), name, directory.PathOf(name), options);
}

Result<NewFile> NewFile::CreateIn(int directory, const std::string& name,
                                  const std::string& ownPath, const NewFileOptions& options) {
  const std::string& shownPath = options.shownPath.empty() ? ownPath : options.shownPath;
  if (options.kind == NewFileKind::Unnamed) {
    if (UniqueFd file = OpenUnnamed(directory, options.mode)) {
      if (Status can = CheckReplaceableName(directory, name, NewFileNaming::Unnamed, shownPath);
          !can)
        return Failure{can.Why()};
      return NewFile(directory, std::move(file), name, ownPath, shownPath);
    }
  }
  if (!options.nameChecked) {
    if (Status can = CheckReplaceableName(directory, name, NewFileNaming::Named, shownPath); !can)
      return Failure{can.Why()};
  }
  return CreateNamed(directory, name, ownPath, shownPath, options.mode);
}

Result<NewFile> NewFile::CreateNamed(int directory, const std::string& name,
                                     const std::string& ownPath, const std::string& shownPath,
                                     mode_t mode) {
  const std::string cannot = "cannot create a new file beside " + shownPath + ": ";
  for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
    std::string temporary = TemporaryName(name);
    const StopSignalsHeld held;  // until the file is registered for removal
    UniqueFd file(::openat(directory, temporary.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    if (!file && errno == EEXIST) continue;
    if (!file) return Failure{cannot + ErrnoText()};
    // Locked from the start, so that RemoveLeftoverNewFiles never takes it for a killed
    // writer's. One that is already locked is about to be removed by such a clean-up; where the
    // file system has no locks, no clean-up can lock it either.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
    // A clean-up that locked, removed and let go of the file before this lock leaves it without
    // its name: another one is made.
    if (!StillNamed(directory, temporary, file.Get())) continue;
    RemovalOnStop removal(directory, temporary);
    if (!removal) {
      ::unlinkat(directory, temporary.c_str(), 0);
      return Failure{cannot + "too many at once"};
    }
    NewFile made(directory, std::move(file), name, ownPath, shownPath);
    made.temporary_ = std::move(temporary);
    made.removal_ = std::move(removal);
    return made;
  }
  return Failure{cannot + "every name tried was taken"};
}

Status NewFile::Write(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteAll(file_.Get(), text))
    return Failure{"cannot write " + shownPath_ + ": " + ErrnoText()};
  return Done{};
}

Status NewFile::Commit(Flush flush) {
  if (!file_) return Failure{"cannot write " + shownPath_ + ": the file was already finished"};
  if (flush == Flush::ToDisk && ::fsync(file_.Get()) != 0)
    return DiscardBecause("cannot write " + shownPath_);
  if (const Status named = TakeFinalName(); !named) return named;
  // The file has its name; a directory that cannot be flushed leaves nothing more to do.
  if (flush == Flush::ToDisk) ::fsync(directory_);
  temporary_.clear();
  removal_.Cancel();
  if (::close(file_.Release()) != 0)
    return Failure{"cannot write " + shownPath_ + ": " + ErrnoText()};
  return Done{};
}

// An unnamed file is linked in at its final name, or, when something stands there, under a
// temporary name first; a named file (now) is renamed over the final name.
Status NewFile::TakeFinalName() {
  if (temporary_.empty()) {
    const std::string proc = ProcPath(file_.Get());
    if (::linkat(AT_FDCWD, proc.c_str(), directory_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return Done{};
    if (errno != EEXIST || !LinkUnnamed())
      return DiscardBecause("cannot put the new file at " + shownPath_);
  }
  if (::renameat(directory_, temporary_.c_str(), directory_, name_.c_str()) != 0)
    return DiscardBecause("cannot put the new file at " + shownPath_);
  return Done{};
}

// Gives the unnamed file a temporary name, locked and registered as a named file's is; false with
// errno set when it cannot have one.
bool NewFile::LinkUnnamed() {
  const std::string proc = ProcPath(file_.Get());
  ::flock(file_.Get(), LOCK_EX | LOCK_NB);
  int error = EEXIST;
  for (int attempt = 0; attempt < CREATE_ATTEMPTS && error == EEXIST; ++attempt) {
    std::string temporary = TemporaryName(name_);
    const StopSignalsHeld held;  // until the name is registered for removal
    if (::linkat(AT_FDCWD, proc.c_str(), directory_, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      removal_ = RemovalOnStop(directory_, temporary);
      temporary_ = std::move(temporary);
      return true;
    }
    error = errno;
  }
  errno = error;
  return false;
}

Failure NewFile::DiscardBecause(const std::string& what) {
  return Abandon(what + ": " + ErrnoText());
}

Failure NewFile::Abandon(const std::string& why) { return Failure{why + Discard()}; }

std::string NewFile::Discard() {
  if (!file_) return {};
  const int failure = errno;  // what the caller goes on to report
  std::string left;
  if (!temporary_.empty() && ::unlinkat(directory_, temporary_.c_str(), 0) != 0 &&
      errno != ENOENT) {
    const std::size_t slash = ownPath_.rfind('/');
    const std::string leftBehind =
        slash == std::string::npos ? temporary_ : ownPath_.substr(0, slash + 1) + temporary_;
    left = "; its unfinished copy " + leftBehind + " cannot be removed: " + ErrnoText();
  }
  temporary_.clear();
  removal_.Cancel();
  file_.Reset();
  errno = failure;
  return left;
}

Status WriteNewFile(const Directory& directory, const std::string& name,
                    std::span<const std::uint8_t> bytes, NewFile::Flush flush) {
  auto file = NewFile::Create(directory, name);
  if (!file) return Failure{file.Why()};
  if (const Status written = file->Write(bytes); !written) return file->Abandon(written.Why());
  return file->Commit(flush);
}

void RemoveLeftoverNewFiles(const Directory& directory, const std::string& name) {
  UniqueFd listing(::fcntl(directory.Descriptor(), F_DUPFD_CLOEXEC, 0));
  if (!listing) return;
  DIR* entries = ::fdopendir(listing.Get());
  if (!entries) return;
  listing.Release();  // the DIR owns it now
  ::rewinddir(entries);
  while (const dirent* entry = ::readdir(entries)) {
    if (IsTemporaryNameOf(entry->d_name, name))
      RemoveIfLeftOver(directory.Descriptor(), entry->d_name);
  }
  ::closedir(entries);
}

}  // namespace platform
