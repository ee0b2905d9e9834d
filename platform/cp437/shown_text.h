// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Names as error lines show them on a terminal or in the journal: every control character as a
// visible escape, so that a file name cannot clear the screen, move the cursor, ring the bell or
// set the clipboard (CSI, OSC and BEL sequences).

#include <string>
#include <string_view>

namespace platform {

// A host text (UTF-8) with its control characters escaped: ESC as \e, TAB, LF and CR as \t, \n,
// \r, the other C0 controls and DEL as \xNN; the C1 controls (U+0080 to U+009F) and every byte
// that is not part of well-formed UTF-8 as \xNN for each byte. Backslashes stay as they are, so
// DOS paths read as typed; everything else passes unchanged.
std::string EscapedText(std::string_view text);

// A code page 437 text (a DOS name or a cause that holds one) as its glyphs (Cp437Glyphs), but
// its control bytes (00h to 1Fh, 7Fh) escaped as EscapedText escapes them.
std::string Cp437GlyphsEscaped(std::string_view cp437);

}  // namespace platform
