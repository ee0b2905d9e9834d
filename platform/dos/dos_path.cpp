// SPDX-License-Identifier: GPL-2.0-or-later
// DOS path names: drive, separators and wildcards.
#include "platform/dos/dos_path.h"

#include <utility>

#include "platform/cp437/cp437.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits a name at its last point into name and extension (no point: empty extension).
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  // The last point decides, so "A.B.C" splits into "A.B" and "C", and a trailing point gives the
  // same empty extension as no point at all.
  const std::size_t point = name.rfind('.');
  if (point == std::string_view::npos) {
    return {name, {}};
  }
  return {name.substr(0, point), name.substr(point + 1)};
}

// Walks pattern and part in step, one pattern character per character of the part. The first '*'
// settles the match, so whatever follows it in the pattern is not looked at.
bool MatchesPart(std::string_view pattern, std::string_view part) {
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
    if (pattern[i] != '?' && Cp437UpperCase(pattern[i]) != Cp437UpperCase(part[i])) {
      return false;
    }
  }
  // A part longer than the pattern fails here: "AB" against "ABC" stops with i at 2, not 3.
  return i == part.size();
}

}  // namespace

DosPath ParseDosPath(std::string_view name) {
  DosPath path;
  if (name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0])) {
    path.drive = name[0];
    name.remove_prefix(2);
  }
  path.fromRoot = !name.empty() && IsSeparator(name.front());
  // A bare "C:" is empty by now, so it counts as ending with a separator though it is not from the
  // root.
  path.endsWithSeparator = name.empty() || IsSeparator(name.back());
  std::string component;
  for (const char c : name) {
    if (IsSeparator(c)) {
      if (!component.empty()) {
        path.components.push_back(std::move(component));
      }
      // A moved-from string has no specified content, so it must be cleared before it collects the
      // next component.
      component.clear();
    } else {
      component.push_back(c);
    }
  }
  // A last component with no separator after it is still pending when the loop ends.
  if (!component.empty()) {
    path.components.push_back(std::move(component));
  }
  return path;
}

bool OnDriveC(const DosPath& path) { return !path.drive || Cp437UpperCase(*path.drive) == 'C'; }

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesDosWildcard(std::string_view pattern, std::string_view name) {
  const auto [patternBase, patternExtension] = SplitExtension(pattern);
  const auto [nameBase, nameExtension] = SplitExtension(name);
  // For "README" the extension is empty, which the second '*' of "*.*" accepts; the pattern "*"
  // has an empty extension itself and so refuses "A.TXT".
  return MatchesPart(patternBase, nameBase) && MatchesPart(patternExtension, nameExtension);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths also keep the index into `b` within bounds below.
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Cp437UpperCase(a[i]) != Cp437UpperCase(b[i])) {
      return false;
    }
  }
  return true;
}

std::string DosCaseFolded(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = Cp437UpperCase(c);
  return result;
}

std::optional<std::string> DosDeviceNamed(std::string_view component) {
  // Cuts at the first point, unlike SplitExtension, so "nul.tar.gz" still gives "NUL".
  const std::string base = DosCaseFolded(component.substr(0, component.find('.')));
  static constexpr std::string_view DEVICES[] = {NUL_DEVICE, "CON", "PRN", "AUX", "CLOCK$"};
  for (const std::string_view device : DEVICES) {
    if (base == device) return base;
  }
  // The length test keeps "COM10" an ordinary name, and the digit test does the same for "COM0".
  const bool numbered = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"));
  if (numbered && base[3] >= '1' && base[3] <= '9') return base;
  return std::nullopt;
}

bool WritesToNulDevice(std::string_view component) {
  const std::optional<std::string> device = DosDeviceNamed(component);
  if (!device) return false;
  if (*device == NUL_DEVICE) return true;
  throw RunTimeError(run_time_error_number::BAD_FILE_NAME,
                     "names the DOS device " + *device +
                         ", which is no file; the bulletin goes into a file, or to NUL, which "
                         "keeps nothing");
}

}  // namespace platform
