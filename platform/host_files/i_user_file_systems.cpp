// SPDX-License-Identifier: GPL-2.0-or-later
// File systems in user space told apart through /proc/self/fdinfo (the descriptor's mount) and
// /proc/self/mountinfo (that mount's type and its user_id option), with fstatfs where /proc is
// missing.
#include "platform/host_files/i_user_file_systems.h"

#include <sys/vfs.h>

#include <fstream>
#include <sstream>

namespace platform {

namespace {

constexpr long FUSE_MAGIC = 0x65735546;
constexpr std::string_view USER_ID_OPTION = "user_id=";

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

// The user_id= value among a mount's comma-separated options.
std::optional<uid_t> UserIdOption(const std::string& options) {
  std::istringstream list(options);
  std::string option;
  while (std::getline(list, option, ',')) {
    if (!option.starts_with(USER_ID_OPTION)) continue;
    try {
      return static_cast<uid_t>(std::stoul(option.substr(USER_ID_OPTION.size())));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct MountKind {
  std::string type;
  std::string options;
};

// The type and the file system's own options of the mount `id`: the first and third fields after
// the " - " of its mountinfo line.
std::optional<MountKind> MountKindOf(const std::string& id) {
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string field;
    if (!(fields >> field) || field != id) continue;
    while (fields >> field && field != "-") {
    }
    MountKind kind;
    std::string source;
    if (!(fields >> kind.type)) return std::nullopt;
    fields >> source >> kind.options;
    return kind;
  }
  return std::nullopt;
}

}  // namespace

std::optional<UserFileSystem> UserFileSystemOf(int fd) {
  std::optional<MountKind> kind;
  if (const std::optional<std::string> id = MountIdOf(fd)) kind = MountKindOf(*id);
  if (!kind) {
    struct statfs status {};
    if (fstatfs(fd, &status) != 0 || status.f_type != FUSE_MAGIC) return std::nullopt;
    return UserFileSystem{"fuse", std::nullopt};
  }
  if (!IsUserFileSystemType(kind->type)) return std::nullopt;
  return UserFileSystem{kind->type, UserIdOption(kind->options)};
}

}  // namespace platform
