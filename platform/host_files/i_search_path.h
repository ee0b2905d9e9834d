// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program that a shell would run for a name: the first entry of a search path (PATH) that
// holds it, among the entries that can be trusted to name what the sysop put there.

#include <optional>
#include <string>
#include <string_view>

#include "platform/host_files/i_host_paths.h"

namespace platform {

// A program found: its path as the search path spells it, and the file opened where it was
// checked, to be read (or replaced) from there and not reached by name again.
struct FoundProgram {
  std::string path;
  OpenedHostFile opened;
};

// The first `folder/name` along `searchPath` (folders separated by ':') that is a regular file
// with an execute permission bit. Entries that are not absolute (empty, ".", "bin") are passed
// over, since they name a different folder in every working directory. Run as root, so are
// folders that another user could change: one not owned by root, one that its group or others
// may write, one reached through another user's link (platform/host_files/i_host_paths.h), and
// the folder that its links lead to; and a file there that is not root's or that its group or
// others may write, or that has more than one name.
std::optional<FoundProgram> FindOnSearchPath(std::string_view name, std::string_view searchPath);

// The same along the PATH of the environment; none without a PATH.
std::optional<FoundProgram> FindOnPath(std::string_view name);

// True when both paths lead to one file (links followed).
bool LeadToTheSameFile(const std::string& a, const std::string& b);

}  // namespace platform
