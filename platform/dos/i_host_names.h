// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// DOS names resolved on the host file system through the walk from held directories: each
// component is taken as spelled, else in upper case, else matched case-insensitively.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/dos/dos_path.h"
#include "platform/host_files/i_host_walk.h"

namespace platform {

// The name of the entry in `directory` that the DOS name `name` (code page 437) means: the
// spelling `typed` (the host bytes the name was typed in, when it came from the command line),
// else the spelling given, else its upper case, else the first (in byte order) entry whose code
// page 437 form (converted from UTF-8 where it can be, else its bytes) matches it under the code
// page's case fold; none when there is no such entry. A spelling found as such comes held.
std::optional<FoundEntry> FindEntry(const HostDirectory& directory, const std::string& name,
                                    const std::string& typed = {});

// Component `index` of `typed`, the host spelling of the DOS path `path`; empty when there is
// none or the two do not have the same components.
std::string TypedComponent(const DosPath& path, const DosPath* typed, std::size_t index);

// The directory that the first `count` components of `path` lead to; none when one of them is
// missing or no directory. Other failures throw as reachEntry does. `typed`, when given, is the
// same path in the host bytes it was typed in, whose components are looked for first.
std::optional<HostDirectory> ReachDosDirectory(const DosPath& path, std::size_t count,
                                               const DosPath* typed = nullptr);

// True for a regular file whose name in its directory (`entryName`, the link's own name for a
// link) does not begin with '.' and that is not marked hidden or system in its user.DOSATTRIB
// extended attribute.
bool IsOrdinaryFile(const std::string& entryName, const HostEntry& entry);

}  // namespace platform
