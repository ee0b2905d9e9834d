// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// DOS path names as kalendix gives them: an optional drive, components separated by '\' or '/',
// and DOS wildcards in the last component.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DosPath {
  std::optional<char> drive;            // the letter before the colon, as written
  bool fromRoot = false;                // a separator follows the optional drive
  std::vector<std::string> components;  // empty components (doubled separators) dropped
  bool endsWithSeparator = false;       // the name has no last component of its own
};

DosPath ParseDosPath(std::string_view name);

// True when `drive` is absent or names C:, the only drive there is.
bool OnDriveC(const DosPath& path);
bool HasWildcard(std::string_view text);

// DOS matching of `name` against `pattern` (both code page 437), case-insensitive. Name and
// extension are matched apart (the extension follows the last point); '*' matches the rest of its
// part, '?' one character or the end of its part. "*.*" matches every name, "*" names without
// point.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name);

// Equality of two DOS names (code page 437) under the code page's case fold: a-z and the
// accented letters with an upper-case form (ä and Ä, ...) count as their capitals.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// A DOS name under that fold: equal for names that differ only in case.
std::string DosCaseFolded(std::string_view name);

// The DOS device that a last component names, in capitals ("NUL", "CON", "PRN", "AUX", "COM1" to
// "COM9", "LPT1" to "LPT9", "CLOCK$"): DOS takes such a name, in any case and with any extension
// ("nul.txt"), for the device in every directory; none for the name of a file.
std::optional<std::string> DosDeviceNamed(std::string_view component);
inline constexpr std::string_view NUL_DEVICE = "NUL";

// For a file to be written: true when the last component `component` names the device NUL,
// which takes everything and keeps nothing; false for the name of a file. Another device is no
// place for a file: run-time error 64, which says so.
bool WritesToNulDevice(std::string_view component);

}  // namespace platform
