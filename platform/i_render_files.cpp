/*
 * Looks up and creates host paths through the error_code overloads, so a failure comes back as
 * nullopt, "." or false, without its reason.
 */
#include "platform/i_render_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  std::error_code error;
  // Linux can open a directory for reading, so only regular files, or links to them, go on.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return bytes;
}

std::string OwnExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

bool MakeDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // Asked afresh because create_directories also returns false for a directory that already
  // exists.
  return std::filesystem::is_directory(path, error);
}

}  // namespace platform
