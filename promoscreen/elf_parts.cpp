// SPDX-License-Identifier: GPL-2.0-or-later
// Reading an ELF file's header, program header table and section header table with bounds checks.
#include "promoscreen/elf_parts.h"

#include <algorithm>

namespace promoscreen {

namespace {

constexpr std::uint32_t PT_LOAD = 1;
constexpr std::uint32_t SHT_NOBITS = 8;
constexpr std::uint64_t PN_XNUM = 0xFFFF;
constexpr std::uint64_t SHN_XINDEX = 0xFFFF;

// Field offsets and sizes of the ELF structures, for one file class.
struct ElfLayout {
  unsigned word;  // size of an address or offset field: 4 or 8
  std::uint64_t headerSize, phoff, shoff, ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
  std::uint64_t segmentSize, pOffset, pFilesz;
  std::uint64_t sectionSize, shFlags, shOffset, shSize, shLink, shInfo;
};

constexpr ElfLayout ELF64{8, 64, 32, 40, 52, 54, 56, 58, 60, 62, 56, 8, 32, 64, 8, 24, 32, 40, 44};
constexpr ElfLayout ELF32{4, 52, 28, 32, 40, 42, 44, 46, 48, 50, 32, 4, 16, 40, 8, 16, 20, 24, 28};

// Little-endian reads that fail instead of reading outside the file.
class FileView {
 public:
  explicit FileView(std::span<const std::uint8_t> file) : file_(file) {}

  std::optional<std::uint64_t> Read(std::uint64_t offset, unsigned width) const {
    if (!Holds(offset, width)) return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value |= std::uint64_t{file_[offset + i]} << (8 * i);
    return value;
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
};

// A table of `count` entries of `entrySize` bytes at `offset`, all in the file.
std::optional<FileRange> TableRange(const FileView& view, std::uint64_t offset,
                                    std::uint64_t entrySize, std::uint64_t count) {
  if (count == 0) return FileRange{offset, 0};
  if (entrySize > UINT64_MAX / count || !view.Holds(offset, entrySize * count)) return std::nullopt;
  return FileRange{offset, entrySize * count};
}

// The counts of the two tables, from the header or, when they overflow it, from section 0.
struct TableCounts {
  std::uint64_t segments, sections, namesIndex;
};

std::optional<TableCounts> ReadCounts(const FileView& view, const ElfLayout& l) {
  const auto shoff = view.Read(l.shoff, l.word), shentsize = view.Read(l.shentsize, 2);
  const auto phnum = view.Read(l.phnum, 2), shnum = view.Read(l.shnum, 2);
  const auto shstrndx = view.Read(l.shstrndx, 2);
  if (!shoff || !shentsize || !phnum || !shnum || !shstrndx) return std::nullopt;
  TableCounts counts{*phnum, *shnum, *shstrndx};
  const bool extendedSections = *shnum == 0 && *shoff != 0;
  const bool extendedSegments = *phnum == PN_XNUM;
  const bool extendedNames = *shstrndx == SHN_XINDEX;
  if (!extendedSections && !extendedSegments && !extendedNames) return counts;
  if (*shoff == 0 || *shentsize < l.sectionSize || !view.Holds(*shoff, l.sectionSize))
    return std::nullopt;
  if (extendedSections) counts.sections = *view.Read(*shoff + l.shSize, l.word);
  if (extendedSegments) counts.segments = *view.Read(*shoff + l.shInfo, 4);
  if (extendedNames) counts.namesIndex = *view.Read(*shoff + l.shLink, 4);
  return counts;
}

// The file bytes of the entry at `at` of `offsetField` and `sizeField`, when they lie in the file.
std::optional<FileRange> EntryBytes(const FileView& view, const ElfLayout& l, std::uint64_t at,
                                    std::uint64_t offsetField, std::uint64_t sizeField) {
  const FileRange range{*view.Read(at + offsetField, l.word), *view.Read(at + sizeField, l.word)};
  if (range.size != 0 && !view.Holds(range.offset, range.size)) return std::nullopt;
  return range;
}

bool ReadSegments(const FileView& view, const ElfLayout& l, std::uint64_t entrySize,
                  ElfParts& parts) {
  for (std::uint64_t at = parts.programHeaders.offset;
       at < parts.programHeaders.offset + parts.programHeaders.size; at += entrySize) {
    if (*view.Read(at, 4) != PT_LOAD) continue;
    const auto bytes = EntryBytes(view, l, at, l.pOffset, l.pFilesz);
    if (!bytes) return false;
    parts.segments.push_back(*bytes);
  }
  return true;
}

bool ReadSections(const FileView& view, const ElfLayout& l, const FileRange& table,
                  std::uint64_t entrySize, std::uint64_t namesIndex, ElfParts& parts) {
  const std::uint64_t count = table.size / std::max<std::uint64_t>(entrySize, 1);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = table.offset + i * entrySize;
    ElfSectionPart section;
    section.type = static_cast<std::uint32_t>(*view.Read(at + 4, 4));
    section.flags = *view.Read(at + l.shFlags, l.word);
    if (section.type != SHT_NOBITS) {
      const auto bytes = EntryBytes(view, l, at, l.shOffset, l.shSize);
      if (!bytes) return false;
      section.bytes = *bytes;
    }
    parts.sections.push_back(section);
  }
  if (parts.sections.empty()) return true;
  if (namesIndex >= parts.sections.size()) return false;
  const FileRange names = parts.sections[namesIndex].bytes;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto name = view.Name(names, *view.Read(table.offset + i * entrySize, 4));
    if (name) parts.sections[i].name = *name;
  }
  return true;
}

std::optional<ElfParts> ReadElfPartsOf(const FileView& view, const ElfLayout& l) {
  const auto counts = ReadCounts(view, l);
  const auto phoff = view.Read(l.phoff, l.word), shoff = view.Read(l.shoff, l.word);
  const auto ehsize = view.Read(l.ehsize, 2);
  const auto phentsize = view.Read(l.phentsize, 2), shentsize = view.Read(l.shentsize, 2);
  if (!counts || !phoff || !shoff || !ehsize || !phentsize || !shentsize) return std::nullopt;
  if ((counts->segments != 0 && *phentsize < l.segmentSize) ||
      (counts->sections != 0 && *shentsize < l.sectionSize))
    return std::nullopt;
  const auto programHeaders = TableRange(view, *phoff, *phentsize, counts->segments);
  const auto sectionHeaders = TableRange(view, *shoff, *shentsize, counts->sections);
  const FileRange header{0, std::max(l.headerSize, *ehsize)};
  if (!programHeaders || !sectionHeaders || !view.Holds(header.offset, header.size))
    return std::nullopt;

  ElfParts parts;
  parts.header = header;
  parts.programHeaders = *programHeaders;
  parts.sectionTableFields = {{l.shoff, l.word}, {l.shentsize, l.shstrndx + 2 - l.shentsize}};
  if (!ReadSegments(view, l, *phentsize, parts) ||
      !ReadSections(view, l, *sectionHeaders, *shentsize, counts->namesIndex, parts))
    return std::nullopt;
  return parts;
}

}  // namespace

std::optional<ElfParts> ReadElfParts(std::span<const std::uint8_t> file) {
  static constexpr std::uint8_t MAGIC[] = {0x7F, 'E', 'L', 'F'};
  constexpr std::size_t EI_CLASS = 4, EI_DATA = 5;
  constexpr std::uint8_t ELFCLASS32 = 1, ELFCLASS64 = 2, ELFDATA2LSB = 1;
  if (file.size() < 16 || !std::equal(std::begin(MAGIC), std::end(MAGIC), file.begin()))
    return std::nullopt;
  if (file[EI_DATA] != ELFDATA2LSB) return std::nullopt;
  const FileView view(file);
  if (file[EI_CLASS] == ELFCLASS64) return ReadElfPartsOf(view, ELF64);
  if (file[EI_CLASS] == ELFCLASS32) return ReadElfPartsOf(view, ELF32);
  return std::nullopt;
}

}  // namespace promoscreen
