// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The console model as text for the devices: plain UTF-8 lines, or ANSI-coloured rows.

#include <cstdint>
#include <string>

#include "platform/console/console.h"

namespace platform {

// Rows 1 through the last row holding a non-blank character, trailing blanks removed, each as
// UTF-8 ended by "\n"; no escape sequences. Empty when the whole screen is blank.
std::string PlainScreenText(const Console& console);

// The last line of text written to the screen as one UTF-8 line without leading and trailing
// blanks, whole however the screen wrapped it or scrolled its start away
// (Console::LastLineWritten). Empty when none was written.
std::string LastScreenLine(const Console& console);

// The ANSI select-graphic-rendition sequence for a cell attribute (colours and blink).
std::string AnsiAttribute(std::uint8_t attribute);

// The ANSI sequence that moves the cursor to a row and column (1-based).
std::string AnsiCursorTo(int row, int column);

// The ANSI drawing of one row: cursor to its start, then its 80 cells in their colours.
std::string AnsiRow(const Console& console, int row);

}  // namespace platform
