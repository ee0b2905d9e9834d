// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The message block in promoscreen's executable, and the check that the program is unaltered.
//
// The block is the ELF section MESSAGE_SECTION of exactly 2 + 5000 bytes, loaded read-only:
// [N: 16-bit little-endian][the N characters][zero bytes up to the end of the section]. Being a
// loaded section of its own, it stays where it is and as it is when the program is stripped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services/file_services.h"
#include "platform/result.h"

namespace promoscreen {

constexpr std::size_t TEXT_BUFFER_SIZE = 5000;

// Why a message of `size` bytes cannot go into the block, in words for the user.
std::string MessageTooLong(std::size_t size);
// Far above any promoscreen build, and a bound on what is read of a strange file.
constexpr std::size_t MAX_EXECUTABLE_SIZE = std::size_t{64} << 20;
constexpr std::string_view MESSAGE_SECTION = ".promoscreen.message";
constexpr std::size_t TEXT_BLOCK_SIZE = 2 + TEXT_BUFFER_SIZE;

// The file offset of the message block: the one section named MESSAGE_SECTION, loaded and
// exactly TEXT_BLOCK_SIZE bytes long. Empty when the file is no ELF file or has no such block.
std::optional<std::uint64_t> TextBlockOffset(std::span<const std::uint8_t> file);

// What the program loader reads of an ELF file: a copy of the file's length up to the end of its
// last loaded byte that holds the ELF header, the program header table and the bytes of every
// loadable segment at their offsets, with zero everywhere else, in the header's fields that
// locate the section header table and in the message block. `strip` changes none of it.
std::optional<std::vector<std::uint8_t>> LoadedImage(std::span<const std::uint8_t> file);

// True when the file holds a message block of the right form (N <= 5000, zeros behind the
// characters) and the loaded image carries a stamp that matches it. The checksum covers the
// loaded image without the message, so the message can change and the program can be stripped.
bool ImageIsIntact(std::span<const std::uint8_t> file);

// Writes the checksum of the loaded image of `file` into its stamp; false when the image holds
// no single stamp.
bool StampProgram(std::span<std::uint8_t> file);

// Start-up check: reads the program's own executable through `files` and checks it. When it is
// intact, gives TEXT_BLOCK_OFFSET, where its block begins; otherwise why not, naming the file
// and what to do.
platform::Result<std::uint64_t> VerifyOwnExecutable(platform::FileServices& files);

// Reads the block at `textBlockOffset` of the own executable: textLength (cut to 5000) and up
// to 5000 bytes into textBuffer. File failures report nothing and leave the values as they were.
void ReadTextBlock(platform::FileServices& files, std::uint64_t textBlockOffset,
                   std::uint16_t& textLength, std::span<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer);

// A copy of a promoscreen executable whose block holds `message` instead; why not when it has no
// message block or the message does not fit.
platform::Result<std::vector<std::uint8_t>> WithMessage(std::span<const std::uint8_t> executable,
                                                        std::string_view message);

}  // namespace promoscreen
