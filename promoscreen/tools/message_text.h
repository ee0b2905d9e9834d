#pragma once
// The message as a sysop supplies it: a one-line text file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace promoscreen {

// The bytes of a message file with one trailing line end (LF or CR LF) dropped.
std::string MessageFromFile(std::span<const std::uint8_t> bytes);

enum class MessageFault { None, TooLong, LineBreak };

// Whether a message fits the block: at most 5000 bytes, none of them CR or LF.
MessageFault CheckMessage(std::string_view message);

// What is wrong, in words, for the tools' error messages; empty for MessageFault::None.
std::string DescribeFault(MessageFault fault, std::string_view message);

}  // namespace promoscreen
