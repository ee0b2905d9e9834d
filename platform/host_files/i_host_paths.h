// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Host paths (absolute or relative) that the tools read and write. Run as root, each path is
// walked from held directories one component at a time, as kalendix walks its own (ReachEntry):
// a symbolic link of another user on any step, also inside what a link leads to, is refused,
// naming the link and its owner, so that a board user's link cannot make root read a file only
// root may read, or write where only root may. Other users' runs resolve paths as the system
// does: the kernel already keeps them to what they may reach.

#include <string>

#include "platform/io/i_unique_fd.h"
#include "platform/result.h"

namespace platform {

// A directory held open (O_RDONLY, so usable for openat, renameat and its flags) and the name
// of an entry in it.
struct HeldPlace {
  UniqueFd directory;
  std::string name;
};

// True when the rules of the walk apply: the program runs as root.
bool HoldsLinksToTheirOwners();

// The file at `path`, opened for reading without waiting for a FIFO's writer (reads then block
// as usual). Run as root, a file with more than one name, a FIFO, a socket or a device is
// refused, named with the reason (platform/host_files/i_file_policy.h). The process's own
// descriptors (/dev/stdin, /dev/fd/N, /proc/self/fd/N) are opened as named: what they hold is
// the caller's own choice.
Result<UniqueFd> OpenHostFileToRead(const std::string& path);

// A file opened for reading, and the folder that holds it (its links followed) with its name
// there: what a check of the folder and the file is made on, and what the file is then read from
// and replaced in, so that nothing is reached by name a second time.
struct OpenedHostFile {
  UniqueFd file;
  HeldPlace place;
};

// The file at `path` opened as OpenHostFileToRead opens it (the process's own descriptors
// excepted), with its place.
Result<OpenedHostFile> OpenHostFileWithPlace(const std::string& path);

// The directory that holds the last component of `path`, and that component as spelled: where a
// new file takes the name (a link standing at the name itself is replaced, not followed).
Result<HeldPlace> ReachPlaceToWrite(const std::string& path);

// The existing file that `path` names, its links followed: the directory it lies in and its own
// name there, so that it can be replaced while a link to it stays.
Result<HeldPlace> ReachFileToReplace(const std::string& path);

// The directory at `path`; with `make`, made with its missing parents first.
Result<UniqueFd> ReachDirectoryToWrite(const std::string& path, bool make);

}  // namespace platform
