#pragma once
// Which Debian package a file belongs to, read from dpkg's database as dpkg-query -S finds it.

#include <optional>
#include <string>

namespace platform {

// The package (as dpkg names it, perhaps with ":ARCH") whose file list holds `path`, its
// absolute form or the file it resolves to. The database is DPKG_ADMINDIR, as for dpkg itself,
// else /var/lib/dpkg; none when it cannot be read (no dpkg on the system) or no list holds it.
std::optional<std::string> PackageOwning(const std::string& path);

}  // namespace platform
