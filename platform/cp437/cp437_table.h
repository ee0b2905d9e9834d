// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The 256 characters of code page 437 as Unicode code points, and the pictures that the PC's
// character set draws for its control bytes, carried in the program.

#include <cstdint>
#include <optional>

namespace platform {

// The Unicode code point of a code page 437 byte, as the C library's "CP437" converter gives
// it: 00h-7Fh are ASCII (the control bytes stay control characters), 80h-FFh the letters,
// box drawing and symbols of the PC character set.
char32_t Cp437CodePoint(std::uint8_t byte);

// The code page 437 byte of a code point; none when the code page lacks the character.
std::optional<std::uint8_t> Cp437ByteOf(char32_t codePoint);

// The picture the PC's character set draws for a control byte, 01h-1Fh or 7Fh, as a code point
// (01h the white smiling face U+263A, 7Fh the house U+2302); none for every other byte, 00h
// included, which draws nothing.
std::optional<char32_t> Cp437ControlPicture(std::uint8_t byte);

// The control byte whose picture `codePoint` is; none when it is no control byte's picture.
std::optional<std::uint8_t> Cp437ControlByteOf(char32_t codePoint);

}  // namespace platform
