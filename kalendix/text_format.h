// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The formatting rules for numbers and fixed-width texts in the bulletin and on the screens.

#include <string>
#include <string_view>

namespace kalendix {

// Sign position (blank or minus), the digits, one blank: 5 -> " 5 ", -30 -> "-30 ".
std::string numberText(int value);
// Left-justified in exactly `width` bytes: cut, or padded with blanks.
std::string fieldText(std::string_view text, int width);
// A numeric template of '#' positions with an optional trailing point ("####", "##.").
std::string templateText(int value, std::string_view numericTemplate);
// Every blank (20h) taken out.
std::string removeBlanks(std::string_view text);

}  // namespace kalendix
