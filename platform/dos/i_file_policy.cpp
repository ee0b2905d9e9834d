// SPDX-License-Identifier: GPL-2.0-or-later
// Which host files kalendix may read and write: trust of what root reads, what may stand at the
// bulletin's name, and the lock that keeps runs apart.
#include "platform/dos/i_file_policy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/dos.h"
#include "platform/dos/error_mapping.h"
#include "platform/dos/i_dos_attributes.h"

namespace platform {

namespace {

using platform::dos_error::ACCESS_DENIED;
using platform::dos_error::PERMISSION_DENIED;

// How long a bulletin that another process holds locked is waited for: 500 tries, 10 ms apart.
constexpr int LOCK_TRIES = 500;
constexpr long LOCK_RETRY_NANOSECONDS = 10'000'000;

// What may be written at the bulletin's name, before it is opened for writing: a pipe, device
// or socket only when it is the running user's or root's; a regular file with more than one
// name only by its owner, and never by root, since whoever may write the bulletin's folder
// could have linked any file there (where the kernel lets them).
void RequireSafeToWrite(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) {
    if (!TrustedOwner(status.st_uid)) {
      throw RunTimeError(ACCESS_DENIED,
                         "is no regular file and belongs to " + OwnerText(status.st_uid));
    }
    return;
  }
  if (status.st_nlink > 1 && (status.st_uid != geteuid() || geteuid() == 0)) {
    throw RunTimeError(ACCESS_DENIED,
                       "has " + std::to_string(status.st_nlink) + " hard links and belongs to " +
                           OwnerText(status.st_uid) +
                           "; such a file is written only by its owner, never by root");
  }
}

// Waits, a bounded time, until this process alone holds the file; 70 when it stays locked.
void LockAlone(int fd) {
  for (int attempt = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; ++attempt) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw FileFailure(errno);
    if (attempt + 1 >= LOCK_TRIES) {
      throw RunTimeError(PERMISSION_DENIED, "is locked by another process");  // as DOS reports it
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
    throw RunTimeError(ACCESS_DENIED, "is read-only");
  }
  LockAlone(fd);
  if (ftruncate(fd, 0) != 0) throw FileFailure(errno);
}

}  // namespace

UniqueFd OpenReached(const HostEntry& entry, int flags) {
  UniqueFd fd(openat(entry.directory.handle.Get(), entry.name.c_str(),
                     flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) throw FileFailure(errno);
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0) throw FileFailure(errno);
  if (!SameFile(status, entry.status)) {
    throw RunTimeError(ACCESS_DENIED, "was replaced while it was being opened");
  }
  return fd;
}

void RequireTrustedToRead(const struct stat& status) {
  if (geteuid() != 0) return;
  if (status.st_uid != 0)
    throw RunTimeError(ACCESS_DENIED, "belongs to " + OwnerText(status.st_uid) + ", not to root");
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    throw RunTimeError(ACCESS_DENIED, "may be written by its group or by others");
  }
}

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

}  // namespace platform
