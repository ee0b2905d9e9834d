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

}  // namespace kalendix
