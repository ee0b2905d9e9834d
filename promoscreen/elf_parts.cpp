// SPDX-License-Identifier: GPL-2.0-or-later
// Reading an ELF file's header, program header table and section header table, in the file's own
// class and byte order, with bounds checks.
#include "promoscreen/elf_parts.h"

#include <elf.h>
#include <endian.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace promoscreen {

namespace {

// The structures of one file class.
struct Elf32 {
  using Header = Elf32_Ehdr;
  using Segment = Elf32_Phdr;
  using Section = Elf32_Shdr;
};
struct Elf64 {
  using Header = Elf64_Ehdr;
  using Segment = Elf64_Phdr;
  using Section = Elf64_Shdr;
};

// Structures read from the file that fail instead of reading outside it, and their fields turned
// from the file's byte order into the machine's.
class FileView {
 public:
  FileView(std::span<const std::uint8_t> file, bool bigEndian)
      : file_(file), bigEndian_(bigEndian) {}

  // The structure at `offset`, its fields still in the file's byte order.
  template <typename Structure>
  std::optional<Structure> Get(std::uint64_t offset) const {
    if (!Holds(offset, sizeof(Structure))) return std::nullopt;
    Structure structure;
    std::memcpy(&structure, file_.data() + offset, sizeof structure);
    return structure;
  }
  std::uint16_t Native(std::uint16_t field) const {
    return bigEndian_ ? be16toh(field) : le16toh(field);
  }
  std::uint32_t Native(std::uint32_t field) const {
    return bigEndian_ ? be32toh(field) : le32toh(field);
  }
  std::uint64_t Native(std::uint64_t field) const {
    return bigEndian_ ? be64toh(field) : le64toh(field);
  }
  bool Holds(std::uint64_t offset, std::uint64_t size) const {
    return offset <= file_.size() && file_.size() - offset >= size;
  }
  // The zero-terminated name at `offset` of a string table lying in `table`.
  std::optional<std::string> Name(const FileRange& table, std::uint64_t offset) const {
    if (offset >= table.size) return std::nullopt;
    const auto begin = file_.begin() + static_cast<std::ptrdiff_t>(table.offset + offset);
    const auto end = file_.begin() + static_cast<std::ptrdiff_t>(table.offset + table.size);
    const auto zero = std::find(begin, end, 0);
    if (zero == end) return std::nullopt;
    return std::string(begin, zero);
  }

 private:
  std::span<const std::uint8_t> file_;
  bool bigEndian_;
};

// A table of `count` entries of `entrySize` bytes at `offset`, all in the file.
std::optional<FileRange> TableRange(const FileView& view, std::uint64_t offset,
                                    std::uint64_t entrySize, std::uint64_t count) {
  // An empty table is accepted whatever its offset, which may even lie beyond the file.
  if (count == 0) return FileRange{offset, 0};
  // The division comes first so that the product cannot overflow and pass the bounds check as a
  // small number.
  if (entrySize > UINT64_MAX / count || !view.Holds(offset, entrySize * count)) return std::nullopt;
  return FileRange{offset, entrySize * count};
}

// The `size` file bytes at `offset` of a table entry, when they lie in the file.
std::optional<FileRange> EntryBytes(const FileView& view, std::uint64_t offset,
                                    std::uint64_t size) {
  if (size != 0 && !view.Holds(offset, size)) return std::nullopt;
  return FileRange{offset, size};
}

// The counts of the two tables, from the header or, when they overflow it, from section 0.
struct TableCounts {
  std::uint64_t segments, sections, namesIndex;
};

template <typename Class>
std::optional<TableCounts> ReadCounts(const FileView& view, const typename Class::Header& header) {
  using Section = typename Class::Section;
  const std::uint64_t shoff = view.Native(header.e_shoff);
  TableCounts counts{view.Native(header.e_phnum), view.Native(header.e_shnum),
                     view.Native(header.e_shstrndx)};
  const bool extendedSections = counts.sections == 0 && shoff != 0;
  const bool extendedSegments = counts.segments == PN_XNUM;
  const bool extendedNames = counts.namesIndex == SHN_XINDEX;
  if (!extendedSections && !extendedSegments && !extendedNames) return counts;
  const auto first = view.Get<Section>(shoff);
  if (shoff == 0 || view.Native(header.e_shentsize) < sizeof(Section) || !first)
    return std::nullopt;
  if (extendedSections) counts.sections = view.Native(first->sh_size);
  if (extendedSegments) counts.segments = view.Native(first->sh_info);
  if (extendedNames) counts.namesIndex = view.Native(first->sh_link);
  return counts;
}

template <typename Class>
bool ReadSegments(const FileView& view, std::uint64_t entrySize, ElfParts& parts) {
  const FileRange& table = parts.programHeaders;
  for (std::uint64_t at = table.offset; at < table.offset + table.size; at += entrySize) {
    const auto segment = *view.Get<typename Class::Segment>(at);
    if (view.Native(segment.p_type) != PT_LOAD) continue;
    const auto bytes =
        EntryBytes(view, view.Native(segment.p_offset), view.Native(segment.p_filesz));
    if (!bytes) return false;
    parts.segments.push_back(*bytes);
  }
  return true;
}

template <typename Class>
bool ReadSections(const FileView& view, const FileRange& table, std::uint64_t entrySize,
                  std::uint64_t namesIndex, ElfParts& parts) {
  const std::uint64_t count = table.size / std::max<std::uint64_t>(entrySize, 1);
  std::vector<std::uint32_t> nameOffsets;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto entry = *view.Get<typename Class::Section>(table.offset + i * entrySize);
    ElfSectionPart section;
    section.type = view.Native(entry.sh_type);
    section.flags = view.Native(entry.sh_flags);
    if (section.type != SHT_NOBITS) {
      const auto bytes = EntryBytes(view, view.Native(entry.sh_offset), view.Native(entry.sh_size));
      if (!bytes) return false;
      section.bytes = *bytes;
    }
    parts.sections.push_back(section);
    nameOffsets.push_back(view.Native(entry.sh_name));
  }
  if (parts.sections.empty()) return true;
  if (namesIndex >= parts.sections.size()) return false;
  const FileRange names = parts.sections[namesIndex].bytes;
  for (std::size_t i = 0; i < parts.sections.size(); ++i) {
    const auto name = view.Name(names, nameOffsets[i]);
    if (name) parts.sections[i].name = *name;
  }
  return true;
}

// The header's fields that locate the section header table: its offset, and the entry size, the
// count and the names' index, which lie side by side.
template <typename Header>
std::vector<FileRange> SectionTableFields() {
  constexpr std::uint64_t countsFrom = offsetof(Header, e_shentsize);
  constexpr std::uint64_t countsEnd = offsetof(Header, e_shstrndx) + sizeof(Header::e_shstrndx);
  return {{offsetof(Header, e_shoff), sizeof(Header::e_shoff)},
          {countsFrom, countsEnd - countsFrom}};
}

template <typename Class>
std::optional<ElfParts> ReadElfPartsOf(const FileView& view) {
  using Header = typename Class::Header;
  const auto header = view.Get<Header>(0);
  if (!header) return std::nullopt;
  const auto counts = ReadCounts<Class>(view, *header);
  if (!counts) return std::nullopt;
  const std::uint64_t phentsize = view.Native(header->e_phentsize);
  const std::uint64_t shentsize = view.Native(header->e_shentsize);
  if ((counts->segments != 0 && phentsize < sizeof(typename Class::Segment)) ||
      (counts->sections != 0 && shentsize < sizeof(typename Class::Section)))
    return std::nullopt;
  const auto programHeaders =
      TableRange(view, view.Native(header->e_phoff), phentsize, counts->segments);
  const auto sectionHeaders =
      TableRange(view, view.Native(header->e_shoff), shentsize, counts->sections);
  const FileRange headerRange{
      0, std::max<std::uint64_t>(sizeof(Header), view.Native(header->e_ehsize))};
  if (!programHeaders || !sectionHeaders || !view.Holds(headerRange.offset, headerRange.size))
    return std::nullopt;

  ElfParts parts;
  parts.header = headerRange;
  parts.programHeaders = *programHeaders;
  parts.sectionTableFields = SectionTableFields<Header>();
  if (!ReadSegments<Class>(view, phentsize, parts) ||
      !ReadSections<Class>(view, *sectionHeaders, shentsize, counts->namesIndex, parts))
    return std::nullopt;
  return parts;
}

}  // namespace

std::optional<ElfParts> ReadElfParts(std::span<const std::uint8_t> file) {
  if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
    return std::nullopt;
  const std::uint8_t byteOrder = file[EI_DATA];
  if (byteOrder != ELFDATA2LSB && byteOrder != ELFDATA2MSB) return std::nullopt;
  const FileView view(file, byteOrder == ELFDATA2MSB);
  if (file[EI_CLASS] == ELFCLASS64) return ReadElfPartsOf<Elf64>(view);
  if (file[EI_CLASS] == ELFCLASS32) return ReadElfPartsOf<Elf32>(view);
  return std::nullopt;
}

}  // namespace promoscreen
