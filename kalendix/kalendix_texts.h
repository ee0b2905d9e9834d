// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The constant texts that the bulletin and the console screens share (code page 437).

#include <string_view>

namespace kalendix {

// 79 double-line characters (CDh).
inline constexpr std::string_view ruleLine =
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
static_assert(ruleLine.size() == 79);

// The second line of both failure screens.
inline constexpr std::string_view noticeLine = "A bbs-door-kit tool. Free software.";
static_assert(noticeLine.size() == 35);

// The credit line of the completion report; the bulletin carries it as its line 19.
inline constexpr std::string_view creditLine =
    " kalendix is part of bbs-door-kit, free tools for sysops.                  ";
static_assert(creditLine.size() == 75);
static_assert(creditLine.substr(57).find_first_not_of(' ') == std::string_view::npos);

}  // namespace kalendix
