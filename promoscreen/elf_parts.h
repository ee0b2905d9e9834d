// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The parts of an ELF file, 32- or 64-bit, little- or big-endian, that promoscreen's check needs:
// its headers, the file bytes of its loadable segments, and its sections by name, each range
// checked to lie in the file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace promoscreen {

struct FileRange {
  std::uint64_t offset = 0, size = 0;
};

struct ElfSectionPart {
  std::string name;
  std::uint32_t type = 0;
  std::uint64_t flags = 0;
  FileRange bytes;  // empty for sections without file bytes (SHT_NOBITS)
};

struct ElfParts {
  FileRange header;                 // the ELF header
  FileRange programHeaders;         // the program header table
  std::vector<FileRange> segments;  // the file bytes of each loadable segment (PT_LOAD)
  std::vector<ElfSectionPart> sections;
  // The header's fields that locate the section header table, which `strip` rewrites.
  std::vector<FileRange> sectionTableFields;
};

// The parts of `file`, read in its own class and byte order; empty when it is no ELF file or a
// table, a segment or a section with file bytes reaches outside it.
std::optional<ElfParts> ReadElfParts(std::span<const std::uint8_t> file);

}  // namespace promoscreen
