// SPDX-License-Identifier: GPL-2.0-or-later
// The runs' lock: flock on a file of the running user's, in a folder of that user's alone.
#include "platform/host_files/i_run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/host_files/i_same_file.h"
#include "platform/run_time_error/error_mapping.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

// How long a lock that another run holds is waited for: 500 tries, 10 ms apart.
constexpr int LOCK_TRIES = 500;
constexpr long LOCK_RETRY_NANOSECONDS = 10'000'000;
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The running user's own: owned by them, and no one else may write it (a private folder is also
// closed to others' reading, so that no one else can open a lock file in it).
bool IsOwnFolder(const struct stat& status, mode_t closedTo) {
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & closedTo) == 0;
}

struct PrivatePlace {
  std::string parent;
  std::string name;
  bool parentMustBeOwn;  // else a sticky folder that every user may write, as /run/lock
};

std::optional<PrivatePlace> PrivatePlaceOfUser() {
  if (geteuid() == 0) return PrivatePlace{"/run", "kalendix", true};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return PrivatePlace{runtime, "kalendix", true};
  return PrivatePlace{"/run/lock", "kalendix-" + std::to_string(geteuid()), false};
}

// The private folder, made (mode 700) when missing; none when it is missing and cannot be made,
// or what stands there is not the running user's alone.
std::optional<std::pair<UniqueFd, std::string>> OpenPrivateFolder() {
  const std::optional<PrivatePlace> place = PrivatePlaceOfUser();
  if (!place) return std::nullopt;
  const UniqueFd parent(::open(place->parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat parentStatus {};
  if (!parent || fstat(parent.Get(), &parentStatus) != 0) return std::nullopt;
  const bool trustedParent = place->parentMustBeOwn ? IsOwnFolder(parentStatus, S_IWGRP | S_IWOTH)
                                                    : S_ISDIR(parentStatus.st_mode) &&
                                                          (parentStatus.st_mode & S_ISVTX) != 0 &&
                                                          parentStatus.st_uid == 0;
  if (!trustedParent) return std::nullopt;
  if (mkdirat(parent.Get(), place->name.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::nullopt;
  }
  UniqueFd folder(openat(parent.Get(), place->name.c_str(), FOLDER_FLAGS));
  struct stat status {};
  if (!folder || fstat(folder.Get(), &status) != 0 || !IsOwnFolder(status, S_IRWXG | S_IRWXO)) {
    return std::nullopt;
  }
  const std::string separator = place->parent.ends_with('/') ? "" : "/";
  return std::pair{std::move(folder), place->parent + separator + place->name};
}

std::string LockFileName(const struct stat& folder) {
  return std::to_string(folder.st_dev) + "." + std::to_string(folder.st_ino) + ".lock";
}

void PauseBeforeTheNextTry() {
  timespec pause{0, LOCK_RETRY_NANOSECONDS};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

RunLock RunLock::Take(const struct stat& folder) {
  RunLock lock;
  auto place = OpenPrivateFolder();
  if (!place) return lock;
  lock.folder_ = std::move(place->first);
  lock.name_ = LockFileName(folder);
  for (int attempt = 0;; ++attempt) {
    UniqueFd file(openat(lock.folder_.Get(), lock.name_.c_str(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (!file) throw FileFailure(errno);
    if (flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
      // A run that finished meanwhile removed the file it held: this one must lock the file
      // that has the name now.
      struct stat held {};
      struct stat named {};
      if (fstat(file.Get(), &held) == 0 &&
          fstatat(lock.folder_.Get(), lock.name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          SameFile(held, named)) {
        lock.file_ = std::move(file);
        return lock;
      }
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      throw FileFailure(errno);
    }
    if (attempt + 1 >= LOCK_TRIES) {
      throw RunTimeError(run_time_error_number::PERMISSION_DENIED, "is locked by another process");
    }
    PauseBeforeTheNextTry();
  }
}

RunLock::~RunLock() {
  if (file_) unlinkat(folder_.Get(), name_.c_str(), 0);
}

std::optional<std::string> RunLockPath(const struct stat& folder) {
  const auto place = OpenPrivateFolder();
  if (!place) return std::nullopt;
  return place->second + "/" + LockFileName(folder);
}

}  // namespace platform
