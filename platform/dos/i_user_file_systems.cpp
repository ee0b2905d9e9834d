// SPDX-License-Identifier: GPL-2.0-or-later
// File systems in user space told apart through /proc/self/fdinfo (the descriptor's mount) and
// /proc/self/mountinfo (that mount's type), with fstatfs where /proc is missing.
#include "platform/dos/i_user_file_systems.h"

#include <sys/vfs.h>

#include <fstream>
#include <sstream>

namespace platform {

namespace {

constexpr long FUSE_MAGIC = 0x65735546;

bool IsUserFileSystemType(const std::string& type) {
  return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
}

// The mount ID that /proc gives for the descriptor; none when /proc cannot tell.
std::optional<std::string> MountIdOf(int fd) {
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
  std::string key;
  std::string value;
  while (info >> key >> value) {
    if (key == "mnt_id:") return value;
  }
  return std::nullopt;
}

// The file system type of the mount `id`: the field after the " - " of its mountinfo line.
std::optional<std::string> MountTypeOf(const std::string& id) {
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string field;
    if (!(fields >> field) || field != id) continue;
    while (fields >> field && field != "-") {
    }
    if (fields >> field) return field;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> UserFileSystemOf(int fd) {
  std::optional<std::string> type;
  if (const std::optional<std::string> id = MountIdOf(fd)) type = MountTypeOf(*id);
  if (!type) {
    struct statfs status {};
    if (fstatfs(fd, &status) != 0 || status.f_type != FUSE_MAGIC) return std::nullopt;
    return "fuse";
  }
  if (!IsUserFileSystemType(*type)) return std::nullopt;
  return type;
}

}  // namespace platform
