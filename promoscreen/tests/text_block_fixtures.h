// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Test helpers for the text block: a builder for small hand-made ELF files, and reading a real
// file from disk.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace promoscreen::testing {

struct ElfSection {
  std::uint32_t type;
  std::uint64_t offset, size;
  std::uint64_t flags = 0;
  std::uint32_t name = 0;  // offset of the name in the section names' table
};
struct ElfSegment {
  std::uint64_t offset, fileSize;
  std::uint32_t type = 1;  // PT_LOAD
};

// Describes a little-endian ELF file; the tables are written where phoff and shoff say.
struct ElfPlan {
  bool is64 = true;
  std::uint64_t phoff = 0, shoff = 0;
  std::vector<ElfSegment> segments;
  std::vector<ElfSection> sections;
  std::size_t fileSize = 0;      // grown to hold the header and tables
  std::uint16_t namesIndex = 0;  // the section that holds the section names
};

inline void PutLe(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t value,
                  unsigned width) {
  for (unsigned i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::vector<std::uint8_t> BuildElf(const ElfPlan& plan) {
  const unsigned word = plan.is64 ? 8 : 4;
  const std::uint64_t headerSize = plan.is64 ? 64 : 52;
  const std::uint64_t segmentSize = plan.is64 ? 56 : 32, sectionSize = plan.is64 ? 64 : 40;
  std::uint64_t size = std::max<std::uint64_t>(plan.fileSize, headerSize);
  if (!plan.segments.empty())
    size = std::max(size, plan.phoff + plan.segments.size() * segmentSize);
  if (!plan.sections.empty())
    size = std::max(size, plan.shoff + plan.sections.size() * sectionSize);
  std::vector<std::uint8_t> bytes(size, 0);
  bytes[0] = 0x7F;
  bytes[1] = 'E';
  bytes[2] = 'L';
  bytes[3] = 'F';
  bytes[4] = plan.is64 ? 2 : 1;
  bytes[5] = 1;
  bytes[6] = 1;
  const std::uint64_t fields = plan.is64 ? 32 : 28;  // e_phoff, then e_shoff
  PutLe(bytes, fields, plan.phoff, word);
  PutLe(bytes, fields + word, plan.shoff, word);
  const std::uint64_t counts = fields + 2 * word + 4;  // e_ehsize and the table sizes
  PutLe(bytes, counts, headerSize, 2);
  PutLe(bytes, counts + 2, segmentSize, 2);
  PutLe(bytes, counts + 4, plan.segments.size(), 2);
  PutLe(bytes, counts + 6, sectionSize, 2);
  PutLe(bytes, counts + 8, plan.sections.size(), 2);
  PutLe(bytes, counts + 10, plan.namesIndex, 2);
  for (std::size_t i = 0; i < plan.segments.size(); ++i) {
    const std::uint64_t at = plan.phoff + i * segmentSize;
    PutLe(bytes, at, plan.segments[i].type, 4);
    PutLe(bytes, at + (plan.is64 ? 8 : 4), plan.segments[i].offset, word);
    PutLe(bytes, at + (plan.is64 ? 32 : 16), plan.segments[i].fileSize, word);
  }
  for (std::size_t i = 0; i < plan.sections.size(); ++i) {
    const std::uint64_t at = plan.shoff + i * sectionSize;
    PutLe(bytes, at, plan.sections[i].name, 4);
    PutLe(bytes, at + 4, plan.sections[i].type, 4);
    PutLe(bytes, at + 8, plan.sections[i].flags, word);
    PutLe(bytes, at + (plan.is64 ? 24 : 16), plan.sections[i].offset, word);
    PutLe(bytes, at + (plan.is64 ? 32 : 20), plan.sections[i].size, word);
  }
  return bytes;
}

// Writes `text` and a terminating zero at `at`.
inline void PutText(std::vector<std::uint8_t>& bytes, std::uint64_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  bytes[at + text.size()] = 0;
}

// Reads a real file from disk, for tests on built executables.
inline std::vector<std::uint8_t> ReadDiskFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace promoscreen::testing
