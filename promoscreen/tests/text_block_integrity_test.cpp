// The integrity check on a stamped copy of a real executable (this test program, which carries
// the stamp too), and the edits that must make it fail.

#include <gtest/gtest.h>

#include <string>

#include "platform/files/memory_file_services.h"
#include "promoscreen/integrity.h"
#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace promoscreen {
namespace {

class StampedExecutable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unstamped_ = new std::vector<std::uint8_t>(testing::ReadDiskFile("/proc/self/exe"));
    stamped_ = new std::vector<std::uint8_t>(*WithMessage(*unstamped_, "CALL MARLIN BBS   "));
    imageSize_ = static_cast<std::size_t>(*ElfImageSize(*stamped_));
    ASSERT_TRUE(StampImage(std::span(*stamped_).first(imageSize_)));
  }
  static void TearDownTestSuite() {
    delete unstamped_;
    delete stamped_;
  }
  static std::vector<std::uint8_t>* unstamped_;
  static std::vector<std::uint8_t>* stamped_;
  static std::size_t imageSize_;
};
std::vector<std::uint8_t>* StampedExecutable::unstamped_ = nullptr;
std::vector<std::uint8_t>* StampedExecutable::stamped_ = nullptr;
std::size_t StampedExecutable::imageSize_ = 0;

TEST_F(StampedExecutable, StampedCopyIsIntactAndUnstampedIsNot) {
  EXPECT_TRUE(ImageIsIntact(*stamped_));
  EXPECT_FALSE(ImageIsIntact(*WithMessage(*unstamped_, "CALL MARLIN BBS   ")));
}

TEST_F(StampedExecutable, AnySingleChangedImageByteIsDetected) {
  const auto checksumAt = *FindStampChecksum(std::span(*stamped_).first(imageSize_));
  std::vector<std::size_t> offsets = {0,
                                      7,
                                      imageSize_ - 1,
                                      checksumAt,
                                      checksumAt + 7,
                                      checksumAt - 1,
                                      checksumAt - STAMP_MARKER_SIZE};
  for (std::size_t i = 1; i < 16; ++i) offsets.push_back(imageSize_ * i / 16);
  for (const std::size_t at : offsets) {
    SCOPED_TRACE("offset " + std::to_string(at));
    auto file = *stamped_;
    file[at] ^= 0x01;
    EXPECT_FALSE(ImageIsIntact(file));
  }
}

struct BlockCase {
  const char* name;
  void (*edit)(std::vector<std::uint8_t>& file, std::size_t imageSize);
  bool intact;
};

const BlockCase BLOCK_CASES[] = {
    {"as stamped", [](auto&, std::size_t) {}, true},
    {"bytes appended", [](auto& f, std::size_t) { f.push_back(' '); }, false},
    {"block removed", [](auto& f, std::size_t size) { f.resize(size); }, false},
    {"only one length byte", [](auto& f, std::size_t size) { f.resize(size + 1); }, false},
    {"last character missing", [](auto& f, std::size_t) { f.pop_back(); }, false},
    {"message characters changed", [](auto& f, std::size_t size) { f[size + 2] = 'X'; }, true},
    {"empty message",
     [](auto& f, std::size_t size) {
       f.resize(size + 2);
       f[size] = f[size + 1] = 0;
     },
     true},
    {"5000 characters",
     [](auto& f, std::size_t size) {
       f.resize(size);
       f.push_back(5000 & 0xFF);
       f.push_back(5000 >> 8);
       f.resize(size + 2 + 5000, 'A');
     },
     true},
    {"5001 characters",
     [](auto& f, std::size_t size) {
       f.resize(size);
       f.push_back(5001 & 0xFF);
       f.push_back(5001 >> 8);
       f.resize(size + 2 + 5001, 'A');
     },
     false},
};

TEST_F(StampedExecutable, BlockMustFillTheRestOfTheFileExactly) {
  for (const auto& c : BLOCK_CASES) {
    SCOPED_TRACE(c.name);
    auto file = *stamped_;
    c.edit(file, imageSize_);
    EXPECT_EQ(ImageIsIntact(file), c.intact);
  }
}

TEST_F(StampedExecutable, WithMessageKeepsTheImageAndReplacesTheBlock) {
  const std::string message(321, 'm');
  const auto changed = WithMessage(*stamped_, message);
  ASSERT_TRUE(changed) << changed.Why();
  ASSERT_EQ(changed->size(), imageSize_ + 2 + message.size());
  EXPECT_TRUE(std::equal(stamped_->begin(), stamped_->begin() + imageSize_, changed->begin()));
  EXPECT_EQ((*changed)[imageSize_], 321 & 0xFF);
  EXPECT_EQ((*changed)[imageSize_ + 1], 321 >> 8);
  EXPECT_EQ(std::string(changed->begin() + imageSize_ + 2, changed->end()), message);
  EXPECT_TRUE(ImageIsIntact(*changed));
  EXPECT_TRUE(ImageIsIntact(*WithMessage(*changed, "")));
}

TEST_F(StampedExecutable, WithMessageRefusesWhatItCannotBuild) {
  const auto tooLong = WithMessage(*stamped_, std::string(5001, 'x'));
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(tooLong.Why(), "the message has 5001 bytes; at most 5000 fit");
  const std::vector<std::uint8_t> notElf(100, 'x');
  const auto notAnExecutable = WithMessage(notElf, "hi");
  EXPECT_FALSE(notAnExecutable);
  EXPECT_EQ(notAnExecutable.Why(), "not an ELF executable");
}

TEST_F(StampedExecutable, VerifyOwnExecutableReadsItThroughTheFileServices) {
  platform::MemoryFileServices files("/memory/promoscreen", *stamped_);
  const auto verified = VerifyOwnExecutable(files);
  ASSERT_TRUE(verified) << verified.Why();
  EXPECT_EQ(*verified, ElfImageSize(*stamped_)) << "where the block begins";
  auto extended = *stamped_;
  extended.push_back(0);
  files.Put("/memory/promoscreen", extended);
  EXPECT_FALSE(VerifyOwnExecutable(files));
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// Words of eight bytes in four lanes: an odd length leaves a part word at the end and a part block
// before it, and the zeroed range starts and ends inside words.
TEST(ImageChecksum, EveryByteCountsExceptTheZeroedOnesAndSoDoesTheLength) {
  std::vector<std::uint8_t> bytes(77);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  constexpr std::size_t ZERO_FROM = 29, ZERO_COUNT = 8;
  const std::uint64_t original = ImageChecksum(bytes, ZERO_FROM, ZERO_COUNT);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (const std::uint8_t flip : {0x01, 0x80}) {
      auto changed = bytes;
      changed[at] ^= flip;
      const bool zeroed = at >= ZERO_FROM && at < ZERO_FROM + ZERO_COUNT;
      EXPECT_EQ(ImageChecksum(changed, ZERO_FROM, ZERO_COUNT) == original, zeroed) << "byte " << at;
    }
  }
  auto longer = bytes;
  longer.push_back(0);
  EXPECT_NE(ImageChecksum(longer, ZERO_FROM, ZERO_COUNT), original);
  EXPECT_NE(ImageChecksum(std::span(bytes).first(76), ZERO_FROM, ZERO_COUNT), original);
}

TEST(Stamp, NeedsExactlyOneMarker) {
  const std::vector<std::uint8_t> noMarker(200, 0);
  EXPECT_FALSE(FindStampChecksum(noMarker));
  auto twoMarkers = testing::ReadDiskFile("/proc/self/exe");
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
