// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// File systems whose owners, links and answers the user who mounted them decides (FUSE), told
// without asking the file system itself anything.

#include <optional>
#include <string>

namespace platform {

// The type of the file system that holds the open (or O_PATH) descriptor `fd` ("fuse.sshfs",
// "fuseblk") when it is one in user space; none otherwise. Read from /proc/self/fdinfo and
// /proc/self/mountinfo, so that a file system that never answers cannot hold the caller up;
// only where /proc cannot tell is the file system asked (fstatfs).
std::optional<std::string> UserFileSystemOf(int fd);

}  // namespace platform
