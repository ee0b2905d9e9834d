#pragma once
// The message block stored behind promoscreen's load image, and the check that the
// executable file is unaltered.
//
// File layout: [ELF image, as its own headers size it][N: 16-bit little-endian][N bytes].

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_services.h"
#include "platform/result.h"

namespace promoscreen {

constexpr std::size_t TEXT_BUFFER_SIZE = 5000;

// Why a message of `size` bytes cannot go into the block, in words for the user.
std::string MessageTooLong(std::size_t size);
// Far above any promoscreen build, and a bound on what is read of a strange file.
constexpr std::size_t MAX_EXECUTABLE_SIZE = std::size_t{64} << 20;

// The size an ELF file's headers give for it: the furthest end of the ELF header, the program
// and section header tables and every section and segment stored in the file.
std::optional<std::uint64_t> ElfImageSize(std::span<const std::uint8_t> file);

// True when the stamped checksum of the image matches and exactly 2 + N bytes (N <= 5000)
// stand behind it. The checksum covers the image; the block is checked for its form only.
bool ImageIsIntact(std::span<const std::uint8_t> file);

// Start-up check: reads the program's own executable through `files` and checks it. When it is
// intact, gives TEXT_BLOCK_OFFSET, where its block begins (the image size its header gives);
// otherwise why not, naming the file and what to do.
platform::Result<std::uint64_t> VerifyOwnExecutable(platform::FileServices& files);

// Reads the block at `textBlockOffset` of the own executable: textLength (cut to 5000) and up
// to 5000 bytes into textBuffer. File failures report nothing and leave the values as they were.
void ReadTextBlock(platform::FileServices& files, std::uint64_t textBlockOffset,
                   std::uint16_t& textLength, std::span<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer);

// A copy of an ELF executable whose block holds `message` instead; why not when it is no ELF
// file or the message does not fit.
platform::Result<std::vector<std::uint8_t>> WithMessage(std::span<const std::uint8_t> executable,
                                                        std::string_view message);

}  // namespace promoscreen
