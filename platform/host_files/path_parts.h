// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A file's path as the directory that holds it and its own name.

#include <string>

namespace platform {

struct PathParts {
  std::string directory;
  std::string name;
};

// "frames/frame-00000.png" -> "frames" and "frame-00000.png"; "name" -> "." and "name";
// "/name" -> "/" and "name"; "frames/" -> "frames" and "" (no file name).
inline PathParts SplitPath(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace platform
