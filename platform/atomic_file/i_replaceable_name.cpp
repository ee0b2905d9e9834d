// SPDX-License-Identifier: GPL-2.0-or-later
// The final name's checks on Linux: the inode flags through FS_IOC_GETFLAGS, the sticky bit and
// the owners through fstat.
#include "platform/atomic_file/i_replaceable_name.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/host_files/i_user_file_systems.h"
#include "platform/host_files/path_parts.h"
#include "platform/io/i_unique_fd.h"

namespace platform {

namespace {

// The inode flags of an open file; none where the file system keeps none.
int InodeFlags(int fd) {
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return 0;
  return flags;
}

// What a flag of `flags` forbids a rename to do with the file, or nothing.
std::optional<std::string> Fixed(int flags) {
  if (flags & FS_IMMUTABLE_FL) return "immutable (chattr +i)";
  if (flags & FS_APPEND_FL) return "append-only (chattr +a)";
  return std::nullopt;
}

// The flags of `name` in `directory`, read only from a regular file or a folder: opening
// anything else could have effects of its own.
int FlagsOfEntry(int directory, const std::string& name, const struct stat& entry) {
  if (!S_ISREG(entry.st_mode) && !S_ISDIR(entry.st_mode)) return 0;
  const UniqueFd file(
      ::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  return file ? InodeFlags(file.Get()) : 0;
}

std::string FolderOf(const std::string& shownPath) {
  const std::string folder = SplitPath(shownPath).directory;
  return folder == "." && !shownPath.starts_with("./") ? "the current folder" : folder;
}

}  // namespace

Status CheckReplaceableName(int directory, const std::string& name, NewFileNaming naming,
                            const std::string& shownPath) {
  const std::string cannot = "cannot put a new file at " + shownPath + ": ";
  struct stat folder {};
  if (::fstat(directory, &folder) != 0) return Done{};  // the rename itself will tell
  // Held before anything is asked of it: a file system mounted at the name (which another user
  // may answer for, or never answer) is not asked anything, and no rename replaces it.
  const UniqueFd held(::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (held && OnAnotherMount(held.Get(), directory))
    return Failure{cannot + "a file system is mounted there"};
  struct stat target {};
  const bool exists = held && ::fstat(held.Get(), &target) == 0;
  const int folderFlags = InodeFlags(directory);
  if (folderFlags & FS_IMMUTABLE_FL)
    return Failure{cannot + "its folder " + FolderOf(shownPath) + " is " + *Fixed(folderFlags)};
  // In an append-only folder names come and never go: only an unnamed file that takes a free
  // name succeeds.
  if ((folderFlags & FS_APPEND_FL) && (exists || naming == NewFileNaming::Named))
    return Failure{cannot + "its folder " + FolderOf(shownPath) + " is " + *Fixed(folderFlags)};
  if (!exists) return Done{};
  if (const auto fixed = Fixed(FlagsOfEntry(directory, name, target)))
    return Failure{cannot + "the file there is " + *fixed};
  const uid_t user = ::geteuid();
  if ((folder.st_mode & S_ISVTX) && user != 0 && target.st_uid != user && folder.st_uid != user)
    return Failure{cannot + "the file there belongs to another user, in a sticky folder"};
  return Done{};
}

}  // namespace platform
