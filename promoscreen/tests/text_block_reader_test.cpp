// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the message block through the file services: what lands in textLength and
// textBuffer for well-formed, short, oversized and unreadable files.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/file_services/memory_file_services.h"
#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace promoscreen {
namespace {

using platform::MemoryFileServices;

// The memory file services report this path as the own executable, and files are put under the
// same path to be found there.
const std::string OWN_PATH = "/memory/promoscreen";

// Neither value can come from a block in these tests: no case has length 77, and the characters
// run from 'a' to 'z'. What still holds them was not written.
constexpr std::uint16_t OLD_LENGTH = 77;
constexpr std::uint8_t OLD_BYTE = 0xEE;

// ReadTextBlock goes by the offset it is given and never looks at the ELF structure, so the image
// only has to stand in front of the block.
std::vector<std::uint8_t> Image() {
  return testing::BuildElf({true, 64, 300, {{0, 200}}, {{0, 0, 0}, {1, 200, 100}}, 0});
}

std::uint64_t ImageSize() { return Image().size(); }

// The length word and the number of characters are set apart, so a block can claim more than it
// holds: Block(10, 3) is 10, 0, 'a', 'b', 'c'.
std::vector<std::uint8_t> Block(unsigned length, std::size_t characters) {
  std::vector<std::uint8_t> block = {static_cast<std::uint8_t>(length & 0xFF),
                                     static_cast<std::uint8_t>(length >> 8)};
  for (std::size_t i = 0; i < characters; ++i)
    block.push_back(static_cast<std::uint8_t>('a' + i % 26));
  return block;
}

struct ReadCase {
  const char* name;
  std::vector<std::uint8_t> tail;  // what stands behind the image
  std::uint16_t length;            // textLength afterwards
  // Can differ from `length`: with a length word of 0xFFFF and 10 characters, textLength becomes
  // 5000 while 10 bytes are written.
  std::size_t charactersRead;      // bytes of textBuffer overwritten
};

// A length is cut to 5000 but is not lowered when the file ends early. With a single byte behind
// the image the length word is incomplete, and then neither value changes.
const ReadCase READ_CASES[] = {
    {"shipped size", Block(190, 190), 190, 190},
    {"one character", Block(1, 1), 1, 1},
    {"empty message", Block(0, 0), 0, 0},
    {"5000 characters", Block(5000, 5000), 5000, 5000},
    {"length above 5000 is cut", Block(6000, 6000), 5000, 5000},
    {"largest length word", Block(0xFFFF, 10), 5000, 10},
    {"file ends inside the characters", Block(10, 3), 10, 3},
    {"file ends inside the length", {0x05}, OLD_LENGTH, 0},
    {"no block at all", {}, OLD_LENGTH, 0},
};

TEST(ReadTextBlock, Cases) {
  for (const auto& c : READ_CASES) {
    SCOPED_TRACE(c.name);
    auto file = Image();
    file.insert(file.end(), c.tail.begin(), c.tail.end());
    MemoryFileServices files(OWN_PATH, file);

    std::uint16_t textLength = OLD_LENGTH;
    std::array<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer;
    textBuffer.fill(OLD_BYTE);
    ReadTextBlock(files, ImageSize(), textLength, textBuffer);

    EXPECT_EQ(textLength, c.length);
    for (std::size_t i = 0; i < TEXT_BUFFER_SIZE; ++i) {
      // The 2 skips the length word in the tail. From charactersRead on, the old fill must have
      // survived.
      const std::uint8_t expected = i < c.charactersRead ? c.tail[2 + i] : OLD_BYTE;
      // ASSERT stops at the first wrong byte; EXPECT could report up to 5000 of them.
      ASSERT_EQ(textBuffer[i], expected) << "at " << i;
    }
    EXPECT_EQ(files.OpenHandles(), 0u);
  }
}

// One case fails when the file is opened, the other after that, when no length word can be read at
// the end of the file. Both must leave the caller's values alone.
TEST(ReadTextBlock, UnreadableFilesChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool present;
    std::uint64_t offset;
  };
  std::vector<std::uint8_t> notElf(300, 'x');
  const Case cases[] = {{"missing file", {}, false, ImageSize()},
                        {"nothing behind the offset", notElf, true, notElf.size()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built with the path alone: the services know where the own executable should be, but no file
    // is there until Put is called.
    MemoryFileServices files(OWN_PATH);
    if (c.present) files.Put(OWN_PATH, c.bytes);
    std::uint16_t textLength = OLD_LENGTH;
    std::array<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer;
    textBuffer.fill(OLD_BYTE);
    ReadTextBlock(files, c.offset, textLength, textBuffer);
    EXPECT_EQ(textLength, OLD_LENGTH);
    EXPECT_TRUE(std::all_of(textBuffer.begin(), textBuffer.end(),
                            [](std::uint8_t b) { return b == OLD_BYTE; }));
    EXPECT_EQ(files.OpenHandles(), 0u);
  }
}

TEST(VerifyOwnExecutable, NamesTheFileAndWhatToDoWhenItFails) {
  MemoryFileServices files(OWN_PATH);
  const auto missing = VerifyOwnExecutable(files);
  EXPECT_FALSE(missing);
  // The text joins the path with the reason that the failed Open gave.
  EXPECT_EQ(missing.Why(), "cannot read /memory/promoscreen: No such file or directory");
  // A hand-made file has no stamp, so it never passes, whatever its block.
  auto file = Image();
  const auto block = Block(3, 3);
  file.insert(file.end(), block.begin(), block.end());
  files.Put(OWN_PATH, file);
  const auto unstamped = VerifyOwnExecutable(files);
  EXPECT_FALSE(unstamped);
  EXPECT_EQ(unstamped.Why(), "/memory/promoscreen has been altered; reinstall it");
  // Counts for both calls, the one whose open failed and the one that read the file and turned it
  // down.
  EXPECT_EQ(files.OpenHandles(), 0u);
}

}  // namespace
}  // namespace promoscreen
