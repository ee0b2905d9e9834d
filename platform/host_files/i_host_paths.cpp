// SPDX-License-Identifier: GPL-2.0-or-later
// Host paths read and written by the tools: as root through the walk from held directories
// (ReachEntry), otherwise as the system resolves them.
#include "platform/host_files/i_host_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437/shown_text.h"
#include "platform/host_files/i_file_policy.h"
#include "platform/host_files/i_file_system.h"
#include "platform/host_files/i_host_walk.h"
#include "platform/host_files/path_parts.h"
#include "platform/run_time_error/error_mapping.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string ErrnoText() { return std::strerror(errno); }

// Opened without waiting; read as usual from here on.
UniqueFd Blocking(UniqueFd fd) {
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Names of the process's own descriptors: links of the kernel's that lead to no path.
bool IsOwnDescriptor(std::string_view path) {
  constexpr std::array<std::string_view, 3> STANDARD{"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (const std::string_view name : STANDARD)
    if (path == name) return true;
  return path.starts_with("/dev/fd/") || path.starts_with("/proc/self/fd/");
}

// Why `path` failed: the walk's cause (a refused link names itself and its owner), else the
// system's words.
Failure Explained(const std::string& prefix, const std::string& path, const RunTimeError& error) {
  if (!error.cause.empty()) return Failure{path + " " + Cp437GlyphsEscaped(error.cause)};
  return Failure{prefix + path + ": " +
                 (error.systemText.empty() ? std::string("cannot be reached") : error.systemText)};
}

// What `walk` reaches of `path`, or why it cannot: the one place where the tools' host paths
// turn a RunTimeError of the walk (i_host_walk.h) into a Result.
template <typename Walk>
auto Walked(const std::string& prefix, const std::string& path, Walk&& walk)
    -> Result<decltype(walk())> {
  try {
    return std::forward<Walk>(walk)();
  } catch (const RunTimeError& error) {
    return Explained(prefix, path, error);
  }
}

// The directory that `name` in `directory` leads to; made first when missing and `make`.
HostDirectory Enter(const HostDirectory& directory, const std::string& name, bool make) {
  std::optional<HostEntry> entry = ReachEntry(directory, name);
  if (!entry && make) {
    if (::mkdirat(directory.handle.Get(), name.c_str(), 0777) != 0 && errno != EEXIST)
      throw DirectoryFailure(errno);
    entry = ReachEntry(directory, name);
  }
  if (!entry) throw DirectoryFailure(ENOENT);
  if (!S_ISDIR(entry->status.st_mode)) throw DirectoryFailure(ENOTDIR);
  std::string path = entry->path == "/" ? entry->path : entry->path + "/";
  return {std::move(entry->handle), std::move(path)};
}

// The directory that the first `count` components lead to, from the root or the working
// directory as `path` begins.
HostDirectory Walk(const std::string& path, const std::vector<std::string>& components,
                   std::size_t count, bool make) {
  HostDirectory directory = OpenStartDirectory(path.starts_with('/'));
  for (std::size_t i = 0; i < count; ++i) directory = Enter(directory, components[i], make);
  return directory;
}

UniqueFd Readable(const HostDirectory& directory) {
  UniqueFd fd(::openat(directory.handle.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) throw DirectoryFailure(errno);
  return fd;
}

// The entry that `path` names, its trusted links followed.
HostEntry WalkToEntry(const std::string& path) {
  const std::vector<std::string> components = HostComponents(path);
  if (components.empty()) {
    HostDirectory start = OpenStartDirectory(path.starts_with('/'));
    UniqueFd itself(::openat(start.handle.Get(), ".", O_PATH | O_CLOEXEC));
    struct stat status {};
    if (!itself || ::fstat(itself.Get(), &status) != 0) throw FileFailure(errno);
    std::string shown = start.path;
    return HostEntry{std::move(start), ".", std::move(itself), status, std::move(shown)};
  }
  HostDirectory directory = Walk(path, components, components.size() - 1, false);
  std::optional<HostEntry> entry = ReachEntry(directory, components.back());
  if (!entry) throw FileFailure(ENOENT);
  return std::move(*entry);
}

// The file that `path` names, opened as the entry that was walked to and checked: nothing that
// root may not read (platform/host_files/i_file_policy.h) is opened, and its names are checked
// again once it is open.
UniqueFd OpenWalked(const HostEntry& entry) {
  RequireSafeToReadAsRoot(entry.status);
  UniqueFd fd = OpenReached(entry, O_RDONLY);
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) throw FileFailure(errno);
  RequireSafeToReadAsRoot(opened);
  return fd;
}

Result<UniqueFd> OpenAsNamed(const std::string& path) {
  UniqueFd fd;
  do {
    fd = UniqueFd(::open(path.c_str(), READ_FLAGS));
  } while (!fd && errno == EINTR);
  if (!fd) return Failure{path + ": " + ErrnoText()};
  return Blocking(std::move(fd));
}

Result<UniqueFd> OpenDirectoryAsNamed(const std::string& path, const std::string& prefix) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return Failure{prefix + path + ": " + ErrnoText()};
  return fd;
}

// The path with every symbolic link resolved, or why it cannot be.
Result<std::string> RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return Failure{path + ": " + ErrnoText()};
  return std::string(resolved.get());
}

Result<HeldPlace> PlaceAsNamed(const std::string& path) {
  const auto [directoryPath, name] = SplitPath(path);
  UniqueFd directory(::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory) return Failure{"cannot create " + path + ": " + ErrnoText()};
  return HeldPlace{std::move(directory), name};
}

Result<HeldPlace> FileAsNamed(const std::string& path) {
  const auto target = RealPath(path);
  if (!target) return Failure{target.Why()};
  const auto [directoryPath, name] = SplitPath(*target);
  auto directory = OpenDirectoryAsNamed(directoryPath, "");
  if (!directory) return Failure{path + ": " + directory.Why()};
  return HeldPlace{std::move(*directory), name};
}

}  // namespace

bool HoldsLinksToTheirOwners() { return ::geteuid() == 0; }

Result<UniqueFd> OpenHostFileToRead(const std::string& path) {
  if (!HoldsLinksToTheirOwners() || IsOwnDescriptor(path)) return OpenAsNamed(path);
  auto opened = OpenHostFileWithPlace(path);
  if (!opened) return Failure{opened.Why()};
  return std::move(opened->file);
}

Result<OpenedHostFile> OpenHostFileWithPlace(const std::string& path) {
  if (!HoldsLinksToTheirOwners()) {
    auto place = FileAsNamed(path);
    if (!place) return Failure{place.Why()};
    UniqueFd fd(::openat(place->directory.Get(), place->name.c_str(), READ_FLAGS | O_NOFOLLOW));
    if (!fd) return Failure{path + ": " + ErrnoText()};
    return OpenedHostFile{Blocking(std::move(fd)), std::move(*place)};
  }
  return Walked("", path, [&] {
    const HostEntry entry = WalkToEntry(path);
    UniqueFd fd = Blocking(OpenWalked(entry));
    return OpenedHostFile{std::move(fd), HeldPlace{Readable(entry.directory), entry.name}};
  });
}

Result<HeldPlace> ReachPlaceToWrite(const std::string& path) {
  const std::string name = SplitPath(path).name;
  if (name.empty() || name == "." || name == "..") return Failure{path + ": not a file name"};
  if (!HoldsLinksToTheirOwners()) return PlaceAsNamed(path);
  return Walked("cannot create ", path, [&] {
    const std::vector<std::string> components = HostComponents(path);
    return HeldPlace{Readable(Walk(path, components, components.size() - 1, false)), name};
  });
}

Result<HeldPlace> ReachFileToReplace(const std::string& path) {
  if (!HoldsLinksToTheirOwners()) return FileAsNamed(path);
  return Walked("", path, [&] {
    const HostEntry entry = WalkToEntry(path);
    return HeldPlace{Readable(entry.directory), entry.name};
  });
}

Result<UniqueFd> ReachDirectoryToWrite(const std::string& path, bool make) {
  if (!HoldsLinksToTheirOwners()) {
    if (make)
      if (Status made = MakeDirectories(path); !made) return Failure{made.Why()};
    return OpenDirectoryAsNamed(path, "");
  }
  return Walked(make ? "cannot create " : "", path, [&] {
    const std::vector<std::string> components = HostComponents(path);
    return Readable(Walk(path, components, components.size(), make));
  });
}

}  // namespace platform
