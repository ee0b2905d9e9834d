// SPDX-License-Identifier: GPL-2.0-or-later
// The message block in promoscreen's executable: where it lies, the loaded image that the stamp
// covers, the start-up check, the block reader and the replacement of the message.
#include "promoscreen/text_block.h"

#include <elf.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/file_services/read_whole_file.h"
#include "promoscreen/elf_parts.h"
#include "promoscreen/integrity.h"

namespace promoscreen {

namespace {

constexpr std::size_t BLOCK_LENGTH_SIZE = 2;
// Starts with a space because the file's path is put directly before it.
constexpr std::string_view ALTERED = " has been altered; reinstall it";

// Both length bytes must lie inside `file`. They are joined low byte first: 0x88, 0x13 gives
// 0x1388, or 5000.
std::size_t BlockLength(std::span<const std::uint8_t> file, std::size_t blockAt) {
  return file[blockAt] | (std::size_t{file[blockAt + 1]} << 8);
}

// True when the block at `blockAt` holds at most 5000 characters and zeros behind them.
bool BlockHasItsForm(std::span<const std::uint8_t> file, std::size_t blockAt) {
  const std::size_t length = BlockLength(file, blockAt);
  // Must come before the padding is cut out: with a larger length, TEXT_BUFFER_SIZE - length would
  // wrap around.
  if (length > TEXT_BUFFER_SIZE) return false;
  // For 18 characters these are the 4982 bytes from blockAt + 20; for 5000 the range is empty and
  // passes.
  const auto padding =
      file.subspan(blockAt + BLOCK_LENGTH_SIZE + length, TEXT_BUFFER_SIZE - length);
  return std::all_of(padding.begin(), padding.end(), [](std::uint8_t b) { return b == 0; });
}

// The bytes keep their file offset in the image, so both `file` and `image` must reach the end of
// the range.
void CopyRange(std::span<const std::uint8_t> file, const FileRange& range,
               std::vector<std::uint8_t>& image) {
  const auto from = file.subspan(range.offset, range.size);
  std::copy(from.begin(), from.end(), image.begin() + static_cast<std::ptrdiff_t>(range.offset));
}

// The block's length word at `offset`; none when the file ends before it or cannot be read.
std::optional<unsigned> ReadBlockLength(platform::FileServices& files, int handle,
                                        std::uint64_t offset) {
  if (!files.Seek(handle, offset)) return std::nullopt;
  std::array<std::uint8_t, BLOCK_LENGTH_SIZE> bytes{};
  const auto got = files.Read(handle, bytes);
  // A single byte is half a length word and would give a wrong length, so a short read counts as
  // none.
  if (!got || *got != bytes.size()) return std::nullopt;
  return bytes[0] | (unsigned{bytes[1]} << 8);
}

// The block's section among `parts`, if it stands there once and in its form.
std::optional<FileRange> BlockSection(const ElfParts& parts) {
  std::optional<FileRange> found;
  for (const ElfSectionPart& section : parts.sections) {
    if (section.name != MESSAGE_SECTION) continue;
    // A second section of that name makes the choice ambiguous, so even a good first one is
    // dropped. SHT_PROGBITS means that the section has bytes in the file, and SHF_ALLOC that it is
    // part of the running program.
    if (found || section.type != SHT_PROGBITS || (section.flags & SHF_ALLOC) == 0 ||
        section.bytes.size != TEXT_BLOCK_SIZE)
      return std::nullopt;
    found = section.bytes;
  }
  return found;
}

}  // namespace

std::optional<std::uint64_t> TextBlockOffset(std::span<const std::uint8_t> file) {
  const auto parts = ReadElfParts(file);
  if (!parts) return std::nullopt;
  const auto block = BlockSection(*parts);
  if (!block) return std::nullopt;
  return block->offset;
}

std::optional<std::vector<std::uint8_t>> LoadedImage(std::span<const std::uint8_t> file) {
  const auto parts = ReadElfParts(file);
  if (!parts) return std::nullopt;
  std::vector<FileRange> loaded = parts->segments;
  // The headers are added on their own because no segment has to contain them.
  loaded.push_back(parts->header);
  loaded.push_back(parts->programHeaders);
  // An empty range has no bytes, whatever offset it gives.
  std::erase_if(loaded, [](const FileRange& range) { return range.size == 0; });
  std::uint64_t end = 0;
  for (const FileRange& range : loaded) end = std::max(end, range.offset + range.size);
  // Zero-filled, so gaps between ranges have a fixed content: ranges 0 to 63 and 200 to 299 give
  // 300 bytes with zeros from 64 to 199.
  std::vector<std::uint8_t> image(end, 0);
  for (const FileRange& range : loaded) CopyRange(file, range, image);
  // Cleared after the copying, which would otherwise bring the bytes back. Because these ranges
  // are zero, the checksum depends neither on where the section table lies nor on the message.
  std::vector<FileRange> left = parts->sectionTableFields;
  if (const auto block = BlockSection(*parts)) left.push_back(*block);
  for (const FileRange& range : left) {
    // Nothing of this range is in the image, and the subtraction below would wrap around.
    if (range.offset >= image.size()) continue;
    // A range that runs past the end of the image is cleared only up to that end.
    const auto size = std::min<std::uint64_t>(range.size, image.size() - range.offset);
    std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(range.offset), size, 0);
  }
  return image;
}

bool ImageIsIntact(std::span<const std::uint8_t> file) {
  const auto blockAt = TextBlockOffset(file);
  // The block has to be checked in the file itself: it is zeroed in the loaded image, so the stamp
  // cannot notice a change in it.
  if (!blockAt || !BlockHasItsForm(file, *blockAt)) return false;
  const auto image = LoadedImage(file);
  return image && StampMatches(*image);
}

bool StampProgram(std::span<std::uint8_t> file) {
  // A copy, in which StampImage can write without touching the file. On failure `file` is
  // therefore unchanged.
  auto image = LoadedImage(file);
  if (!image || !StampImage(*image)) return false;
  const std::size_t at = *FindStampChecksum(*image);
  // Only the checksum goes back. Copying the whole image would wipe the message and the header
  // fields that are zeroed in it.
  std::copy_n(image->begin() + static_cast<std::ptrdiff_t>(at), STAMP_CHECKSUM_SIZE,
              file.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

platform::Result<std::uint64_t> VerifyOwnExecutable(platform::FileServices& files) {
  const auto own = files.OwnExecutablePath();
  if (!own) return platform::Failure{own.Why()};
  const std::string& path = *own;
  const auto handle = files.Open(path);
  if (!handle) return platform::Failure{"cannot read " + path + ": " + handle.Why()};
  // Checked where it lies when the system lends it, else read.
  std::vector<std::uint8_t> read;
  // Views either the lent bytes or `read`, which is declared outside the branches so that it
  // outlives them.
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
  // Looked up while the handle is still open, since `bytes` may be lent through it.
  const std::optional<std::uint64_t> blockAt = TextBlockOffset(bytes);
  files.Close(*handle);
  if (!intact) return platform::Failure{path + std::string(ALTERED)};
  // Cannot be empty here: ImageIsIntact has already found the block in the same bytes.
  return *blockAt;
}

void ReadTextBlock(platform::FileServices& files, std::uint64_t textBlockOffset,
                   std::uint16_t& textLength,
                   std::span<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer) {
  const auto path = files.OwnExecutablePath();
  if (!path) return;
  const auto handle = files.Open(*path);
  if (!handle) return;
  if (const auto length = ReadBlockLength(files, *handle, textBlockOffset)) {
    // Cut before it is narrowed to 16 bits, so a length word of 6000 becomes 5000 and textLength
    // never exceeds the buffer.
    textLength = static_cast<std::uint16_t>(std::min<unsigned>(*length, TEXT_BUFFER_SIZE));
    // Fewer characters than the length says is no error.
    platform::Ignore(files.Read(*handle, textBuffer));
  }
  // Reached whether or not a length could be read, so an opened handle is closed on both paths.
  files.Close(*handle);
}

std::string MessageTooLong(std::size_t size) {
  return "the message has " + std::to_string(size) + " bytes; at most " +
         std::to_string(TEXT_BUFFER_SIZE) + " fit";
}

platform::Result<std::vector<std::uint8_t>> WithMessage(std::span<const std::uint8_t> executable,
                                                        std::string_view message) {
  const auto blockAt = TextBlockOffset(executable);
  if (!blockAt) return platform::Failure{"not a promoscreen executable (it has no message block)"};
  // Also keeps the size within the two length bytes written below.
  if (message.size() > TEXT_BUFFER_SIZE) return platform::Failure{MessageTooLong(message.size())};
  std::vector<std::uint8_t> result(executable.begin(), executable.end());
  // A view into `result`, so the writes below land in the copy and `executable` stays as it is.
  const auto block = std::span(result).subspan(*blockAt, TEXT_BLOCK_SIZE);
  block[0] = static_cast<std::uint8_t>(message.size() & 0xFF);
  block[1] = static_cast<std::uint8_t>(message.size() >> 8);
  const auto characters = block.subspan(BLOCK_LENGTH_SIZE);
  // std::copy returns the position behind the last character, and the zeros start there. They
  // clear what a longer earlier message left, which BlockHasItsForm would turn down.
  std::fill(std::copy(message.begin(), message.end(), characters.begin()), characters.end(), 0);
  // A block that overlaps the tables which locate it would move itself when written.
  if (TextBlockOffset(result) != blockAt)
    return platform::Failure{
        "not a promoscreen executable (its message block overlaps its headers)"};
  // The stamp is not renewed: the checksum is taken with the block zeroed, so one that matched
  // before still does.
  return result;
}

}  // namespace promoscreen
