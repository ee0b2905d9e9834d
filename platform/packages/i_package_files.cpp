// Looks a file up in the file lists of dpkg's database (ADMINDIR/info/PACKAGE.list).
#include "platform/packages/i_package_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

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

bool ListHolds(const std::filesystem::path& list, const std::set<std::string>& names) {
  std::ifstream in(list);
  std::string line;
  while (std::getline(in, line))
    if (names.count(line) != 0) return true;
  return false;
}

}  // namespace

std::optional<std::string> PackageOwning(const std::string& path) {
  const char* admin = std::getenv("DPKG_ADMINDIR");
  const std::filesystem::path info =
      std::filesystem::path(admin && *admin ? admin : "/var/lib/dpkg") / "info";
  const auto names = NamesOf(path);
  if (names.empty()) return std::nullopt;
  std::error_code failed;
  for (auto entry = std::filesystem::directory_iterator(info, failed);
       !failed && entry != std::filesystem::directory_iterator(); entry.increment(failed)) {
    const auto& list = entry->path();
    if (list.extension() == ".list" && ListHolds(list, names)) return list.stem().string();
  }
  return std::nullopt;
}

}  // namespace platform
