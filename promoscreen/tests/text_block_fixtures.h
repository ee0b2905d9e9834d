// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Test helpers for the text block: a builder for small hand-made ELF files of either class and
// byte order, and reading a real file from disk.

#include <elf.h>
#include <endian.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process/i_own_executable.h"

namespace promoscreen::testing {

struct ElfSection {
  std::uint32_t type;
  std::uint64_t offset, size;
  std::uint64_t flags = 0;
  std::uint32_t name = 0;  // offset of the name in the section names' table
};
struct ElfSegment {
  std::uint64_t offset, fileSize;
  std::uint32_t type = PT_LOAD;
};

// Describes an ELF file; the tables are written where phoff and shoff say.
struct ElfPlan {
  bool is64 = true;
  std::uint64_t phoff = 0, shoff = 0;
  std::vector<ElfSegment> segments;
  std::vector<ElfSection> sections;
  std::size_t fileSize = 0;      // grown to hold the header and tables
  std::uint16_t namesIndex = 0;  // the section that holds the section names
  bool bigEndian = false;
};

// `value` as the `width` bytes at `at`, in the byte order asked for.
inline void PutInOrder(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t value,
                       std::size_t width, bool bigEndian) {
  for (std::size_t i = 0; i < width; ++i) {
    const std::size_t shift = 8 * (bigEndian ? width - 1 - i : i);
    bytes[at + i] = static_cast<std::uint8_t>(value >> shift);
  }
}

inline void PutLe(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t value,
                  unsigned width) {
  PutInOrder(bytes, at, value, width, false);
}

// Sets the fields of ELF structures in the byte order of one file.
class FieldSetter {
 public:
  explicit FieldSetter(bool bigEndian) : big_(bigEndian) {}

  void operator()(std::uint16_t& field, std::uint64_t value) const {
    const auto v = static_cast<std::uint16_t>(value);
    field = big_ ? htobe16(v) : htole16(v);
  }
  void operator()(std::uint32_t& field, std::uint64_t value) const {
    const auto v = static_cast<std::uint32_t>(value);
    field = big_ ? htobe32(v) : htole32(v);
  }
  void operator()(std::uint64_t& field, std::uint64_t value) const {
    field = big_ ? htobe64(value) : htole64(value);
  }

 private:
  bool big_;
};

template <typename Structure>
void PutStructure(std::vector<std::uint8_t>& bytes, std::uint64_t at, const Structure& structure) {
  std::memcpy(bytes.data() + at, &structure, sizeof structure);
}

template <typename Header, typename Segment, typename Section>
std::vector<std::uint8_t> BuildElfOf(const ElfPlan& plan, unsigned char fileClass) {
  std::uint64_t size = std::max<std::uint64_t>(plan.fileSize, sizeof(Header));
  if (!plan.segments.empty())
    size = std::max(size, plan.phoff + plan.segments.size() * sizeof(Segment));
  if (!plan.sections.empty())
    size = std::max(size, plan.shoff + plan.sections.size() * sizeof(Section));
  std::vector<std::uint8_t> bytes(size, 0);
  const FieldSetter set(plan.bigEndian);
  Header header{};
  std::copy_n(ELFMAG, SELFMAG, header.e_ident);
  header.e_ident[EI_CLASS] = fileClass;
  header.e_ident[EI_DATA] = plan.bigEndian ? ELFDATA2MSB : ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  set(header.e_phoff, plan.phoff);
  set(header.e_shoff, plan.shoff);
  set(header.e_ehsize, sizeof(Header));
  set(header.e_phentsize, sizeof(Segment));
  set(header.e_phnum, plan.segments.size());
  set(header.e_shentsize, sizeof(Section));
  set(header.e_shnum, plan.sections.size());
  set(header.e_shstrndx, plan.namesIndex);
  PutStructure(bytes, 0, header);
  for (std::size_t i = 0; i < plan.segments.size(); ++i) {
    Segment segment{};
    set(segment.p_type, plan.segments[i].type);
    set(segment.p_offset, plan.segments[i].offset);
    set(segment.p_filesz, plan.segments[i].fileSize);
    PutStructure(bytes, plan.phoff + i * sizeof(Segment), segment);
  }
  for (std::size_t i = 0; i < plan.sections.size(); ++i) {
    Section section{};
    set(section.sh_name, plan.sections[i].name);
    set(section.sh_type, plan.sections[i].type);
    set(section.sh_flags, plan.sections[i].flags);
    set(section.sh_offset, plan.sections[i].offset);
    set(section.sh_size, plan.sections[i].size);
    PutStructure(bytes, plan.shoff + i * sizeof(Section), section);
  }
  return bytes;
}

inline std::vector<std::uint8_t> BuildElf(const ElfPlan& plan) {
  if (plan.is64) return BuildElfOf<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(plan, ELFCLASS64);
  return BuildElfOf<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(plan, ELFCLASS32);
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

// The running test program's own file, found as the programs find theirs (also when it was
// started through the dynamic loader, where /proc/self/exe is the loader).
inline std::vector<std::uint8_t> ReadOwnExecutable() {
  const auto path = platform::OwnExecutablePath();
  return path ? ReadDiskFile(*path) : std::vector<std::uint8_t>();
}

}  // namespace promoscreen::testing
