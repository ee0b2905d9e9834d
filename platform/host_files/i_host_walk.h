// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The walk from held directories, one host name at a time: a symbolic link on the way is followed
// only when it belongs to the running user or to root (and has one name, unless it is the running
// user's own); run as root, nothing on a FUSE file system that another user mounted is used.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/io/i_unique_fd.h"

namespace platform {

// A directory held open (O_PATH), with its host path for notices ("/", "./", "/srv/bbs/").
struct HostDirectory {
  UniqueFd handle;
  std::string path;
};

// An entry reached with every link on the way followed: the directory that holds it, its name
// there ("." when a link led to a directory itself), a handle on it (O_PATH, never a link),
// its status and its host path.
struct HostEntry {
  HostDirectory directory;
  std::string name;
  UniqueFd handle;
  struct stat status {};
  std::string path;
};

// An entry as its directory's name was found: held (O_PATH, never followed) where it was found
// by opening its name, not yet checked; `held` is empty for a name found by listing the folder.
struct FoundEntry {
  std::string name;
  UniqueFd held;
};

// The root or the working directory.
HostDirectory OpenStartDirectory(bool fromRoot);

// The entry `name` (a host name) of `directory`, with its links followed: none when it, or
// what a link of it leads to, does not exist. Throws RunTimeError 75 for a link of another user,
// or one with more than one name that is not the running user's own (its cause names the link
// and its owner), and, run as root, for anything on a file system in user space (FUSE) that
// another user mounted; the mapped number of any other failure.
std::optional<HostEntry> ReachEntry(const HostDirectory& directory, const std::string& name);
// The same for an entry found, from the handle that holds it where it has one.
std::optional<HostEntry> ReachEntry(const HostDirectory& directory, FoundEntry found);

// The directory at an absolute host path, each component taken as spelled.
std::optional<HostDirectory> ReachHostDirectory(const std::string& path);

// The names in `directory` (without "." and ".."), in byte order. Throws the mapped number
// when it cannot be read.
std::vector<std::string> DirectoryEntries(const HostDirectory& directory);

// The entry `name` of `directory` held without being followed; empty when there is none. Held,
// not stat'ed: the status of a mount point would be asked of the file system mounted there, which
// may never answer.
UniqueFd HoldEntry(const HostDirectory& directory, const std::string& name);
// True when HoldEntry holds something.
bool EntryExists(const HostDirectory& directory, const std::string& name);

// The directory that an entry reached is, for walking on from it.
HostDirectory AsDirectory(HostEntry&& entry);

// The components of a host path; empty ones and "." dropped.
std::vector<std::string> HostComponents(const std::string& path);

// True when the running user may follow a link, or trust a file, that `owner` owns: it is the
// running user or root.
bool TrustedOwner(uid_t owner);

// "user 65534 (nobody)", or "user 1234" when the account has no name.
std::string OwnerText(uid_t owner);

// The name of the account `owner` as the host spells it; none when it has no account.
std::optional<std::string> AccountName(uid_t owner);

}  // namespace platform
