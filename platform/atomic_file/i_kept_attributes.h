// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The extended attributes that a file's replacement keeps, as `cp -a` keeps them: its access ACL
// (system.posix_acl_access), its file capabilities (security.capability) and the user's own
// attributes (user.*).

#include <sys/stat.h>

#include <string>

#include "platform/result.h"

namespace platform {

// Gives the open file `to` every kept attribute of the open file `from`; a failure names the
// attribute that could not be read or given, and `shownPath`.
Status CopyKeptAttributes(int from, int to, const std::string& shownPath);

// Whether a replacement may carry the set-user-ID, set-group-ID and sticky bits of the file it
// replaces.
enum class SpecialBits {
  WhereOwnerKept,  // only where its owner and group really are the old file's
  Never,           // a file that others write, as a bulletin is, never carries them
};

// Gives the open new file `to` what the replaced file `from` (whose status is `old`) keeps: its
// owner and group (the group alone when not run as root, where the system lets it), its
// permissions and every kept attribute. What could not be kept is not pretended: a new file with
// another group has no permissions for its group, and the special bits go as `special` says.
// Called once the content is written, since a write drops the capabilities and a change of owner
// the set-user-ID bits. A failure names `shownPath`.
Status KeepOwnerAndPermissions(int from, const struct stat& old, int to,
                               const std::string& shownPath,
                               SpecialBits special = SpecialBits::WhereOwnerKept);

}  // namespace platform
