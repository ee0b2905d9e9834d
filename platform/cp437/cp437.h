#pragma once
// Code page 437 <-> UTF-8 through iconv, and the Unicode form each byte shows as on screen.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Byte for byte through iconv; the control bytes 00h-1Fh and 7Fh stay control characters.
std::string cp437ToUtf8(std::string_view cp437);
// UTF-8 text to code page 437; a character that code page 437 lacks (or a broken sequence)
// becomes '?'.
std::string utf8ToCp437(std::string_view utf8);
// What the video adapter shows for one byte, as UTF-8: the control range as its glyphs
// (01h as U+263A, 1Bh as U+2190, 7Fh as U+2302), 00h as a blank, everything else as iconv
// converts it. Never a control character, so it is safe to send to a terminal.
const std::string& cp437Glyph(std::uint8_t character);

}  // namespace platform
