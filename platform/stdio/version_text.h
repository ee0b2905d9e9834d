// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The line that every program of the kit prints for --version.

#include <string>
#include <string_view>

namespace platform {

// "promoscreen (bbs-door-kit) 1.0" and a line end.
inline std::string VersionText(std::string_view program) {
  return std::string(program) + " (bbs-door-kit) " BBS_VERSION "\n";
}

}  // namespace platform
