// SPDX-License-Identifier: GPL-2.0-or-later
// The integrity stamp: the checksum of the load image, found, checked and written.
#include "promoscreen/integrity.h"

#include <endian.h>
#include <string.h>  // memmem

#include <algorithm>
#include <array>
#include <cstring>

namespace promoscreen {

// The stamp itself. It is a writable array so that the compiler keeps its bytes in the image
// as they stand and cannot fold the marker into the code that searches for it.
std::uint8_t integrityStamp[STAMP_MARKER_SIZE + STAMP_CHECKSUM_SIZE] = {
    'p', 'r', 'o', 'm', 'o', 's', 'c', 'r',  'e', 'e', 'n', '-', 'i', 'm', 'a', 'g',
    'e', '-', 's', 't', 'a', 'm', 'p', 0xA5, 0,   0,   0,   0,   0,   0,   0,   0};

namespace {

constexpr std::uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

std::span<const std::uint8_t> Marker() { return {integrityStamp, STAMP_MARKER_SIZE}; }

constexpr std::size_t WORD = 8;
constexpr std::size_t LANES = 4;
constexpr std::size_t BLOCK = WORD * LANES;
using Lanes = std::array<std::uint64_t, LANES>;

std::uint64_t ReadLe64(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return le64toh(value);
}

// The image read as little-endian 64-bit words, the bytes in [zeroStart, zeroEnd) and those
// beyond the end taken as zero.
class ImageWords {
 public:
  ImageWords(std::span<const std::uint8_t> bytes, std::size_t zeroStart, std::size_t zeroEnd)
      : bytes_(bytes), zeroStart_(zeroStart), zeroEnd_(zeroEnd) {}

  // True when the BLOCK bytes from `at` are all inside the image and none is taken as zero.
  bool Plain(std::size_t at) const {
    return at + BLOCK <= bytes_.size() && (at + BLOCK <= zeroStart_ || at >= zeroEnd_);
  }
  std::uint64_t PlainWord(std::size_t at) const { return ReadLe64(bytes_.data() + at); }
  std::uint64_t Word(std::size_t at) const {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < WORD && at + i < bytes_.size(); ++i)
      if (at + i < zeroStart_ || at + i >= zeroEnd_)
        word |= std::uint64_t{bytes_[at + i]} << (8 * i);
    return word;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t zeroStart_, zeroEnd_;
};

}  // namespace

// Word i of the image goes into lane i % 4, one FNV-1a step per word: a bijection of the lane for
// a given word and of the word for a given lane, so a single changed byte always changes its
// lane. The lanes are joined by steps that are bijections too, then the length, so it always
// changes the checksum. Four chains side by side keep the multiplier busy.
std::uint64_t ImageChecksum(std::span<const std::uint8_t> bytes, std::size_t zeroFrom,
                            std::size_t zeroCount) {
  const std::size_t zeroStart = std::min(zeroFrom, bytes.size());
  const std::size_t zeroEnd = zeroStart + std::min(zeroCount, bytes.size() - zeroStart);
  const ImageWords words(bytes, zeroStart, zeroEnd);
  Lanes lanes;
  lanes.fill(FNV_OFFSET_BASIS);
  auto step = [](std::uint64_t& lane, std::uint64_t word) { lane = (lane ^ word) * FNV_PRIME; };
  for (std::size_t at = 0; at < bytes.size(); at += BLOCK) {
    if (words.Plain(at)) {
      step(lanes[0], words.PlainWord(at));
      step(lanes[1], words.PlainWord(at + WORD));
      step(lanes[2], words.PlainWord(at + 2 * WORD));
      step(lanes[3], words.PlainWord(at + 3 * WORD));
    } else {
      for (std::size_t k = 0; k < LANES; ++k) step(lanes[k], words.Word(at + k * WORD));
    }
  }
  std::uint64_t hash = FNV_OFFSET_BASIS;
  for (const std::uint64_t lane : lanes) hash = (hash ^ lane) * FNV_PRIME;
  return (hash ^ bytes.size()) * FNV_PRIME;
}

namespace {

// The marker's offset in `bytes` from `from` on, if it is there.
std::optional<std::size_t> FindMarker(std::span<const std::uint8_t> bytes, std::size_t from) {
  const auto marker = Marker();
  if (from > bytes.size()) return std::nullopt;
  const void* found =
      ::memmem(bytes.data() + from, bytes.size() - from, marker.data(), marker.size());
  if (!found) return std::nullopt;
  return static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
}

}  // namespace

std::optional<std::size_t> FindStampChecksum(std::span<const std::uint8_t> image) {
  const auto first = FindMarker(image, 0);
  if (!first || FindMarker(image, *first + 1)) return std::nullopt;
  const std::size_t checksumAt = *first + STAMP_MARKER_SIZE;
  if (image.size() - checksumAt < STAMP_CHECKSUM_SIZE) return std::nullopt;
  return checksumAt;
}

bool StampMatches(std::span<const std::uint8_t> image) {
  const auto at = FindStampChecksum(image);
  if (!at) return false;
  return ReadLe64(image.data() + *at) == ImageChecksum(image, *at, STAMP_CHECKSUM_SIZE);
}

bool StampImage(std::span<std::uint8_t> image) {
  const auto at = FindStampChecksum(image);
  if (!at) return false;
  const std::uint64_t checksum = ImageChecksum(image, *at, STAMP_CHECKSUM_SIZE);
  for (std::size_t i = 0; i < STAMP_CHECKSUM_SIZE; ++i)
    image[*at + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  return true;
}

}  // namespace promoscreen
