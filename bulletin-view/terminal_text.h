// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The coloured lines as UTF-8 for a terminal: with SGR colours, or as plain text.

#include <span>
#include <string>

#include "bulletin-view/colour_text.h"

namespace bulletin_view {

// Each line and a line end (LF), each run in its colours: the foreground as SGR 30-37 or bright
// 90-97, the background as 40-47, and SGR 5 (blink) for a background of 8 and above. Every line
// with colours ends with the terminal's normal attributes (SGR 0), so the output does too. The
// glyphs of the control bytes are their pictures: nothing in the file reaches the terminal as
// a control character.
std::string AnsiText(std::span<const ColourLine> lines);

// The same glyphs and line ends without colours.
std::string PlainText(std::span<const ColourLine> lines);

}  // namespace bulletin_view
