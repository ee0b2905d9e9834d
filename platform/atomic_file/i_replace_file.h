// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A file's content replaced whole: the new content takes the file's name only when it is whole.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_services/read_whole_file.h"
#include "platform/host_files/i_host_paths.h"
#include "platform/result.h"

namespace platform {

// What a replacement makes of a file's current content: the new content, or why there is none.
using ContentChange =
    std::function<Result<std::vector<std::uint8_t>>(std::span<const std::uint8_t> current)>;

// Replaces the content of the existing regular file at `path` by what `change` makes of it. A
// symbolic link at `path` is resolved once and the file it names is replaced; the link stays
// (run as root, only through links that platform/host_files/i_host_paths.h lets root follow, and
// never a file that root may not read there).
// The file is read (at most limit.maxBytes), the new content written to a new file beside it
// with the same permissions (set-user-ID and set-group-ID only where the owner and group were
// kept), ACL, file capabilities and user.* attributes (and owner, when run as root; an attribute
// that cannot be given fails the replacement), flushed to disk and renamed
// over it, only if the name still holds the file that was read. So it is the old or the new file
// at any moment; on failure the old one is left as it was and no temporary file remains.
Status ReplaceFileContents(const std::string& path, const ReadLimit& limit,
                           const ContentChange& change);

// The same for a file that was opened, and checked, already: it is read from `opened.file` and
// replaced in `opened.place`, never reached by name again. `path` names it in failures.
Status ReplaceFileContents(OpenedHostFile opened, const std::string& path, const ReadLimit& limit,
                           const ContentChange& change);

}  // namespace platform
