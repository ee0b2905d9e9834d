// The integrity stamp: the checksum of the load image, found, checked and written.
#include "intro/integrity.h"

#include <algorithm>
#include <array>
#include <functional>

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

constexpr std::size_t LANES = 8;
using Lanes = std::array<std::uint64_t, LANES>;

// Byte i of the image goes into lane i % 8; whole groups of eight keep the eight chains apart, so
// the processor works on them side by side.
void Feed(Lanes& lanes, std::size_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  for (; i < bytes.size() && (offset + i) % LANES != 0; ++i)
    lanes[(offset + i) % LANES] = (lanes[(offset + i) % LANES] ^ bytes[i]) * FNV_PRIME;
  for (; i + LANES <= bytes.size(); i += LANES)
    for (std::size_t k = 0; k < LANES; ++k) lanes[k] = (lanes[k] ^ bytes[i + k]) * FNV_PRIME;
  for (; i < bytes.size(); ++i)
    lanes[(offset + i) % LANES] = (lanes[(offset + i) % LANES] ^ bytes[i]) * FNV_PRIME;
}

std::uint64_t ReadLe64(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

// Each lane is a chain of FNV-1a steps, each a bijection of the lane for a given byte and of the
// byte for a given lane, so a single changed byte always changes its lane; the lanes are joined
// by steps that are bijections too, so it always changes the checksum.
std::uint64_t ImageChecksum(std::span<const std::uint8_t> bytes, std::size_t zeroFrom,
                            std::size_t zeroCount) {
  Lanes lanes;
  lanes.fill(FNV_OFFSET_BASIS);
  const std::size_t zeroStart = std::min(zeroFrom, bytes.size());
  const std::size_t zeroEnd = zeroStart + std::min(zeroCount, bytes.size() - zeroStart);
  const std::array<std::uint8_t, 64> zeros{};
  Feed(lanes, 0, bytes.first(zeroStart));
  for (std::size_t at = zeroStart; at < zeroEnd; at += zeros.size())
    Feed(lanes, at, std::span(zeros).first(std::min(zeros.size(), zeroEnd - at)));
  Feed(lanes, zeroEnd, bytes.subspan(zeroEnd));
  std::uint64_t hash = FNV_OFFSET_BASIS;
  for (const std::uint64_t lane : lanes) hash = (hash ^ lane) * FNV_PRIME;
  return hash;
}

std::optional<std::size_t> FindStampChecksum(std::span<const std::uint8_t> image) {
  const auto marker = Marker();
  const std::boyer_moore_horspool_searcher searcher(marker.begin(), marker.end());
  const auto first = std::search(image.begin(), image.end(), searcher);
  if (first == image.end()) return std::nullopt;
  const auto again = std::search(first + 1, image.end(), searcher);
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
