// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The extended attributes that a file's replacement keeps, as `cp -a` keeps them: its access ACL
// (system.posix_acl_access), its file capabilities (security.capability) and the user's own
// attributes (user.*).

#include <string>

#include "platform/result.h"

namespace platform {

// Gives the open file `to` every kept attribute of the open file `from`; a failure names the
// attribute that could not be read or given, and `shownPath`.
Status CopyKeptAttributes(int from, int to, const std::string& shownPath);

}  // namespace platform
