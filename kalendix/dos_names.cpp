// SPDX-License-Identifier: GPL-2.0-or-later
// Checks on file names before DOS is asked, and the configuration file name from the command tail.
#include "kalendix/dos_names.h"

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"

namespace kalendix {

namespace {

using platform::run_time_error_number::BAD_FILE_NAME;

}  // namespace

void requireFileName(std::string_view name) {
  if (name.empty() || platform::HasWildcard(name)) throw platform::RunTimeError{BAD_FILE_NAME};
}

std::string configFileSpellingFrom(std::string_view commandTail) {
  const std::size_t start = commandTail.find_first_not_of(' ');
  if (start == std::string_view::npos) return "KALENDIX.CFG";
  return std::string(commandTail.substr(start));
}

}  // namespace kalendix
