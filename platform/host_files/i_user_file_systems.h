// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// File systems whose owners, links and answers the user who mounted them decides (FUSE), told
// without asking the file system itself anything.

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

struct UserFileSystem {
  std::string type;                // "fuse.sshfs", "fuseblk"
  std::optional<uid_t> mountedBy;  // the user whose program answers for it, where known
};

// The file system in user space that holds the open (or O_PATH) descriptor `fd`; none when it is
// another kind. Its mount is told by statx (which asks the file system nothing) or
// /proc/self/fdinfo, the mount's kind by /proc/self/mountinfo, so that a file system that never
// answers cannot hold the caller up; only where /proc cannot tell is the file system asked
// (fstatfs), and its user is then unknown.
std::optional<UserFileSystem> UserFileSystemOf(int fd);

// True when the descriptors `fd` and `other` (open or O_PATH) lie on different mounts, told as
// above without asking either file system (false where neither statx nor /proc can tell): an entry
// that is a mount point is on another mount than its folder, and what is mounted there is not to be
// asked anything.
bool OnAnotherMount(int fd, int other);

}  // namespace platform
