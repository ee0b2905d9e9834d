// SPDX-License-Identifier: GPL-2.0-or-later
// DOS path names: drive, separators and wildcards.
#include "platform/dos/dos_path.h"

#include <utility>

#include "platform/cp437/cp437.h"

namespace platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits a name at its last point into name and extension (no point: empty extension).
std::pair<std::string_view, std::string_view> splitExtension(std::string_view name) {
  const std::size_t point = name.rfind('.');
  if (point == std::string_view::npos) {
    return {name, {}};
  }
  return {name.substr(0, point), name.substr(point + 1)};
}

bool matchesPart(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      return true;
    }
    if (i >= part.size()) {
      // A '?' also matches the end of the part; anything else needs a character.
      const std::size_t rest = pattern.find_first_not_of('?', i);
      return rest == std::string_view::npos || pattern[rest] == '*';
    }
    if (pattern[i] != '?' && cp437UpperCase(pattern[i]) != cp437UpperCase(part[i])) {
      return false;
    }
  }
  return i == part.size();
}

}  // namespace

DosPath parseDosPath(std::string_view name) {
  DosPath path;
  if (name.size() >= 2 && name[1] == ':' && isAsciiLetter(name[0])) {
    path.drive = name[0];
    name.remove_prefix(2);
  }
  path.fromRoot = !name.empty() && isSeparator(name.front());
  path.endsWithSeparator = name.empty() || isSeparator(name.back());
  std::string component;
  for (const char c : name) {
    if (isSeparator(c)) {
      if (!component.empty()) {
        path.components.push_back(std::move(component));
      }
      component.clear();
    } else {
      component.push_back(c);
    }
  }
  if (!component.empty()) {
    path.components.push_back(std::move(component));
  }
  return path;
}

bool onDriveC(const DosPath& path) { return !path.drive || cp437UpperCase(*path.drive) == 'C'; }

bool hasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool matchesDosWildcard(std::string_view pattern, std::string_view name) {
  const auto [patternBase, patternExtension] = splitExtension(pattern);
  const auto [nameBase, nameExtension] = splitExtension(name);
  return matchesPart(patternBase, nameBase) && matchesPart(patternExtension, nameExtension);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (cp437UpperCase(a[i]) != cp437UpperCase(b[i])) {
      return false;
    }
  }
  return true;
}

std::string dosCaseFolded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = cp437UpperCase(c);
  return result;
}

}  // namespace platform
