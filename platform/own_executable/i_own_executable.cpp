// The running program's own executable file, from /proc/self/exe.
#include "platform/own_executable/i_own_executable.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files/path_parts.h"

namespace platform {

// Reads the program's path from the kernel's link on each call and cuts the directory from it; a
// failed read passes through both functions with its reason.
Result<std::string> OwnExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length < 0)
    return Failure{std::string("cannot find the program's own file: /proc/self/exe: ") +
                   std::strerror(errno)};
  // readlink adds no terminating zero, so the length marks the end.
  return std::string(path, static_cast<std::size_t>(length));
}

Result<std::string> OwnExecutableDirectory() {
  auto path = OwnExecutablePath();
  if (!path) return path;
  return SplitPath(*path).directory;
}

}  // namespace platform
