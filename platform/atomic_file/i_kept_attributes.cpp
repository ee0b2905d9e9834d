// SPDX-License-Identifier: GPL-2.0-or-later
// Copying the kept extended attributes between two open files with flistxattr, fgetxattr and
// fsetxattr, and the owner and permissions with fchown and fchmod.
#include "platform/atomic_file/i_kept_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

bool IsKept(std::string_view name) {
  return name.starts_with("user.") || name == "system.posix_acl_access" ||
         name == "security.capability";
}

// How often a list or a value that grew between the size asked and the read is asked again: a
// file system that always answers ERANGE, or a value that never stops growing, is given up on.
constexpr int GROWING_READS = 16;

// The whole value of a list or an attribute, read again while it grows between the size asked
// and the read; false with errno set on failure (ERANGE when it kept growing).
template <typename Read>
bool ReadGrowing(std::vector<char>& into, const Read& read) {
  for (int attempt = 0; attempt < GROWING_READS; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    into.resize(static_cast<std::size_t>(size));
    const ssize_t got = read(into.data(), into.size());
    if (got >= 0) {
      into.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  errno = ERANGE;
  return false;
}

}  // namespace

Status CopyKeptAttributes(int from, int to, const std::string& shownPath) {
  std::vector<char> names;
  if (!ReadGrowing(names,
                   [&](char* list, std::size_t size) { return ::flistxattr(from, list, size); })) {
    // A file system without extended attributes has none to keep.
    if (errno == ENOTSUP) return Done{};
    return Failure{"cannot read the extended attributes of " + shownPath + ": " +
                   std::strerror(errno)};
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    if (!IsKept(name)) continue;
    const auto cannotKeep = [&] {
      return Failure{"cannot keep the attribute " + name + " of " + shownPath + ": " +
                     std::strerror(errno)};
    };
    if (!ReadGrowing(value, [&](char* bytes, std::size_t size) {
          return ::fgetxattr(from, name.c_str(), bytes, size);
        })) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return cannotKeep();
    }
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return cannotKeep();
  }
  return Done{};
}

Status KeepOwnerAndPermissions(int from, const struct stat& old, int to,
                               const std::string& shownPath, SpecialBits special) {
  // Keeping the owner is a courtesy; the content and permissions are what matter. Only what
  // differs is asked for, so that a replacement by the file's own user, in its own group, needs
  // no change of owner at all (a sandboxed service may not be allowed one).
  const bool root = ::geteuid() == 0;
  struct stat made {};
  if (::fstat(to, &made) != 0)
    return Failure{"cannot write " + shownPath + ": " + std::strerror(errno)};
  if (made.st_gid != old.st_gid || (root && made.st_uid != old.st_uid)) {
    Ignore(::fchown(to, root ? old.st_uid : static_cast<uid_t>(-1), old.st_gid));
    if (::fstat(to, &made) != 0)
      return Failure{"cannot write " + shownPath + ": " + std::strerror(errno)};
  }
  const bool ownerKept = made.st_uid == old.st_uid;
  const bool groupKept = made.st_gid == old.st_gid;
  mode_t mode = old.st_mode & 0777;
  if (!groupKept) mode &= ~static_cast<mode_t>(S_IRWXG);
  if (special == SpecialBits::WhereOwnerKept && ownerKept && groupKept)
    mode |= old.st_mode & (S_ISUID | S_ISGID | S_ISVTX);
  if (::fchmod(to, mode) != 0)
    return Failure{"cannot write " + shownPath + ": " + std::strerror(errno)};
  return CopyKeptAttributes(from, to, shownPath);
}

}  // namespace platform
