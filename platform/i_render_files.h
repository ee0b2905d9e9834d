#pragma once
// The host file system as promoscreen-render needs it: whole files, its own directory, output
// folders.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

// The directory of the running program (from /proc/self/exe).
std::string OwnExecutableDirectory();

// Creates the directory and its parents when missing; false when it cannot be a directory.
bool MakeDirectories(const std::string& path);

}  // namespace platform
