// The integrity stamp: the checksum of the load image, found, checked and written.
#include "intro/integrity.h"

#include <algorithm>
#include <array>

namespace promoscreen {

// The stamp itself. It is a writable array so that the compiler keeps its bytes in the image
// as they stand and cannot fold the marker into the code that searches for it.
std::uint8_t integrityStamp[STAMP_MARKER_SIZE + STAMP_CHECKSUM_SIZE] = {
    'p', 'r', 'o', 'm', 'o', 's', 'c', 'r', 'e', 'e', 'n', '-', 'i', 'm', 'a', 'g', 'e',
    '-', 's', 't', 'a', 'm', 'p', 0xA5,
    0, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr std::uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

std::span<const std::uint8_t> Marker() {
  return {integrityStamp, STAMP_MARKER_SIZE};
}

std::uint64_t ReadLe64(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

std::uint64_t ImageChecksum(std::span<const std::uint8_t> bytes, std::size_t zeroFrom,
                            std::size_t zeroCount) {
  std::uint64_t hash = FNV_OFFSET_BASIS;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool zeroed = i >= zeroFrom && i - zeroFrom < zeroCount;
    hash ^= zeroed ? 0 : bytes[i];
    hash *= FNV_PRIME;
  }
  return hash;
}

std::optional<std::size_t> FindStampChecksum(std::span<const std::uint8_t> image) {
  const auto marker = Marker();
  const auto first = std::search(image.begin(), image.end(), marker.begin(), marker.end());
  if (first == image.end()) return std::nullopt;
  const auto again = std::search(first + 1, image.end(), marker.begin(), marker.end());
  if (again != image.end()) return std::nullopt;
  const auto checksumAt = static_cast<std::size_t>(first - image.begin()) + STAMP_MARKER_SIZE;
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
