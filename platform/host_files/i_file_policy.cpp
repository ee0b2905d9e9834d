// SPDX-License-Identifier: GPL-2.0-or-later
// Which host files may be read and written, and the opening of an entry as the one checked.
#include "platform/host_files/i_file_policy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_files/i_same_file.h"
#include "platform/run_time_error/error_mapping.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {

using platform::run_time_error_number::ACCESS_DENIED;

// Judges a status alone and opens nothing. A directory passes all three checks, so a caller that
// needs a file must rule it out itself.
void RequireSafeToWrite(const struct stat& status) {
  if (S_ISBLK(status.st_mode) || S_ISCHR(status.st_mode)) {
    throw RunTimeError(ACCESS_DENIED, "is a device; a bulletin is never written onto one");
  }
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode) && !TrustedOwner(status.st_uid)) {
    throw RunTimeError(ACCESS_DENIED,
                       "is no regular file and belongs to " + OwnerText(status.st_uid));
  }
  // Directories are left out because their link count commonly exceeds one. A file of user 1000
  // with two names passes when user 1000 runs this, and fails for user 1001 and for root, even if
  // root owns it.
  if (!S_ISDIR(status.st_mode) && status.st_nlink > 1 &&
      (status.st_uid != geteuid() || geteuid() == 0)) {
    throw RunTimeError(ACCESS_DENIED,
                       "has " + std::to_string(status.st_nlink) + " hard links and belongs to " +
                           OwnerText(status.st_uid) +
                           "; such a file is written only by its owner, never by root");
  }
}

UniqueFd TryOpenReached(const HostEntry& entry, int flags) {
  // The name is looked up in the held directory, so renaming a parent folder cannot lead
  // elsewhere. O_NOCTTY keeps a terminal from becoming the controlling one.
  UniqueFd fd(openat(entry.directory.handle.Get(), entry.name.c_str(),
                     flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    // Gone, or a link by now (O_NOFOLLOW).
    if (errno == ENOENT || errno == ELOOP) return UniqueFd();
    throw FileFailure(errno);
  }
  struct stat status {};
  // Asks the open descriptor and not the name, so a swap after the open cannot alter the answer.
  if (fstat(fd.Get(), &status) != 0) throw FileFailure(errno);
  if (!SameFile(status, entry.status)) return UniqueFd();
  return fd;
}

UniqueFd OpenReached(const HostEntry& entry, int flags) {
  UniqueFd fd = TryOpenReached(entry, flags);
  if (!fd) throw RunTimeError(ACCESS_DENIED, "was replaced while it was being opened");
  return fd;
}

void RequireSafeToReadAsRoot(const struct stat& status) {
  if (geteuid() != 0) return;
  if (S_ISBLK(status.st_mode) || S_ISCHR(status.st_mode))
    throw RunTimeError(ACCESS_DENIED, "is a device; root reads none");
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    throw RunTimeError(ACCESS_DENIED, "is a pipe of " + OwnerText(status.st_uid) +
                                          "; root reads none, as its writer decides whether it "
                                          "ever answers");
  }
  if (!S_ISDIR(status.st_mode) && status.st_nlink > 1) {
    throw RunTimeError(ACCESS_DENIED, "has " + std::to_string(status.st_nlink) +
                                          " hard links and belongs to " + OwnerText(status.st_uid) +
                                          "; root reads no file with more than one name");
  }
}

void RequireTrustedToRead(const struct stat& status) {
  if (geteuid() != 0) return;
  // Comes first so that a device, a pipe or a file with several names gets its own reason, whoever
  // owns it.
  RequireSafeToReadAsRoot(status);
  if (status.st_uid != 0) {
    RunTimeError refused(ACCESS_DENIED, "belongs to " + OwnerText(status.st_uid) + ", not to root");
    // Stays empty when the owner's number has no account name.
    refused.runAs = AccountName(status.st_uid).value_or("");
    throw refused;
  }
  // Reached only for files of root: mode 0644 passes, 0664 and 0646 do not.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    throw RunTimeError(ACCESS_DENIED, "may be written by its group or by others");
  }
}

}  // namespace platform
