// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The integrity stamp: a checksum of promoscreen's load image kept inside the image itself.
//
// The stamp is a byte array in the program, a marker followed by an 8-byte little-endian
// checksum. The checksum is 64-bit FNV-1a over the image's 64-bit words in four interleaved
// lanes, then its length, with the checksum's own bytes taken as zero, so changing any single
// byte of the image, or its length, is detected.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace promoscreen {

constexpr std::size_t STAMP_MARKER_SIZE = 24;
constexpr std::size_t STAMP_CHECKSUM_SIZE = 8;

// The checksum of `bytes`, with the bytes in [zeroFrom, zeroFrom + zeroCount) read as zero.
std::uint64_t ImageChecksum(std::span<const std::uint8_t> bytes, std::size_t zeroFrom,
                            std::size_t zeroCount);

// Offset of the stamp's checksum bytes in `image`: behind the one and only copy of the marker.
// Empty when the marker is missing, occurs twice, or leaves no room for the checksum.
std::optional<std::size_t> FindStampChecksum(std::span<const std::uint8_t> image);

// True when the image carries a stamp whose checksum matches the image.
bool StampMatches(std::span<const std::uint8_t> image);

// Writes the checksum of `image` into its stamp; false when the image has no single stamp.
bool StampImage(std::span<std::uint8_t> image);

}  // namespace promoscreen
