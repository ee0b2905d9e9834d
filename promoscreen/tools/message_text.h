// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The message as a sysop supplies it: a one-line text file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace promoscreen {

// The bytes of a message file with one trailing line end (LF or CR LF) dropped.
std::string MessageFromFile(std::span<const std::uint8_t> bytes);

enum class MessageFault { None, TooLong };

// Whether a message fits the block: at most 5000 bytes. The block is length-counted, so every
// byte is a glyph, 0Ah and 0Dh too; line breaks in a UTF-8 text are refused where it is read.
MessageFault CheckMessage(std::string_view message);

// What is wrong, in words, for the tools' error messages; empty for MessageFault::None.
std::string DescribeFault(MessageFault fault, std::string_view message);

}  // namespace promoscreen
