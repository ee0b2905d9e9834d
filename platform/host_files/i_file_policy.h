// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which host files may be read and written: root reads only what root alone may write, an entry
// is opened only as the entry that was checked, and a name is written only where no other user
// could have put a device or a second name there.

#include <sys/stat.h>

#include "platform/host_files/i_host_walk.h"
#include "platform/io/i_unique_fd.h"

namespace platform {

// Opens the entry that was reached and checked, never waiting (a FIFO without a reader fails
// instead), and makes sure it is still that entry: RunTimeError 75 when its name holds another
// file by now.
UniqueFd OpenReached(const HostEntry& entry, int flags);

// The same, but an empty handle when the name holds another file by now, or none (another run
// replaced it meanwhile): the caller reaches the name again.
UniqueFd TryOpenReached(const HostEntry& entry, int flags);

// Run as root, kalendix reads only a file that root owns and root alone may write, as sudo and
// sshd treat their own configuration, and that RequireSafeToReadAsRoot lets root read. Throws
// RunTimeError 75 with the reason.
void RequireTrustedToRead(const struct stat& status);

// Run as root, nothing is read from a file with more than one name (whoever may write a folder
// it lies in could have linked any file there, where the kernel lets them), from a FIFO or a
// socket (whose writer decides whether it ever answers) or from a device. Throws RunTimeError 75
// with the reason; does nothing for other users, whom the kernel already keeps to their own.
void RequireSafeToReadAsRoot(const struct stat& status);

// What may be written at the bulletin's name, before it is opened: never a device; a pipe or
// socket only when it is the running user's or root's; anything with more than one name only
// by its owner, and never by root, since whoever may write the bulletin's folder could have
// linked any file there (where the kernel lets them).
void RequireSafeToWrite(const struct stat& status);

}  // namespace platform
