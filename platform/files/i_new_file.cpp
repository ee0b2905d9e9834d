// NewFile on Linux: a locked temporary file beside the final name, renamed over it when whole,
// and the table of unfinished temporary files that the ending signals remove.
#include "platform/files/i_new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <string_view>

#include "platform/io/i_posix_io.h"

namespace platform {

namespace {

constexpr std::string_view TEMPORARY_MARK = ".new-";
constexpr std::size_t RANDOM_CHARACTERS = 6;
// Of the final name, so that the temporary name still fits NAME_MAX.
constexpr std::size_t KEPT_NAME_LENGTH = 200;
constexpr int CREATE_ATTEMPTS = 100;

std::string ErrnoText() { return std::strerror(errno); }

// Unfinished temporary files, for the signal handler: a fixed table that it reads without
// locks or allocation. A slot is claimed (FREE -> CLAIMED), filled, published (READY); it is
// given back (READY -> FREE) by its NewFile, or taken for good (READY -> TAKEN) by the handler.
enum SlotState : int { FREE, CLAIMED, READY, TAKEN };
struct PendingName {
  std::atomic<int> state{FREE};
  int directory = -1;
  char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr std::size_t PENDING_SLOTS = 64;
std::array<PendingName, PENDING_SLOTS> pendingNames;

int ClaimPendingSlot(int directory, const std::string& name) {
  if (name.size() > NAME_MAX) return -1;
  for (std::size_t i = 0; i < pendingNames.size(); ++i) {
    PendingName& slot = pendingNames[i];
    int expected = FREE;
    if (!slot.state.compare_exchange_strong(expected, CLAIMED)) continue;
    slot.directory = directory;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.state.store(READY, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

// False when the signal handler has taken the slot: the program is ending.
bool ReleasePendingSlot(int slot) {
  if (slot < 0) return true;
  int expected = READY;
  return pendingNames[static_cast<std::size_t>(slot)].state.compare_exchange_strong(expected, FREE);
}

extern "C" void RemovePendingNamesAndEnd(int signalNumber) {
  const int savedErrno = errno;
  for (PendingName& slot : pendingNames) {
    int expected = READY;
    if (slot.state.compare_exchange_strong(expected, TAKEN))
      ::unlinkat(slot.directory, slot.name, 0);
  }
  errno = savedErrno;
  // The handler was installed with SA_RESETHAND: the signal, blocked until the handler returns,
  // then ends the program by its default action.
  ::raise(signalNumber);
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

bool IsTemporaryNameOf(std::string_view entry, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  if (entry.size() != prefix.size() + RANDOM_CHARACTERS || !entry.starts_with(prefix)) return false;
  return std::all_of(
      entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      });
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `entry` if it is a regular file that nobody holds locked. The checks are made on the
// opened file and the name is checked again before it goes, so a name swapped in between is
// left alone.
void RemoveIfLeftOver(int directory, const char* entry) {
  struct stat seen {};
  if (::fstatat(directory, entry, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode))
    return;
  const UniqueFd file(
      ::openat(directory, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!file || ::fstat(file.Get(), &opened) != 0 || !SameFile(seen, opened)) return;
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return;  // its writer is still at work
  struct stat again {};
  if (::fstatat(directory, entry, &again, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, again))
    ::unlinkat(directory, entry, 0);
}

// "frames/frame-00000.png" -> "frames" and "frame-00000.png"; "name" -> "." and "name".
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

NewFile::NewFile(UniqueFd directory, UniqueFd file, std::string name, std::string temporary,
                 std::string shownPath, int pendingSlot)
    : directory_(std::move(directory)),
      file_(std::move(file)),
      name_(std::move(name)),
      temporary_(std::move(temporary)),
      shownPath_(std::move(shownPath)),
      pendingSlot_(pendingSlot) {}

NewFile::NewFile(NewFile&& other) noexcept
    : directory_(std::move(other.directory_)),
      file_(std::move(other.file_)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      shownPath_(std::move(other.shownPath_)),
      pendingSlot_(std::exchange(other.pendingSlot_, -1)) {}

NewFile::~NewFile() { Discard(); }

Result<NewFile> NewFile::Create(const std::string& path, mode_t mode) {
  const auto [directoryPath, name] = SplitPath(path);
  if (name.empty() || name == "." || name == "..") return Failure{path + ": not a file name"};
  const UniqueFd directory(::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory) return Failure{"cannot create " + path + ": " + ErrnoText()};
  return CreateIn(directory.Get(), name, path, mode);
}

Result<NewFile> NewFile::CreateIn(int directory, const std::string& name,
                                  const std::string& shownPath, mode_t mode) {
  const auto cannot = [&] {
    return Failure{"cannot create a new file beside " + shownPath + ": " + ErrnoText()};
  };
  UniqueFd ownDirectory(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
  if (!ownDirectory) return cannot();
  for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
    std::string temporary = TemporaryPrefix(name) + RandomCharacters();
    UniqueFd file(::openat(ownDirectory.Get(), temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    if (!file && errno == EEXIST) continue;
    if (!file) return cannot();
    // Locked from the start, so that RemoveLeftoverNewFiles never takes it for a killed
    // writer's. One that is already locked is about to be removed by such a clean-up; where the
    // file system has no locks, no clean-up can lock it either.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
    const int slot = ClaimPendingSlot(ownDirectory.Get(), temporary);
    if (slot < 0) {
      ::unlinkat(ownDirectory.Get(), temporary.c_str(), 0);
      return Failure{"cannot create a new file beside " + shownPath + ": too many at once"};
    }
    return NewFile(std::move(ownDirectory), std::move(file), name, std::move(temporary), shownPath,
                   slot);
  }
  return Failure{"cannot create a new file beside " + shownPath + ": every name tried was taken"};
}

Status NewFile::Write(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!writeAll(file_.Get(), text))
    return Failure{"cannot write " + shownPath_ + ": " + ErrnoText()};
  return Done{};
}

Status NewFile::Commit() {
  if (!file_) return Failure{"cannot write " + shownPath_ + ": the file was already finished"};
  if (::fsync(file_.Get()) != 0) return DiscardBecause("cannot write " + shownPath_);
  if (::renameat(directory_.Get(), temporary_.c_str(), directory_.Get(), name_.c_str()) != 0)
    return DiscardBecause("cannot put the new file at " + shownPath_);
  // The rename is done; a directory that cannot be flushed leaves nothing more to do.
  ::fsync(directory_.Get());
  Finish();
  return Done{};
}

Failure NewFile::DiscardBecause(const std::string& what) {
  Failure failure{what + ": " + ErrnoText()};
  Discard();
  return failure;
}

void NewFile::Discard() {
  if (!file_) return;
  ::unlinkat(directory_.Get(), temporary_.c_str(), 0);
  Finish();
}

void NewFile::Finish() {
  // Once the signal handler has the slot the program is ending: its name and descriptors stay.
  if (!ReleasePendingSlot(std::exchange(pendingSlot_, -1))) {
    file_.Release();
    directory_.Release();
    return;
  }
  file_.Reset();
  directory_.Reset();
}

Status WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode) {
  auto file = NewFile::Create(path, mode);
  if (!file) return Failure{file.Why()};
  if (const Status written = file->Write(bytes); !written) return written;
  return file->Commit();
}

Status WriteNewFile(const std::string& path, const std::function<Status(int fd)>& write,
                    mode_t mode) {
  auto file = NewFile::Create(path, mode);
  if (!file) return Failure{file.Why()};
  if (const Status written = write(file->Descriptor()); !written) return written;
  return file->Commit();
}

void RemoveLeftoverNewFiles(int directory, const std::string& name) {
  UniqueFd listing(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
  if (!listing) return;
  DIR* entries = ::fdopendir(listing.Get());
  if (!entries) return;
  listing.Release();  // the DIR owns it now
  ::rewinddir(entries);
  while (const dirent* entry = ::readdir(entries)) {
    if (IsTemporaryNameOf(entry->d_name, name)) RemoveIfLeftOver(directory, entry->d_name);
  }
  ::closedir(entries);
}

void RemoveNewFilesOnSignals() {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = RemovePendingNamesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace platform
