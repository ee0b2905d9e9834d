// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The checks on file and directory names that are made before DOS is asked.

#include <string>
#include <string_view>

namespace kalendix {

// Bad file name (64): empty, or with an asterisk or a question mark.
void requireFileName(std::string_view name);
// The command tail as a configuration file name: leading blanks dropped, upper-cased
// (a-z and the code page 437 letters with an upper-case form); empty gives KALENDIX.CFG.
std::string configFileNameFrom(std::string_view commandTail);
// The same name as typed, not upper-cased: the spelling looked for first on the host, so that
// a twin in upper case cannot stand in for the file the user named.
std::string configFileSpellingFrom(std::string_view commandTail);
// A name in upper case (a-z and the code page 437 letters with an upper-case form).
std::string upperCased(std::string name);

}  // namespace kalendix
