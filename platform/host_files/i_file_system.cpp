// SPDX-License-Identifier: GPL-2.0-or-later
// Removing a file and making directories through the C library and std::filesystem.
#include "platform/host_files/i_file_system.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

Status RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0)
    return Failure{"cannot remove " + path + ": " + std::strerror(errno)};
  return Done{};
}

Status MakeDirectories(const std::string& path) {
  std::error_code error, ignored;
  std::filesystem::create_directories(path, error);
  if (!std::filesystem::is_directory(path, ignored)) {
    return Failure{"cannot create " + path + ": " +
                   (error ? error.message() : std::string("it is not a directory"))};
  }
  return Done{};
}

}  // namespace platform
