// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The coloured lines as HTML: a <pre> in the PC's 16 colours, alone or in a page of its own.

#include <span>
#include <string>
#include <string_view>

#include "bulletin-view/colour_text.h"

namespace bulletin_view {

// One <pre> on black in a monospace font with the box-drawing characters; each run a <span>
// with its foreground and background colours inline, so the fragment needs no style sheet. A
// background of 8 and above (blink on the board) shows as the bright background of that number.
// All text is escaped; the glyphs of code page 437 are UTF-8.
std::string HtmlFragment(std::span<const ColourLine> lines);

// A standalone UTF-8 page on black that holds the fragment, titled `title` (host text, shown
// as code page 437 where it is not UTF-8).
std::string HtmlPage(std::span<const ColourLine> lines, std::string_view title);

}  // namespace bulletin_view
