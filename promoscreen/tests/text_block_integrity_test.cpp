// SPDX-License-Identifier: GPL-2.0-or-later
// The integrity check on a stamped copy of a real executable (this test program, which carries
// the stamp and a message block too), and the edits that must make it fail.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/file_services/memory_file_services.h"
#include "promoscreen/elf_parts.h"
#include "promoscreen/integrity.h"
#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace promoscreen {
namespace {

// Building the stamped copy is done once for the suite, and the tests share it through the static
// members. A test that edits bytes first copies *stamped_ into a local vector, because a change to
// the shared one would reach the tests that run after it. unstamped_ and stamped_ hold the same
// message block and differ only in the checksum bytes, so blockAt_ is right for both.
class StampedExecutable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The message has 18 characters. The block cases count on that: the first padding byte is at
    // blockAt_ + 2 + 18, and 20 zeros wipe the length word and the characters together.
    unstamped_ = std::make_unique<std::vector<std::uint8_t>>(
        *WithMessage(testing::ReadOwnExecutable(), "CALL MARLIN BBS   "));
    stamped_ = std::make_unique<std::vector<std::uint8_t>>(*unstamped_);
    ASSERT_TRUE(StampProgram(*stamped_));
    blockAt_ = static_cast<std::size_t>(*TextBlockOffset(*stamped_));
  }
  // The vectors are static, so without this they would stay allocated until the test program
  // exits.
  static void TearDownTestSuite() {
    unstamped_.reset();
    stamped_.reset();
  }
  static std::unique_ptr<std::vector<std::uint8_t>> unstamped_;
  static std::unique_ptr<std::vector<std::uint8_t>> stamped_;
  static std::size_t blockAt_;
};
std::unique_ptr<std::vector<std::uint8_t>> StampedExecutable::unstamped_;
std::unique_ptr<std::vector<std::uint8_t>> StampedExecutable::stamped_;
std::size_t StampedExecutable::blockAt_ = 0;

// Both copies hold a well-formed block, so it is the stamp alone that separates them here.
TEST_F(StampedExecutable, StampedCopyIsIntactAndUnstampedIsNot) {
  EXPECT_TRUE(ImageIsIntact(*stamped_));
  EXPECT_FALSE(ImageIsIntact(*unstamped_));
}

// The first, a middle and the last byte of every loadable segment, the stamp and its neighbours,
// and the headers' bytes that the loader reads.
TEST_F(StampedExecutable, AnySingleChangedLoadedByteIsDetected) {
  const auto parts = ReadElfParts(*stamped_);
  ASSERT_TRUE(parts);
  // LoadedImage keeps bytes at their file offsets, so a position found in the image can index the
  // file directly.
  const auto checksumAt = *FindStampChecksum(*LoadedImage(*stamped_));
  // Offsets 0 and 7 lie in the ELF identification bytes, and 24 is where the header's entry point
  // starts. The marker stands directly before the checksum, so checksumAt - 1 is its last byte and
  // checksumAt - STAMP_MARKER_SIZE its first.
  std::vector<std::size_t> offsets = {0,
                                      7,
                                      24,
                                      checksumAt,
                                      checksumAt + 7,
                                      checksumAt - 1,
                                      checksumAt - STAMP_MARKER_SIZE,
                                      static_cast<std::size_t>(parts->programHeaders.offset + 8)};
  for (const FileRange& segment : parts->segments) {
    // An empty segment has no last byte: offset + 0 - 1 would name a byte outside it.
    if (segment.size == 0) continue;
    offsets.push_back(segment.offset);
    offsets.push_back(segment.offset + segment.size / 2);
    offsets.push_back(segment.offset + segment.size - 1);
  }
  for (const std::size_t at : offsets) {
    SCOPED_TRACE("offset " + std::to_string(at));
    // A fresh copy for each offset, so that exactly one byte differs from the stamped program.
    auto file = *stamped_;
    // Flipping a bit changes the byte whatever it held; writing a fixed value might leave it as it
    // was.
    file[at] ^= 0x01;
    EXPECT_FALSE(ImageIsIntact(file));
  }
}

// Low byte first, as the block stores it: 5001 is 0x1389, so 0x89 goes to `at` and 0x13 behind it.
void SetLength(std::vector<std::uint8_t>& f, std::size_t at, unsigned length) {
  f[at] = static_cast<std::uint8_t>(length & 0xFF);
  f[at + 1] = static_cast<std::uint8_t>(length >> 8);
}

struct BlockCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; what they
  // need comes in as arguments.
  void (*edit)(std::vector<std::uint8_t>& file, std::size_t blockAt);
  bool intact;
};

// Nothing is stamped again after an edit. The cases that stay intact therefore show which bytes
// the checksum leaves out, and most of the others break the block's form, which is checked apart
// from the checksum.
const BlockCase BLOCK_CASES[] = {
    {"as stamped", [](auto&, std::size_t) {}, true},
    {"bytes appended, which the loader never reads", [](auto& f, std::size_t) { f.push_back(' '); },
     true},
    {"message characters changed", [](auto& f, std::size_t at) { f[at + 2] = 'X'; }, true},
    {"empty message", [](auto& f, std::size_t at) { std::fill_n(f.begin() + at, 20, 0); }, true},
    {"5000 characters",
     [](auto& f, std::size_t at) {
       // At 5000 the characters fill the block to its end and no padding is left to check, so this
       // is the longest length that passes.
       SetLength(f, at, 5000);
       std::fill_n(f.begin() + at + 2, 5000, 'A');
     },
     true},
    {"5001 characters claimed", [](auto& f, std::size_t at) { SetLength(f, at, 5001); }, false},
    {"a byte behind the characters set", [](auto& f, std::size_t at) { f[at + 2 + 18] = 'A'; },
     false},
    {"the last byte of the block set", [](auto& f, std::size_t at) { f[at + 5001] = 1; }, false},
    {"section renamed",
     [](auto& f, std::size_t) {
       // Changing one character is enough, since the section is looked up by its whole name. The
       // first match need not be in the section name table; if it lies in loaded bytes instead,
       // the checksum fails.
       const auto found =
           std::search(f.begin(), f.end(), MESSAGE_SECTION.begin(), MESSAGE_SECTION.end());
       (*found) = 'x';
     },
     false},
    {"file cut inside the block", [](auto& f, std::size_t at) { f.resize(at + 100); }, false},
};

TEST_F(StampedExecutable, TheBlockIsCheckedForItsForm) {
  for (const auto& c : BLOCK_CASES) {
    SCOPED_TRACE(c.name);
    auto file = *stamped_;
    c.edit(file, blockAt_);
    EXPECT_EQ(ImageIsIntact(file), c.intact);
  }
}

TEST_F(StampedExecutable, WithMessageKeepsTheImageAndReplacesTheBlock) {
  // 321 is 0x0141, so both bytes of the length word are nonzero (0x41, then 0x01) and swapped
  // bytes would show.
  const std::string message(321, 'm');
  const auto changed = WithMessage(*stamped_, message);
  ASSERT_TRUE(changed) << changed.Why();
  // Must hold before the comparisons below, which walk both vectors by the same offsets.
  ASSERT_EQ(changed->size(), stamped_->size());
  EXPECT_TRUE(std::equal(stamped_->begin(), stamped_->begin() + blockAt_, changed->begin()));
  EXPECT_EQ((*changed)[blockAt_], 321 & 0xFF);
  EXPECT_EQ((*changed)[blockAt_ + 1], 321 >> 8);
  const auto characters = changed->begin() + blockAt_ + 2;
  EXPECT_EQ(std::string(characters, characters + 321), message);
  // The remaining 5000 - 321 = 4679 bytes have to be zero, or the block would lose its form.
  EXPECT_TRUE(std::all_of(characters + 321, characters + 5000, [](auto b) { return b == 0; }));
  // Passes without a new stamp because the block is zeroed in the image that the checksum is taken
  // over.
  EXPECT_TRUE(ImageIsIntact(*changed));
  const auto shorter = WithMessage(*changed, "");
  EXPECT_TRUE(ImageIsIntact(*shorter)) << "the longer message leaves no bytes behind";
}

TEST_F(StampedExecutable, WithMessageRefusesWhatItCannotBuild) {
  // One byte over the limit, on an executable that does have a block, so only the size can be the
  // reason.
  const auto tooLong = WithMessage(*stamped_, std::string(5001, 'x'));
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(tooLong.Why(), "the message has 5001 bytes; at most 5000 fit");
  const std::vector<std::uint8_t> notElf(100, 'x');
  const auto notAnExecutable = WithMessage(notElf, "hi");
  EXPECT_FALSE(notAnExecutable);
  EXPECT_EQ(notAnExecutable.Why(), "not a promoscreen executable (it has no message block)");
}

// The checksum is stored little-endian, so a program stamped on one machine checks on another.
TEST_F(StampedExecutable, TheChecksumIsStoredLittleEndian) {
  const auto image = *LoadedImage(*stamped_);
  const std::size_t at = *FindStampChecksum(image);
  // The checksum's own eight bytes count as zero while it is computed; otherwise storing the
  // result would change it.
  const std::uint64_t checksum = ImageChecksum(image, at, STAMP_CHECKSUM_SIZE);
  for (std::size_t i = 0; i < STAMP_CHECKSUM_SIZE; ++i)
    EXPECT_EQ((*stamped_)[at + i], static_cast<std::uint8_t>(checksum >> (8 * i))) << "byte " << i;
}

TEST_F(StampedExecutable, VerifyOwnExecutableReadsItThroughTheFileServices) {
  platform::MemoryFileServices files("/memory/promoscreen", *stamped_);
  const auto verified = VerifyOwnExecutable(files);
  ASSERT_TRUE(verified) << verified.Why();
  EXPECT_EQ(*verified, blockAt_) << "where the block begins";
  auto patched = *stamped_;
  // Byte 3000 lies far behind the 18 characters, in the padding, so the block's form fails before
  // the stamp is looked at.
  patched[blockAt_ + 3000] = 1;
  files.Put("/memory/promoscreen", patched);
  EXPECT_FALSE(VerifyOwnExecutable(files));
  // Covers both calls: the handle is closed after a success and after a failure.
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// Words of eight bytes in four lanes: an odd length leaves a part word at the end and a part block
// before it, and the zeroed range starts and ends inside words.
TEST(ImageChecksum, EveryByteCountsExceptTheZeroedOnesAndSoDoesTheLength) {
  // 77 bytes are two blocks of 32, then one whole word and 5 single bytes, so each path through
  // the tail is used.
  std::vector<std::uint8_t> bytes(77);
  // 37 is odd, so the 77 values are all different, and bytes that trade places do not go unnoticed
  // for being equal.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // Bytes 29 to 36: the last three of the word at 24 and the first five of the word at 32, across
  // the border between two blocks.
  constexpr std::size_t ZERO_FROM = 29, ZERO_COUNT = 8;
  const std::uint64_t original = ImageChecksum(bytes, ZERO_FROM, ZERO_COUNT);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // The lowest and the highest bit, so that a bit lost at either end of a byte is noticed.
    for (const std::uint8_t flip : {0x01, 0x80}) {
      auto changed = bytes;
      changed[at] ^= flip;
      const bool zeroed = at >= ZERO_FROM && at < ZERO_FROM + ZERO_COUNT;
      EXPECT_EQ(ImageChecksum(changed, ZERO_FROM, ZERO_COUNT) == original, zeroed) << "byte " << at;
    }
  }
  auto longer = bytes;
  // A zero byte is the hard case: a checksum that merely padded its last word with zeros would not
  // change.
  longer.push_back(0);
  EXPECT_NE(ImageChecksum(longer, ZERO_FROM, ZERO_COUNT), original);
  EXPECT_NE(ImageChecksum(std::span(bytes).first(76), ZERO_FROM, ZERO_COUNT), original);
}

// The stamp tool may run on another machine than the program it stamps: the checksum reads the
// image as little-endian words, so its value is the same on every machine.
TEST(ImageChecksum, IsTheSameOnEveryMachine) {
  std::vector<std::uint8_t> bytes(77);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // A fixed value also pins the algorithm: if it changes, programs stamped before the change no
  // longer check.
  EXPECT_EQ(ImageChecksum(bytes, 29, 8), 0x9191995cfe4d2737ULL);
}

TEST(Stamp, NeedsExactlyOneMarker) {
  // Zeros alone hold no marker, so the search has to come back empty instead of giving a default
  // position.
  const std::vector<std::uint8_t> noMarker(200, 0);
  EXPECT_FALSE(FindStampChecksum(noMarker));
  auto twoMarkers = *LoadedImage(testing::ReadOwnExecutable());
  const auto at = FindStampChecksum(twoMarkers);
  ASSERT_TRUE(at);
  const auto markerStart =
      twoMarkers.begin() + static_cast<std::ptrdiff_t>(*at - STAMP_MARKER_SIZE);
  twoMarkers.insert(twoMarkers.end(), markerStart, markerStart + STAMP_MARKER_SIZE);
  EXPECT_FALSE(FindStampChecksum(twoMarkers));
  EXPECT_FALSE(StampImage(twoMarkers));
}

}  // namespace
}  // namespace promoscreen
