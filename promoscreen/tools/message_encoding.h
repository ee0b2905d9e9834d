// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Messages as UTF-8 text and as the glyph bytes the intro draws: each character is stored as the
// byte of the glyph that shows it. Bytes 0-127 are the PC character set (ASCII as itself, the
// pictures of 01h-1Fh and 7Fh, such as U+263A for 01h), bytes 128-255 the font's ISO 8859-1
// shapes (U+0080-U+00FF). Both U+0001 and U+263A give byte 01h; U+00B6 and U+00A7 give B6h and
// A7h, the Latin-1 glyphs of the same characters.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace promoscreen {

enum class MessageEncoding {
  Utf8,   // the file is UTF-8 text (a leading byte order mark is dropped)
  Bytes,  // the file holds the glyph bytes themselves
};

// The glyph bytes of a UTF-8 text of one line: the pictures of 0Ah and 0Dh (U+25D9, U+266A) are
// stored as those bytes like the other control pictures. Fails with "LINE:COLUMN: U+20AC has no
// glyph in the intro's font" (columns count characters from 1), "LINE:COLUMN: not UTF-8 (byte
// 0xE4)" or, for a CR or LF inside, "LINE:COLUMN: a line break (U+000A); ...".
platform::Result<std::string> GlyphBytesFromUtf8(std::string_view utf8);

// The stored glyph bytes as UTF-8: 01h-1Fh and 7Fh as their pictures, every other byte as the
// code point of the same number.
std::string Utf8FromGlyphBytes(std::string_view glyphs);

}  // namespace promoscreen
