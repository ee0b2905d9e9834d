// The message block behind promoscreen's image: where the image ends by its ELF headers, the
// form of the block, the start-up check, the block reader and the replacement of the message.
#include "promoscreen/text_block.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/files/read_whole_file.h"
#include "promoscreen/integrity.h"

namespace promoscreen {

namespace {

constexpr std::uint32_t SHT_NULL = 0;
constexpr std::uint32_t SHT_NOBITS = 8;
constexpr std::uint64_t PN_XNUM = 0xFFFF;
constexpr std::size_t BLOCK_LENGTH_SIZE = 2;
constexpr std::string_view ALTERED =
    " has been altered (patched, stripped or extended); reinstall it, and do not strip it";

// Field offsets and sizes of the ELF structures, for one file class.
struct ElfLayout {
  unsigned word;  // size of an address or offset field: 4 or 8
  std::uint64_t headerSize, phoff, shoff, ehsize, phentsize, phnum, shentsize, shnum;
  std::uint64_t segmentSize, pOffset, pFilesz;
  std::uint64_t sectionSize, shType, shOffset, shSize, shInfo;
};

constexpr ElfLayout ELF64{8, 64, 32, 40, 52, 54, 56, 58, 60, 56, 8, 32, 64, 4, 24, 32, 44};
constexpr ElfLayout ELF32{4, 52, 28, 32, 40, 42, 44, 46, 48, 32, 4, 16, 40, 4, 16, 20, 28};

// Little-endian reads that fail instead of reading outside the file.
class FileView {
 public:
  explicit FileView(std::span<const std::uint8_t> file) : file_(file) {}

  std::optional<std::uint64_t> Read(std::uint64_t offset, unsigned width) const {
    if (offset > file_.size() || file_.size() - offset < width) return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value |= std::uint64_t{file_[offset + i]} << (8 * i);
    return value;
  }

  bool Holds(std::uint64_t offset, std::uint64_t size) const {
    return offset <= file_.size() && file_.size() - offset >= size;
  }

 private:
  std::span<const std::uint8_t> file_;
};

std::optional<std::uint64_t> CheckedEnd(std::uint64_t offset, std::uint64_t size) {
  if (size > UINT64_MAX - offset) return std::nullopt;
  return offset + size;
}

std::optional<std::uint64_t> CheckedProduct(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return std::nullopt;
  return a * b;
}

// A table of `count` entries of `entrySize` bytes at `offset`, which must lie in the file.
struct Table {
  std::uint64_t offset = 0, entrySize = 0, count = 0;
};

std::optional<std::uint64_t> TableEnd(const FileView& view, const Table& table) {
  if (table.count == 0) return 0;
  const auto bytes = CheckedProduct(table.count, table.entrySize);
  if (!bytes || !view.Holds(table.offset, *bytes)) return std::nullopt;
  return table.offset + *bytes;
}

// The furthest end of the entries of `table` that have bytes in the file; `end` reads one entry.
template <typename EntryEnd>
std::optional<std::uint64_t> FurthestEntryEnd(const Table& table, EntryEnd end) {
  std::uint64_t furthest = 0;
  for (std::uint64_t i = 0; i < table.count; ++i) {
    const auto entryEnd = end(table.offset + i * table.entrySize);
    if (!entryEnd) return std::nullopt;
    furthest = std::max(furthest, *entryEnd);
  }
  return furthest;
}

std::optional<std::uint64_t> ElfImageSizeOf(const FileView& view, const ElfLayout& l) {
  const auto phoff = view.Read(l.phoff, l.word), shoff = view.Read(l.shoff, l.word);
  const auto ehsize = view.Read(l.ehsize, 2);
  const auto phentsize = view.Read(l.phentsize, 2), phnum = view.Read(l.phnum, 2);
  const auto shentsize = view.Read(l.shentsize, 2), shnum = view.Read(l.shnum, 2);
  if (!phoff || !shoff || !ehsize || !phentsize || !phnum || !shentsize || !shnum)
    return std::nullopt;

  Table sections{*shoff, *shentsize, *shnum};
  Table segments{*phoff, *phentsize, *phnum};
  const bool extendedSections = *shnum == 0 && *shoff != 0;
  const bool extendedSegments = *phnum == PN_XNUM;
  if (extendedSections || extendedSegments) {
    // Section 0 then holds the real counts.
    if (*shoff == 0 || *shentsize < l.sectionSize || !view.Holds(*shoff, l.sectionSize))
      return std::nullopt;
    if (extendedSections) sections.count = *view.Read(*shoff + l.shSize, l.word);
    if (extendedSegments) segments.count = *view.Read(*shoff + l.shInfo, 4);
  }
  if ((sections.count != 0 && sections.entrySize < l.sectionSize) ||
      (segments.count != 0 && segments.entrySize < l.segmentSize))
    return std::nullopt;

  const auto sectionTableEnd = TableEnd(view, sections);
  const auto segmentTableEnd = TableEnd(view, segments);
  if (!sectionTableEnd || !segmentTableEnd) return std::nullopt;

  const auto sectionsEnd = FurthestEntryEnd(sections, [&](std::uint64_t at) {
    const std::uint64_t type = *view.Read(at + l.shType, 4);
    const std::uint64_t size = *view.Read(at + l.shSize, l.word);
    if (type == SHT_NULL || type == SHT_NOBITS || size == 0) return std::optional<std::uint64_t>{0};
    return CheckedEnd(*view.Read(at + l.shOffset, l.word), size);
  });
  const auto segmentsEnd = FurthestEntryEnd(segments, [&](std::uint64_t at) {
    const std::uint64_t size = *view.Read(at + l.pFilesz, l.word);
    if (size == 0) return std::optional<std::uint64_t>{0};
    return CheckedEnd(*view.Read(at + l.pOffset, l.word), size);
  });
  if (!sectionsEnd || !segmentsEnd) return std::nullopt;

  return std::max(
      {l.headerSize, *ehsize, *sectionTableEnd, *segmentTableEnd, *sectionsEnd, *segmentsEnd});
}

// The block's length word at `offset`; none when the file ends before it or cannot be read.
std::optional<unsigned> ReadBlockLength(platform::FileServices& files, int handle,
                                        std::uint64_t offset) {
  if (!files.Seek(handle, offset)) return std::nullopt;
  std::array<std::uint8_t, BLOCK_LENGTH_SIZE> bytes{};
  const auto got = files.Read(handle, bytes);
  if (!got || *got != bytes.size()) return std::nullopt;
  return bytes[0] | (unsigned{bytes[1]} << 8);
}

}  // namespace

std::optional<std::uint64_t> ElfImageSize(std::span<const std::uint8_t> file) {
  static constexpr std::uint8_t MAGIC[] = {0x7F, 'E', 'L', 'F'};
  constexpr std::size_t EI_CLASS = 4, EI_DATA = 5;
  constexpr std::uint8_t ELFCLASS32 = 1, ELFCLASS64 = 2, ELFDATA2LSB = 1;
  if (file.size() < 16 || !std::equal(std::begin(MAGIC), std::end(MAGIC), file.begin()))
    return std::nullopt;
  if (file[EI_DATA] != ELFDATA2LSB) return std::nullopt;
  const FileView view(file);
  if (file[EI_CLASS] == ELFCLASS64) return ElfImageSizeOf(view, ELF64);
  if (file[EI_CLASS] == ELFCLASS32) return ElfImageSizeOf(view, ELF32);
  return std::nullopt;
}

bool ImageIsIntact(std::span<const std::uint8_t> file) {
  const auto imageSize = ElfImageSize(file);
  if (!imageSize || *imageSize > file.size() || file.size() - *imageSize < BLOCK_LENGTH_SIZE)
    return false;
  const std::size_t blockAt = *imageSize;
  const std::size_t length = file[blockAt] | (std::size_t{file[blockAt + 1]} << 8);
  if (length > TEXT_BUFFER_SIZE || file.size() - blockAt != BLOCK_LENGTH_SIZE + length)
    return false;
  return StampMatches(file.first(blockAt));
}

platform::Result<std::uint64_t> VerifyOwnExecutable(platform::FileServices& files) {
  const auto own = files.OwnExecutablePath();
  if (!own) return platform::Failure{own.Why()};
  const std::string& path = *own;
  const auto handle = files.Open(path);
  if (!handle) return platform::Failure{"cannot read " + path + ": " + handle.Why()};
  // Checked where it lies when the system lends it, else read.
  std::vector<std::uint8_t> read;
  std::span<const std::uint8_t> bytes;
  if (const auto lent = files.Lend(*handle, MAX_EXECUTABLE_SIZE)) {
    bytes = *lent;
  } else if (auto whole =
                 platform::ReadWholeFile(files, *handle, path, {MAX_EXECUTABLE_SIZE, ALTERED})) {
    read = std::move(*whole);
    bytes = read;
  } else {
    files.Close(*handle);
    return platform::Failure{whole.Why()};
  }
  const bool intact = ImageIsIntact(bytes);
  const std::optional<std::uint64_t> imageSize = ElfImageSize(bytes);
  files.Close(*handle);
  if (!intact) return platform::Failure{path + std::string(ALTERED)};
  return *imageSize;
}

void ReadTextBlock(platform::FileServices& files, std::uint64_t textBlockOffset,
                   std::uint16_t& textLength,
                   std::span<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer) {
  const auto path = files.OwnExecutablePath();
  if (!path) return;
  const auto handle = files.Open(*path);
  if (!handle) return;
  if (const auto length = ReadBlockLength(files, *handle, textBlockOffset)) {
    textLength = static_cast<std::uint16_t>(std::min<unsigned>(*length, TEXT_BUFFER_SIZE));
    // Fewer characters than the length says is no error.
    platform::Ignore(files.Read(*handle, textBuffer));
  }
  files.Close(*handle);
}

std::string MessageTooLong(std::size_t size) {
  return "the message has " + std::to_string(size) + " bytes; at most " +
         std::to_string(TEXT_BUFFER_SIZE) + " fit";
}

platform::Result<std::vector<std::uint8_t>> WithMessage(std::span<const std::uint8_t> executable,
                                                        std::string_view message) {
  const auto imageSize = ElfImageSize(executable);
  if (!imageSize || *imageSize > executable.size())
    return platform::Failure{"not an ELF executable"};
  if (message.size() > TEXT_BUFFER_SIZE) return platform::Failure{MessageTooLong(message.size())};
  std::vector<std::uint8_t> result(executable.begin(),
                                   executable.begin() + static_cast<std::ptrdiff_t>(*imageSize));
  result.push_back(static_cast<std::uint8_t>(message.size() & 0xFF));
  result.push_back(static_cast<std::uint8_t>(message.size() >> 8));
  result.insert(result.end(), message.begin(), message.end());
  return result;
}

}  // namespace promoscreen
