// SPDX-License-Identifier: GPL-2.0-or-later
// Asks dpkg-query --search, run without a shell, which package lists a file.
#include "platform/dpkg/i_package_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// The names under which dpkg may list `path`: as given made absolute, and as resolved.
std::set<std::string> NamesOf(const std::string& path) {
  std::set<std::string> names;
  std::error_code failed;
  const auto absolute = std::filesystem::absolute(path, failed);
  if (!failed) names.insert(absolute.lexically_normal().string());
  const auto resolved = std::filesystem::canonical(path, failed);
  if (!failed) names.insert(resolved.string());
  return names;
}

// What `dpkg-query --search -- NAME` writes to standard output; empty when it cannot run.
std::string SearchOutput(const std::string& name) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> words = {"dpkg-query", "--search", "--", name};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const bool started =
      posix_spawnp(&child, "dpkg-query", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  ssize_t got = 0;
  while (started && (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
    if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  close(pipeEnds[0]);
  int status = 0;
  if (started)
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// The package of the line "PACKAGE[, PACKAGE]: NAME" that names exactly `name`.
std::optional<std::string> PackageListing(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  std::string line;
  const std::string ending = ": " + name;
  while (std::getline(lines, line)) {
    if (line.size() <= ending.size() || line.compare(0, 10, "diversion ") == 0 ||
        line.compare(line.size() - ending.size(), ending.size(), ending) != 0)
      continue;
    const std::string packages = line.substr(0, line.size() - ending.size());
    return packages.substr(0, packages.find(','));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PackageOwning(const std::string& path) {
  for (const std::string& name : NamesOf(path)) {
    // A name with wildcard characters would be taken as a pattern.
    if (name.find_first_of("*?[\\") != std::string::npos) continue;
    if (auto owner = PackageListing(SearchOutput(name), name)) return owner;
  }
  return std::nullopt;
}

}  // namespace platform
