// SPDX-License-Identifier: GPL-2.0-or-later
// The runs' lock: flock on a file of the running user's, in a folder that only that user may write.
#include "platform/host_files/i_run_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/host_files/i_same_file.h"
#include "platform/run_time_error/error_mapping.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

// How long a lock that another run holds is waited for: 500 tries, 10 ms apart.
constexpr int LOCK_TRIES = 500;
constexpr long LOCK_RETRY_NANOSECONDS = 10'000'000;
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The running user's own: owned by them, and no one else may write it.
bool IsOwnFolder(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A place for the lock: a folder `name` (made, mode 700, when missing) in `parent`, a folder of
// the running user's that no one else may write; or, with an empty `name`, `parent` itself (a
// runtime folder that the service manager made for the unit).
struct PrivatePlace {
  std::string parent;
  std::string name;
};

// The first folder of systemd's RUNTIME_DIRECTORY (a list separated by ':').
std::optional<std::string> UnitRuntimeFolder() {
  const char* list = std::getenv("RUNTIME_DIRECTORY");
  if (list == nullptr || list[0] != '/') return std::nullopt;
  const std::string folders = list;
  return folders.substr(0, folders.find(':'));
}

std::optional<std::string> HomeFolder() {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd account{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &account, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return std::nullopt;
  return std::string(found->pw_dir);
}

// Where the running user's lock may lie, best first.
std::vector<PrivatePlace> PrivatePlacesOfUser(const std::string& program) {
  std::vector<PrivatePlace> places;
  if (const auto unit = UnitRuntimeFolder()) places.push_back({*unit, ""});
  if (geteuid() == 0) {
    places.push_back({"/run", program});
    return places;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') places.push_back({runtime, program});
  if (const auto home = HomeFolder()) places.push_back({*home, "." + program});
  return places;
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  return folder + (folder.ends_with('/') ? "" : "/") + name;
}

// The place's folder, made when missing; none (an empty handle) when it cannot be, or what stands
// there is not the running user's alone.
UniqueFd OpenPlace(const PrivatePlace& place) {
  UniqueFd parent(::open(place.parent.c_str(), FOLDER_FLAGS));
  struct stat parentStatus {};
  if (!parent || fstat(parent.Get(), &parentStatus) != 0 || !IsOwnFolder(parentStatus))
    return UniqueFd();
  if (place.name.empty()) return parent;
  if (mkdirat(parent.Get(), place.name.c_str(), 0700) != 0 && errno != EEXIST) return UniqueFd();
  UniqueFd folder(openat(parent.Get(), place.name.c_str(), FOLDER_FLAGS));
  struct stat status {};
  if (!folder || fstat(folder.Get(), &status) != 0 || !IsOwnFolder(status)) return UniqueFd();
  return folder;
}

// The lock file in `folder`, made when missing (mode 600: no one else can open it, and only the
// running user can make a file there); an empty handle where none can be made (a folder that a
// sandbox keeps read-only).
UniqueFd OpenLockFile(int folder, const std::string& name) {
  UniqueFd file(
      openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
  if (!file && errno != EROFS && errno != EACCES && errno != EPERM) throw FileFailure(errno);
  return file;
}

// The first place that is the running user's own, and its path.
std::optional<std::pair<UniqueFd, std::string>> OpenPrivateFolder(const std::string& program) {
  for (const PrivatePlace& place : PrivatePlacesOfUser(program)) {
    if (UniqueFd folder = OpenPlace(place))
      return std::pair{std::move(folder), Joined(place.parent, place.name)};
  }
  return std::nullopt;
}

// The places tried, for the report of a run without a lock.
std::string PlacesTried(const std::string& program) {
  std::string tried;
  for (const PrivatePlace& place : PrivatePlacesOfUser(program))
    tried += (tried.empty() ? "" : ", ") + Joined(place.parent, place.name);
  return tried.empty() ? "no place" : tried;
}

std::string LockFileName(const struct stat& folder) {
  return std::to_string(folder.st_dev) + "." + std::to_string(folder.st_ino) + ".lock";
}

void PauseBeforeTheNextTry() {
  timespec pause{0, LOCK_RETRY_NANOSECONDS};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// The lock file `name` in `folder`, held by this run alone: `file` is its first opening.
UniqueFd WaitForTheLock(int folder, const std::string& name, UniqueFd file) {
  for (int attempt = 0;; ++attempt) {
    if (!file) file = OpenLockFile(folder, name);
    if (!file) throw FileFailure(errno);
    if (flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
      // A run that finished meanwhile removed the file it held: this one must lock the file
      // that has the name now.
      struct stat held {};
      struct stat named {};
      if (fstat(file.Get(), &held) == 0 &&
          fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
        return file;
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      throw FileFailure(errno);
    }
    if (attempt + 1 >= LOCK_TRIES) {
      throw RunTimeError(run_time_error_number::PERMISSION_DENIED, "is locked by another process");
    }
    file.Reset();
    PauseBeforeTheNextTry();
  }
}

}  // namespace

RunLock RunLock::Take(const struct stat& folder, const std::string& program) {
  RunLock lock;
  lock.name_ = LockFileName(folder);
  for (const PrivatePlace& place : PrivatePlacesOfUser(program)) {
    UniqueFd held = OpenPlace(place);
    if (!held) continue;
    UniqueFd file = OpenLockFile(held.Get(), lock.name_);
    if (!file) continue;
    lock.folder_ = std::move(held);
    lock.file_ = WaitForTheLock(lock.folder_.Get(), lock.name_, std::move(file));
    return lock;
  }
  lock.whyUnlocked_ = "ran without the runs' lock: none of " + PlacesTried(program) +
                      " is a folder of the running user's alone that takes its file";
  return lock;
}

RunLock::~RunLock() {
  if (file_) unlinkat(folder_.Get(), name_.c_str(), 0);
}

std::optional<std::string> RunLockPath(const struct stat& folder, const std::string& program) {
  const auto place = OpenPrivateFolder(program);
  if (!place) return std::nullopt;
  return place->second + "/" + LockFileName(folder);
}

}  // namespace platform
