// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which host files kalendix may read and write, and how: root reads only what root alone may
// write; the bulletin's name is written only where no other user could have put a link, a
// device or a second name there; a file is written only once this process alone holds its lock.

#include <sys/stat.h>

#include <string>

#include "platform/dos/i_host_files.h"
#include "platform/io/i_same_file.h"
#include "platform/io/i_unique_fd.h"

namespace platform {

// Opens the entry that was reached and checked, never waiting (a FIFO without a reader fails
// instead), and makes sure it is still that entry.
UniqueFd OpenReached(const HostEntry& entry, int flags);

// Run as root, kalendix reads only a file that root owns and root alone may write, as sudo and
// sshd treat their own configuration. Throws RunTimeError 75 with the reason.
void RequireTrustedToRead(const struct stat& status);

// The entry at a bulletin's name, created as spelled when there is none (O_EXCL: nothing is
// created through a link); what stands there already is checked, opened, locked and cut.
UniqueFd OpenForWriting(const HostDirectory& directory, const std::string& dosName);

}  // namespace platform
