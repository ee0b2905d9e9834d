// SPDX-License-Identifier: GPL-2.0-or-later
// File systems in user space told apart through statx or /proc/self/fdinfo (the descriptor's
// mount) and /proc/self/mountinfo (that mount's type and its user_id option), with fstatfs where
// /proc is missing; where the kernel has statmount, the mount table is read only for a FUSE mount.
// The mount table is read once and kept open: the kernel marks it when a mount is made, removed or
// changed, and only then is it read again.
#include "platform/host_files/i_user_file_systems.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/io/i_unique_fd.h"

namespace platform {

namespace {

constexpr long FUSE_MAGIC = 0x65735546;
constexpr std::string_view USER_ID_OPTION = "user_id=";

bool IsUserFileSystemType(const std::string& type) {
  return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
}

// All that is left to read from the open file `fd`; none when a read fails.
std::optional<std::string> ReadRest(int fd) {
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// The next blank-separated word of `rest`, which moves past it; empty at the end.
std::string_view NextWord(std::string_view& rest) {
  constexpr std::string_view BLANKS = " \t\n\v\f\r";
  const std::size_t start = std::min(rest.find_first_not_of(BLANKS), rest.size());
  rest.remove_prefix(start);
  const std::size_t end = std::min(rest.find_first_of(BLANKS), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// The next line of `rest` (without its line feed), which moves past it.
std::string_view NextLine(std::string_view& rest) {
  const std::size_t end = std::min(rest.find('\n'), rest.size());
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return line;
}

// The mount ID that /proc/self/fdinfo gives for the descriptor; none when /proc cannot tell.
std::optional<std::string> MountIdInProc(int fd) {
  const UniqueFd info(
      open(("/proc/self/fdinfo/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC));
  if (!info) return std::nullopt;
  const std::optional<std::string> text = ReadRest(info.Get());
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  for (;;) {
    const std::string_view key = NextWord(rest);
    const std::string_view value = NextWord(rest);
    if (value.empty()) return std::nullopt;
    if (key == "mnt_id:") return std::string(value);
  }
}

// The mount ID of the descriptor: from statx, which asks for nothing but the mount and tells the
// file system not to be asked (a FUSE file system that does not let the caller in refuses it
// outright), else from /proc; none when neither can tell. For an ID of 0 /proc is asked too: an
// emulator (qemu-user) may pass statx's mask on without the ID.
std::optional<std::string> MountIdOf(int fd) {
  struct statx status {};
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &status) == 0 &&
      (status.stx_mask & STATX_MNT_ID) != 0 && status.stx_mnt_id != 0)
    return std::to_string(status.stx_mnt_id);
  return MountIdInProc(fd);
}

// What the kernel's statmount (Linux 6.8 on) tells of a mount, asking its file system nothing.
struct MountBasics {
  std::uint64_t magic = 0;        // the file system's, as fstatfs would give it
  std::uint32_t mountinfoId = 0;  // the mount's ID in /proc/self/mountinfo
};

#if defined(__NR_statmount)
constexpr long STATMOUNT_CALL = __NR_statmount;
#elif (defined(__x86_64__) && !defined(__ILP32__)) || defined(__i386__) || defined(__aarch64__) || \
    defined(__arm__) || defined(__riscv) || defined(__s390__) || defined(__powerpc__)
constexpr long STATMOUNT_CALL = 457;  // one number on these architectures
#else
constexpr long STATMOUNT_CALL = -1;
#endif
constexpr unsigned STATX_UNIQUE_MOUNT_ID = 0x4000;    // STATX_MNT_ID_UNIQUE
constexpr std::uint64_t STATMOUNT_SUPER_BLOCK = 0x1;  // STATMOUNT_SB_BASIC
constexpr std::uint64_t STATMOUNT_MOUNT = 0x2;        // STATMOUNT_MNT_BASIC

// The request and the start of the answer, laid out as <linux/mount.h> has them.
struct MountIdRequest {
  std::uint32_t size;
  std::uint32_t spare;
  std::uint64_t mountId;
  std::uint64_t parameter;
};
struct MountStatus {
  std::uint32_t size;
  std::uint32_t options;
  std::uint64_t mask;
  std::uint32_t deviceMajor;
  std::uint32_t deviceMinor;
  std::uint64_t magic;
  std::uint32_t flags;
  std::uint32_t type;
  std::uint64_t mountId;
  std::uint64_t parentId;
  std::uint32_t mountinfoId;
  std::uint32_t mountinfoParentId;
  std::uint64_t rest[56];  // to the 512 bytes of the kernel's struct, before its strings
};

// What statmount tells of the mount with the unique ID `id`; none where it cannot tell.
std::optional<MountBasics> AskStatmount(std::uint64_t id) {
  const MountIdRequest request{sizeof(MountIdRequest), 0, id,
                               STATMOUNT_SUPER_BLOCK | STATMOUNT_MOUNT};
  MountStatus answer{};
  if (syscall(STATMOUNT_CALL, &request, &answer, sizeof answer, 0) != 0) return std::nullopt;
  const std::uint64_t wanted = STATMOUNT_SUPER_BLOCK | STATMOUNT_MOUNT;
  if ((answer.mask & wanted) != wanted) return std::nullopt;
  return MountBasics{answer.magic, answer.mountinfoId};
}

// The basics of the mount that holds `fd`; none where the kernel cannot tell them (an older one,
// a filter that refuses the call, a FUSE file system that does not let the caller in). Each
// mount is asked about once: the kernel never gives its unique ID to another mount.
std::optional<MountBasics> MountBasicsOf(int fd) {
  if (STATMOUNT_CALL < 0) return std::nullopt;
  struct statx status {};
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_UNIQUE_MOUNT_ID, &status) != 0 ||
      (status.stx_mask & STATX_UNIQUE_MOUNT_ID) == 0 || status.stx_mnt_id == 0)
    return std::nullopt;
  static std::mutex lock;
  static std::unordered_map<std::uint64_t, MountBasics> known;
  const std::lock_guard<std::mutex> hold(lock);
  if (const auto found = known.find(status.stx_mnt_id); found != known.end()) return found->second;
  const std::optional<MountBasics> basics = AskStatmount(status.stx_mnt_id);
  if (basics) known.emplace(status.stx_mnt_id, *basics);
  return basics;
}

// The user_id= value among a mount's comma-separated options.
std::optional<uid_t> UserIdOption(const std::string& options) {
  std::string_view rest = options;
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const std::string_view option = rest.substr(0, comma);
    rest.remove_prefix(std::min(comma + 1, rest.size()));
    if (!option.starts_with(USER_ID_OPTION)) continue;
    try {
      return static_cast<uid_t>(std::stoul(std::string(option.substr(USER_ID_OPTION.size()))));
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

// Each mount's type and its file system's own options, by mount ID: the first field of a
// mountinfo line, and the first and third fields after its " - ".
std::unordered_map<std::string, MountKind> ParseMountTable(const std::string& text) {
  std::unordered_map<std::string, MountKind> kinds;
  std::string_view lines = text;
  while (!lines.empty()) {
    std::string_view fields = NextLine(lines);
    const std::string_view id = NextWord(fields);
    if (id.empty()) continue;
    for (std::string_view field = NextWord(fields); !field.empty() && field != "-";)
      field = NextWord(fields);
    const std::string_view type = NextWord(fields);
    if (type.empty()) continue;
    NextWord(fields);  // the source
    kinds.try_emplace(std::string(id), MountKind{std::string(type), std::string(NextWord(fields))});
  }
  return kinds;
}

// /proc/self/mountinfo, read when first asked and again only once the kernel has marked the open
// file (POLLPRI): a mount made, removed or changed in this mount namespace since it was opened.
// A descriptor holds its mount, so a mount ID asked about while the mark is clear is one that
// the table read names, never one given again to a later mount.
class MountTable {
 public:
  std::optional<MountKind> KindOf(const std::string& id) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (!file_ || Changed()) Read();
    const auto found = kinds_.find(id);
    if (found == kinds_.end()) return std::nullopt;
    return found->second;
  }

 private:
  bool Changed() const {
    pollfd watch{file_.Get(), POLLPRI, 0};
    return poll(&watch, 1, 0) != 0 && (watch.revents & (POLLPRI | POLLERR | POLLNVAL)) != 0;
  }

  void Read() {
    kinds_.clear();
    file_ = UniqueFd(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!file_) return;
    const std::optional<std::string> text = ReadRest(file_.Get());
    if (!text) {
      file_ = UniqueFd();
      return;
    }
    kinds_ = ParseMountTable(*text);
  }

  std::mutex lock_;
  UniqueFd file_;
  std::unordered_map<std::string, MountKind> kinds_;
};

MountTable& Mounts() {
  static MountTable table;
  return table;
}

}  // namespace

std::optional<UserFileSystem> UserFileSystemOf(int fd) {
  std::optional<MountKind> kind;
  if (const std::optional<MountBasics> basics = MountBasicsOf(fd)) {
    if (basics->magic != FUSE_MAGIC) return std::nullopt;
    kind = Mounts().KindOf(std::to_string(basics->mountinfoId));
    if (!kind) return UserFileSystem{"fuse", std::nullopt};
  } else if (const std::optional<std::string> id = MountIdOf(fd)) {
    kind = Mounts().KindOf(*id);
  }
  if (!kind) {
    struct statfs status {};
    if (fstatfs(fd, &status) != 0 || status.f_type != FUSE_MAGIC) return std::nullopt;
    return UserFileSystem{"fuse", std::nullopt};
  }
  if (!IsUserFileSystemType(kind->type)) return std::nullopt;
  return UserFileSystem{kind->type, UserIdOption(kind->options)};
}

bool OnAnotherMount(int fd, int other) {
  const std::optional<std::string> first = MountIdOf(fd);
  const std::optional<std::string> second = MountIdOf(other);
  return first && second && first != second;
}

}  // namespace platform
