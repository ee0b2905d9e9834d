// SPDX-License-Identifier: GPL-2.0-or-later
// The walk from held directories, links held to their owner.
#include "platform/host_files/i_host_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/cp437/cp437.h"
#include "platform/host_files/i_user_file_systems.h"
#include "platform/run_time_error/error_mapping.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

// As many links as the kernel itself follows in one path.
constexpr int MOST_LINKS = 40;
// O_PATH together with O_NOFOLLOW yields a handle on a link itself instead of failing, and holding
// a FIFO or a device this way does not open it for input or output.
constexpr int HOLD_FLAGS = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// What a missing entry looks like: no such name, a file where a directory was expected, a name
// longer than the system takes.
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

struct stat StatusOf(const UniqueFd& handle) {
  struct stat status {};
  if (fstat(handle.Get(), &status) != 0) throw FileFailure(errno);
  return status;
}

// An entry owns the directory it lies in, while the caller goes on using its own handle, so each
// needs a descriptor of its own.
HostDirectory Duplicate(const HostDirectory& directory) {
  UniqueFd copy(fcntl(directory.handle.Get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) throw FileFailure(errno);
  return {std::move(copy), directory.path};
}

std::string LinkTarget(const UniqueFd& link) {
  std::string target(PATH_MAX, '\0');
  // The empty name makes the call read the link that the handle holds, not whatever stands at its
  // name by now.
  const ssize_t length = readlinkat(link.Get(), "", target.data(), target.size());
  if (length < 0) throw FileFailure(errno);
  // readlinkat cuts a long target short without an error, so a completely filled buffer counts as
  // too long.
  if (static_cast<std::size_t>(length) >= target.size()) throw FileFailure(ENAMETOOLONG);
  target.resize(static_cast<std::size_t>(length));
  return target;
}

RunTimeError RefusedLink(const std::string& path, uid_t owner) {
  return RunTimeError(run_time_error_number::ACCESS_DENIED,
                      "is reached through " + HostTextAsCp437(path) + ", a symbolic link of " +
                          OwnerText(owner) +
                          "; only links of root and of the running user are followed");
}

// A link is followed when root or the running user owns it; one with more than one name (a hard
// link to a link, which whoever may write its folder could have made of anyone's link) only
// when it is the running user's own, and never by root.
void RequireFollowable(const std::string& path, const struct stat& link) {
  if (!TrustedOwner(link.st_uid)) throw RefusedLink(path, link.st_uid);
  // A link of root's with two names is refused to everyone: to other users because it is not
  // theirs, to root by the second half.
  if (link.st_nlink > 1 && (link.st_uid != geteuid() || geteuid() == 0)) {
    throw RunTimeError(run_time_error_number::ACCESS_DENIED,
                       "is reached through " + HostTextAsCp437(path) + ", a symbolic link with " +
                           std::to_string(link.st_nlink) + " names of " + OwnerText(link.st_uid) +
                           "; such a link is followed only by its owner, never by root");
  }
}

// Run as root, nothing on a file system in user space that another user mounted is used: that
// user decides what it reports (owners, links) and whether it answers at all, so not even an
// entry's status is asked of it.
void RequireOwnFileSystem(const UniqueFd& handle, const std::string& path) {
  if (geteuid() != 0) return;
  const std::optional<UserFileSystem> system = UserFileSystemOf(handle.Get());
  // An empty system passes, and so does a mount by root. When the mounter is unknown, mountedBy is
  // empty and not equal to 0, so the entry is refused and the message leaves the mounter out.
  if (!system || system->mountedBy == 0u) return;
  const std::string mounter =
      system->mountedBy ? ", mounted by " + OwnerText(*system->mountedBy) : "";
  throw RunTimeError(run_time_error_number::ACCESS_DENIED,
                     "is reached through " + HostTextAsCp437(path) +
                         ", on a file system in user space (" + HostTextAsCp437(system->type) +
                         mounter +
                         ") whose owners and links its user decides; root uses nothing there");
}

// Declared ahead because Reach and FollowLink call each other. linksLeft is passed by reference,
// so links nested inside link targets all draw on one budget.
std::optional<HostEntry> Reach(const HostDirectory& directory, const std::string& name,
                               int& linksLeft, UniqueFd handle = {});

// Where the link `link` (at `path`, in `directory`) leads.
std::optional<HostEntry> FollowLink(const HostDirectory& directory, const UniqueFd& link,
                                    int& linksLeft) {
  // With a budget of 40 the fortieth link is still followed and the next one throws, which also
  // ends links that lead in a circle.
  if (--linksLeft < 0) throw FileFailure(ELOOP);
  const std::string target = LinkTarget(link);
  // A relative target starts in the folder that holds the link. It gets a duplicate because
  // current is replaced at each step below.
  HostDirectory current = target.starts_with('/') ? OpenStartDirectory(true) : Duplicate(directory);
  const std::vector<std::string> components = HostComponents(target);
  // A target such as "/" or "." has no components and means the start directory itself, returned
  // as its own entry ".".
  if (components.empty()) {
    UniqueFd itself(openat(current.handle.Get(), ".", HOLD_FLAGS));
    if (!itself) throw FileFailure(errno);
    const struct stat status = StatusOf(itself);
    std::string path = current.path;
    return HostEntry{std::move(current), ".", std::move(itself), status, std::move(path)};
  }
  // For "../lib/x" the loop steps through ".." and "lib", and the last call reaches "x". Each step
  // goes through Reach, so a link midway meets the same owner checks.
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    std::optional<HostEntry> next = Reach(current, components[i], linksLeft);
    // A file where a folder is needed counts as missing, as ENOTDIR does in IsMissing.
    if (!next || !S_ISDIR(next->status.st_mode)) return std::nullopt;
    current = AsDirectory(std::move(*next));
  }
  return Reach(current, components.back(), linksLeft);
}

// `handle`, when given, holds the entry `name` already.
std::optional<HostEntry> Reach(const HostDirectory& directory, const std::string& name,
                               int& linksLeft, UniqueFd handle) {
  if (!handle) handle = UniqueFd(openat(directory.handle.Get(), name.c_str(), HOLD_FLAGS));
  if (!handle) {
    if (IsMissing(errno)) return std::nullopt;
    throw FileFailure(errno);
  }
  // Directory paths end in a slash, so joining needs none: "/etc/" and "fstab" give "/etc/fstab".
  // The path only serves messages; lookups use the handles.
  std::string path = directory.path + name;
  RequireOwnFileSystem(handle, path);
  const struct stat status = StatusOf(handle);
  if (S_ISLNK(status.st_mode)) {
    RequireFollowable(path, status);
    return FollowLink(directory, handle, linksLeft);
  }
  // After a link this is the folder where the target lies, under the target's own name, not the
  // folder of the link.
  return HostEntry{Duplicate(directory), name, std::move(handle), status, std::move(path)};
}

}  // namespace

bool TrustedOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

std::optional<std::string> AccountName(uid_t owner) {
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give -1 for no fixed limit, hence the fallback size. The name found points into
  // this buffer, so it is copied before returning; a failed lookup, also for a buffer too small,
  // counts as no name.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd account{};
  passwd* found = nullptr;
  if (getpwuid_r(owner, &account, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return std::nullopt;
  return std::string(found->pw_name);
}

std::string OwnerText(uid_t owner) {
  std::string text = "user " + std::to_string(owner);
  if (const std::optional<std::string> name = AccountName(owner))
    text += " (" + HostTextAsCp437(*name) + ")";
  return text;
}

HostDirectory OpenStartDirectory(bool fromRoot) {
  const char* path = fromRoot ? "/" : ".";
  UniqueFd handle(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!handle) throw DirectoryFailure(errno);
  if (fromRoot) {
    RequireOwnFileSystem(handle, "/");
    return {std::move(handle), "/"};
  }
  const std::unique_ptr<char, void (*)(void*)> cwd(getcwd(nullptr, 0), std::free);
  // "/home/a" becomes "/home/a/", "/" stays as it is, and an unknown working directory is shown as
  // "./".
  std::string shown = cwd && std::string_view(cwd.get()) != "/" ? cwd.get() + std::string("/")
                                                                : std::string(cwd ? "/" : "./");
  RequireOwnFileSystem(handle, shown);
  return {std::move(handle), std::move(shown)};
}

std::vector<std::string> DirectoryEntries(const HostDirectory& directory) {
  // The held handle is O_PATH and cannot be listed, so the directory is opened again through it
  // for reading.
  const int readable = openat(directory.handle.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) throw DirectoryFailure(errno);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(readable), closedir);
  if (!dir) {
    // A failed fdopendir leaves the descriptor with the caller, and closing it could overwrite
    // errno, so the error is saved first. On success closedir closes it.
    const int error = errno;
    ::close(readable);
    throw DirectoryFailure(error);
  }
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared before each call
    // tells them apart.
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (errno != 0) throw DirectoryFailure(errno);
  // The system gives names in no fixed order; sorting makes it repeatable, by byte value, so "B"
  // comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

HostDirectory AsDirectory(HostEntry&& entry) {
  return {std::move(entry.handle), entry.path == "/" ? entry.path : entry.path + "/"};
}

// "/a//./b/" gives "a" and "b", and so does "a/b": the caller must look at the leading slash
// itself. ".." is kept for the walk to resolve.
std::vector<std::string> HostComponents(const std::string& path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Without a further slash find returns npos, which min turns into the path's end; start then
    // passes the size and the loop stops.
    const std::size_t end = std::min(path.find('/', start), path.size());
    std::string component = path.substr(start, end - start);
    if (!component.empty() && component != ".") components.push_back(std::move(component));
    start = end + 1;
  }
  return components;
}

UniqueFd HoldEntry(const HostDirectory& directory, const std::string& name) {
  UniqueFd held(openat(directory.handle.Get(), name.c_str(), HOLD_FLAGS));
  if (!held && !IsMissing(errno)) throw DirectoryFailure(errno);
  return held;
}

// A link counts as existing even when its target is gone, since HoldEntry does not follow it.
bool EntryExists(const HostDirectory& directory, const std::string& name) {
  return static_cast<bool>(HoldEntry(directory, name));
}

std::optional<HostEntry> ReachEntry(const HostDirectory& directory, const std::string& name) {
  int linksLeft = MOST_LINKS;
  return Reach(directory, name, linksLeft);
}

std::optional<HostEntry> ReachEntry(const HostDirectory& directory, FoundEntry found) {
  int linksLeft = MOST_LINKS;
  // The held handle is judged as it is, without looking the name up again; only an empty one makes
  // Reach open the name.
  return Reach(directory, found.name, linksLeft, std::move(found.held));
}

std::optional<HostDirectory> ReachHostDirectory(const std::string& path) {
  // The walk starts at the root even for a path without a leading slash, and an empty path gives
  // the root itself.
  HostDirectory directory = OpenStartDirectory(true);
  for (const std::string& component : HostComponents(path)) {
    // Each component gets a fresh budget of links. A missing one ends the walk with an empty
    // result, while a refused link still throws.
    std::optional<HostEntry> entry = ReachEntry(directory, component);
    if (!entry || !S_ISDIR(entry->status.st_mode)) return std::nullopt;
    directory = AsDirectory(std::move(*entry));
  }
  return directory;
}

}  // namespace platform
