// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// DOS names resolved on the host file system from directory handles, one component at a time:
// each is taken as spelled, else in upper case, else matched case-insensitively, and a symbolic
// link on the way is followed only when it belongs to the running user or to root (and has one
// name, unless it is the running user's own); run as root, nothing on a FUSE file system that
// another user mounted is used.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_path.h"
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

// The root or the working directory.
HostDirectory OpenStartDirectory(bool fromRoot);

// The name of the entry in `directory` that the DOS name `name` (code page 437) means: the
// spelling `typed` (the host bytes the name was typed in, when it came from the command line),
// else the spelling given, else its upper case, else the first (in byte order) entry whose code
// page 437 form (converted from UTF-8 where it can be, else its bytes) matches it under the code
// page's case fold; none when there is no such entry.
std::optional<std::string> FindEntry(const HostDirectory& directory, const std::string& name,
                                     const std::string& typed = {});

// Component `index` of `typed`, the host spelling of the DOS path `path`; empty when there is
// none or the two do not have the same components.
std::string TypedComponent(const DosPath& path, const DosPath* typed, std::size_t index);

// The entry `name` (a host name) of `directory`, with its links followed: none when it, or
// what a link of it leads to, does not exist. Throws RunTimeError 75 for a link of another user,
// or one with more than one name that is not the running user's own (its cause names the link
// and its owner), and, run as root, for anything on a file system in user space (FUSE) that
// another user mounted; the mapped number of any other failure.
std::optional<HostEntry> ReachEntry(const HostDirectory& directory, const std::string& name);

// The directory that the first `count` components of `path` lead to; none when one of them is
// missing or no directory. Other failures throw as reachEntry does. `typed`, when given, is the
// same path in the host bytes it was typed in, whose components are looked for first.
std::optional<HostDirectory> ReachDosDirectory(const DosPath& path, std::size_t count,
                                               const DosPath* typed = nullptr);

// The directory at an absolute host path, each component taken as spelled.
std::optional<HostDirectory> ReachHostDirectory(const std::string& path);

// The names in `directory` (without "." and ".."), in byte order. Throws the mapped number
// when it cannot be read.
std::vector<std::string> DirectoryEntries(const HostDirectory& directory);

// True for a regular file whose name in its directory (`entryName`, the link's own name for a
// link) does not begin with '.' and that is not marked hidden or system in its user.DOSATTRIB
// extended attribute.
bool IsOrdinaryFile(const std::string& entryName, const HostEntry& entry);

// True when the running user may follow a link, or trust a file, that `owner` owns: it is the
// running user or root.
bool TrustedOwner(uid_t owner);

// "user 65534 (nobody)", or "user 1234" when the account has no name.
std::string OwnerText(uid_t owner);

}  // namespace platform
