// SPDX-License-Identifier: GPL-2.0-or-later
// Looking a program up along PATH, passing over the entries that cannot be trusted.
#include "platform/host_files/i_search_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/host_files/i_host_paths.h"
#include "platform/host_files/i_same_file.h"

namespace platform {

namespace {

constexpr mode_t WRITABLE_BY_OTHERS = S_IWGRP | S_IWOTH;

bool IsProgram(const struct stat& status) {
  return S_ISREG(status.st_mode) && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// Only root, or the running user, may change it.
bool OnlyRootMayChange(const struct stat& status) {
  return (status.st_uid == 0 || status.st_uid == ::geteuid()) &&
         (status.st_mode & WRITABLE_BY_OTHERS) == 0;
}

bool IsOnlyRootsFolder(int folder) {
  struct stat status {};
  return ::fstat(folder, &status) == 0 && OnlyRootMayChange(status);
}

// The program `folder/name`, opened once: the file, and the folder that holds it where its links
// led, are checked on what was opened, and the caller reads it from there. As root, the folder
// on the search path, that folder and the program must each be only root's to change.
std::optional<OpenedHostFile> UsableProgram(const std::string& folder, const std::string& path) {
  if (HoldsLinksToTheirOwners()) {
    const auto listed = ReachDirectoryToWrite(folder, false);
    if (!listed || !IsOnlyRootsFolder(listed->Get())) return std::nullopt;
  }
  auto opened = OpenHostFileWithPlace(path);
  struct stat status {};
  if (!opened || ::fstat(opened->file.Get(), &status) != 0 || !IsProgram(status))
    return std::nullopt;
  if (HoldsLinksToTheirOwners() &&
      (!OnlyRootMayChange(status) || !IsOnlyRootsFolder(opened->place.directory.Get())))
    return std::nullopt;
  return std::move(*opened);
}

}  // namespace

std::optional<FoundProgram> FindOnSearchPath(std::string_view name, std::string_view searchPath) {
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    const std::string folder(searchPath.substr(start, end - start));
    start = end + 1;
    if (!folder.starts_with('/')) continue;
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
    if (auto program = UsableProgram(folder, path)) return FoundProgram{path, std::move(*program)};
  }
  return std::nullopt;
}

bool LeadToTheSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         SameFile(first, second);
}

std::optional<FoundProgram> FindOnPath(std::string_view name) {
  const char* searchPath = std::getenv("PATH");
  if (searchPath == nullptr) return std::nullopt;
  return FindOnSearchPath(name, searchPath);
}

}  // namespace platform
