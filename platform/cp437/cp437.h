// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Host texts (UTF-8) as code page 437 through the program's own table, the Unicode form each byte
// shows as on screen, and the code page's upper case.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A host text (a command-line argument, a file name) as code page 437: every UTF-8 character
// that the code page has becomes its byte; every other byte (not valid UTF-8, or part of a
// character the code page lacks) is taken as a code page 437 byte already.
std::string HostTextAsCp437(std::string_view text);

// What the video adapter shows for one byte, as UTF-8: the control range as its glyphs
// (01h as U+263A, 1Bh as U+2190, 7Fh as U+2302), 00h as a blank, everything else as its
// character. Never a control character, so it is safe to send to a terminal.
const std::string& Cp437Glyph(std::uint8_t character);
// The glyphs of all the bytes of a text, one after another.
std::string Cp437Glyphs(std::string_view cp437);

// Upper case of one byte: a-z, and the code page 437 letters with an upper-case form
// (ä ö ü é ñ å ç become Ä Ö Ü É Ñ Å Ç); every other byte stays.
char Cp437UpperCase(char byte);
// A text with each byte in upper case, as Cp437UpperCase makes it.
std::string Cp437UpperCased(std::string text);

}  // namespace platform
