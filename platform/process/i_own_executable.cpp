// SPDX-License-Identifier: GPL-2.0-or-later
// The running program's own executable file: /proc/self/exe, or, when that is the dynamic loader
// that was started with the program as its argument, the file the loader was given.
#include "platform/process/i_own_executable.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/host_files/path_parts.h"

namespace platform {

namespace {

std::string CurrentDirectory() {
  const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
  return path ? std::string(path.get()) : std::string();
}

// Taken before main, so that a program that changes its directory still finds the file that a
// relative name named when it started; empty when it could not be told.
const std::string startingDirectory = CurrentDirectory();

Result<std::string> ProcSelfExe() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length < 0)
    return Failure{std::string("cannot find the program's own file: /proc/self/exe: ") +
                   std::strerror(errno)};
  return std::string(path, static_cast<std::size_t>(length));
}

// The file name the program was started by, as the start-up information holds it (the loader,
// started as a program, puts its argument there), absolute; empty when there is none.
std::string StartedFile() {
  const auto* named = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (named == nullptr || *named == '\0') return {};
  if (*named == '/') return named;
  if (startingDirectory.empty()) return {};
  return startingDirectory + (startingDirectory.ends_with('/') ? "" : "/") + named;
}

}  // namespace

Result<std::string> OwnExecutablePath() {
  auto running = ProcSelfExe();
  // The kernel loads a dynamic program's loader itself and says where (AT_BASE); it says nothing
  // when the loader is what was started, or for a static program, which is its own file.
  if (!running || ::getauxval(AT_BASE) != 0) return running;
  const std::string started = StartedFile();
  const std::unique_ptr<char, decltype(&std::free)> resolved(
      started.empty() ? nullptr : ::realpath(started.c_str(), nullptr), &std::free);
  if (!resolved)
    return Failure{"cannot find the program's own file, started through " + *running + ": " +
                   (started.empty() ? std::string("no name of it is known")
                                    : started + ": " + std::strerror(errno))};
  return std::string(resolved.get());
}

Result<std::string> OwnExecutableDirectory() {
  auto path = OwnExecutablePath();
  if (!path) return path;
  return SplitPath(*path).directory;
}

}  // namespace platform
