// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which Debian package a file belongs to, as dpkg-query --search finds it.

#include <optional>
#include <string>

namespace platform {

// The package (as dpkg names it, perhaps with ":ARCH") that lists `path`, its absolute form or
// the file it resolves to, among its files. dpkg-query reads the database that DPKG_ADMINDIR
// names, as dpkg itself does. None when no package lists it, or there is no dpkg-query.
std::optional<std::string> PackageOwning(const std::string& path);

}  // namespace platform
