// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The checks on file and directory names that are made before DOS is asked.

#include <string>
#include <string_view>

namespace kalendix {

// Bad file name (64): empty, or with an asterisk or a question mark.
void requireFileName(std::string_view name);
// The same name as typed, not upper-cased: the spelling looked for first on the host, so that
// a twin in upper case cannot stand in for the file the user named.
std::string configFileSpellingFrom(std::string_view commandTail);

}  // namespace kalendix
