#pragma once
// DOS names resolved on the host file system: drive C: is the root, each component is taken
// as spelled or else matched case-insensitively.

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_path.h"

namespace platform {

// The host directory (ending in '/': "/" for the root, "./" for the working directory) that the
// first `count` components of `path` lead to. Throws RunTimeError 76 when one is missing or no
// directory, or the mapped number of another failure.
std::string resolveDirectory(const DosPath& path, std::size_t count);

// The name of the entry in `directory` that `name` (code page 437) means: the exact spelling
// when it exists, else the first (in byte order) entry whose code page 437 form (converted
// from UTF-8 where it can be, else its bytes) matches it under the code page's case fold;
// none when neither.
std::optional<std::string> findEntry(const std::string& directory, const std::string& name);

// The names in `directory` (without "." and ".."), in byte order; none when it cannot be read.
std::vector<std::string> directoryEntries(const std::string& directory);

// A regular file (a symbolic link counts as its target) that is neither hidden (name begins
// with '.') nor marked hidden or system in its user.DOSATTRIB extended attribute.
bool isOrdinaryFile(const std::string& directory, const std::string& entry);

// True when the open file's user.DOSATTRIB attribute carries the DOS read-only bit (01h).
bool hasDosReadOnlyBit(int fd);

// The attribute bits of a user.DOSATTRIB value ("0x22", as Samba, Wine and DOSEMU2 store
// it, possibly followed by a NUL and binary data); 0 when it holds no number.
unsigned parseDosAttributes(const std::string& value);

}  // namespace platform
