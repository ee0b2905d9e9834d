// SPDX-License-Identifier: GPL-2.0-or-later
// The parts of an ELF file that the check reads, the message block's section and the loaded
// image, on hand-made files and on a real executable.

#include <gtest/gtest.h>

#include <optional>

#include "promoscreen/elf_parts.h"
#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace promoscreen {
namespace {

using testing::BuildElf;
using testing::ElfPlan;
using testing::PutLe;
using testing::PutText;

constexpr std::uint32_t PROGBITS = 1, STRTAB = 3, NOBITS = 8, NULL_SECTION = 0;
constexpr std::uint32_t PT_NOTE = 4;
constexpr std::uint64_t ALLOC = 2;

// A 64-bit file: two loadable segments and a note, the section names at 600, the message block
// at 1000, the section header table at 7000.
constexpr std::uint64_t NAMES_AT = 600, BLOCK_AT = 1000, SHOFF = 7000;
constexpr std::uint32_t BLOCK_NAME = 1, OTHER_NAME = 22;

ElfPlan BasePlan() {
  return {true,
          64,
          SHOFF,
          {{0, 300}, {400, 100}, {500, 50, PT_NOTE}},
          {{NULL_SECTION, 0, 0},
           {PROGBITS, 400, 100, ALLOC, OTHER_NAME},
           {STRTAB, NAMES_AT, 40},
           {PROGBITS, BLOCK_AT, TEXT_BLOCK_SIZE, ALLOC, BLOCK_NAME},
           {NOBITS, 900000, 4096, ALLOC}},
          0,
          2};
}

std::vector<std::uint8_t> BaseFile(ElfPlan plan = BasePlan()) {
  auto file = BuildElf(plan);
  PutText(file, NAMES_AT + BLOCK_NAME, std::string(MESSAGE_SECTION));
  PutText(file, NAMES_AT + OTHER_NAME, ".text");
  return file;
}

TEST(ReadElfParts, FindsTheLoadableSegmentsAndTheNamedSections) {
  const auto file = BaseFile();
  const auto parts = ReadElfParts(file);
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->segments.size(), 2u) << "the note is not loaded";
  EXPECT_EQ(parts->segments[1].offset, 400u);
  EXPECT_EQ(parts->segments[1].size, 100u);
  ASSERT_EQ(parts->sections.size(), 5u);
  EXPECT_EQ(parts->sections[1].name, ".text");
  EXPECT_EQ(parts->sections[3].name, MESSAGE_SECTION);
  EXPECT_EQ(parts->sections[4].bytes.size, 0u) << "NOBITS has no file bytes";
  EXPECT_EQ(parts->programHeaders.offset, 64u);
  EXPECT_EQ(parts->programHeaders.size, 3u * 56);
}

TEST(TextBlockOffset, TheOneLoadedSectionOfTheRightNameAndSize) {
  EXPECT_EQ(TextBlockOffset(BaseFile()), std::optional<std::uint64_t>(BLOCK_AT));
  struct Case {
    const char* name;
    void (*edit)(ElfPlan&);
  };
  const Case cases[] = {
      {"one byte short", [](ElfPlan& p) { p.sections[3].size -= 1; }},
      {"not loaded", [](ElfPlan& p) { p.sections[3].flags = 0; }},
      {"no file bytes", [](ElfPlan& p) { p.sections[3].type = NOBITS; }},
      {"another name", [](ElfPlan& p) { p.sections[3].name = OTHER_NAME; }},
      {"twice",
       [](ElfPlan& p) {
         p.sections.push_back({PROGBITS, BLOCK_AT, TEXT_BLOCK_SIZE, ALLOC, BLOCK_NAME});
       }},
      {"past the end of the file", [](ElfPlan& p) { p.sections[3].offset = 1 << 20; }},
      {"names index out of range", [](ElfPlan& p) { p.namesIndex = 9; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ElfPlan plan = BasePlan();
    c.edit(plan);
    EXPECT_EQ(TextBlockOffset(BaseFile(plan)), std::nullopt);
  }
}

// A block laid over the section names that locate it would lose itself when written: the
// message is refused instead of leaving a program whose block cannot be found again.
TEST(WithMessage, RefusesABlockThatOverlapsTheTablesThatLocateIt) {
  ElfPlan plan = BasePlan();
  plan.sections[3].offset = NAMES_AT;
  const auto file = BaseFile(plan);
  ASSERT_EQ(TextBlockOffset(file), std::optional<std::uint64_t>(NAMES_AT));
  const auto changed = WithMessage(file, "CALL");
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.Why(), "not a promoscreen executable (its message block overlaps its headers)");
  EXPECT_TRUE(WithMessage(BaseFile(), "CALL"));
}

TEST(LoadedImage, HoldsTheLoadedBytesAndNothingThatStripChanges) {
  auto file = BaseFile();
  for (std::size_t i = 64 + 3 * 56; i < NAMES_AT; ++i)
    file[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const auto image = LoadedImage(file);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->size(), 500u) << "up to the end of the last loadable segment";
  for (std::size_t i = 64 + 3 * 56; i < 500; ++i) {
    const bool loaded = i < 300 || i >= 400;
    EXPECT_EQ((*image)[i], loaded ? file[i] : 0) << "byte " << i;
  }
  // What strip rewrites: the section header table moved, sections dropped, the file cut.
  auto stripped = file;
  stripped.resize(BLOCK_AT + TEXT_BLOCK_SIZE);
  PutLe(stripped, 40, 0, 8);
  PutLe(stripped, 60, 0, 2);
  PutLe(stripped, 62, 0, 2);
  EXPECT_EQ(LoadedImage(stripped), image);
  // The message block, loaded too, is left out.
  ElfPlan withLoadedBlock = BasePlan();
  withLoadedBlock.segments.push_back({BLOCK_AT - 8, TEXT_BLOCK_SIZE + 16});
  auto loadedBlock = BaseFile(withLoadedBlock);
  loadedBlock[BLOCK_AT - 1] = 0x11;
  loadedBlock[BLOCK_AT + TEXT_BLOCK_SIZE] = 0x22;
  const auto blockImage = LoadedImage(loadedBlock);
  ASSERT_TRUE(blockImage);
  EXPECT_EQ((*blockImage)[BLOCK_AT - 1], 0x11);
  EXPECT_EQ((*blockImage)[BLOCK_AT + TEXT_BLOCK_SIZE], 0x22);
  loadedBlock[BLOCK_AT] = 0x33;
  loadedBlock[BLOCK_AT + 4000] = 0x44;
  EXPECT_EQ(LoadedImage(loadedBlock), blockImage);
  // An empty segment far out adds nothing.
  ElfPlan withEmptySegment = BasePlan();
  withEmptySegment.segments.push_back({~std::uint64_t{0} / 2, 0});
  EXPECT_EQ(LoadedImage(BaseFile(withEmptySegment))->size(), 500u);
  // A loaded byte, or the program header table, does count.
  for (const std::size_t at : {std::size_t{20}, std::size_t{64 + 8}, std::size_t{450}}) {
    auto changed = file;
    changed[at] ^= 1;
    EXPECT_NE(LoadedImage(changed), image) << "byte " << at;
  }
}

struct BadCase {
  const char* name;
  void (*edit)(std::vector<std::uint8_t>&);
};

const BadCase BAD_CASES[] = {
    {"empty", [](auto& f) { f.clear(); }},
    {"shorter than the ident", [](auto& f) { f.resize(15); }},
    {"header cut short", [](auto& f) { f.resize(40); }},
    {"wrong magic", [](auto& f) { f[1] = 'X'; }},
    {"big-endian", [](auto& f) { f[5] = 2; }},
    {"unknown class", [](auto& f) { f[4] = 3; }},
    {"section table past the end", [](auto& f) { f.resize(SHOFF + 64); }},
    {"segment table past the end", [](auto& f) { PutLe(f, 32, SHOFF + 5 * 64, 8); }},
    {"section table offset overflows", [](auto& f) { PutLe(f, 40, ~std::uint64_t{0} - 8, 8); }},
    {"section end overflows",
     [](auto& f) {
       PutLe(f, SHOFF + 64 + 24, ~std::uint64_t{0} - 16, 8);
       PutLe(f, SHOFF + 64 + 32, 64, 8);
     }},
    {"segment end overflows",
     [](auto& f) {
       PutLe(f, 64 + 8, ~std::uint64_t{0}, 8);
       PutLe(f, 64 + 32, 2, 8);
     }},
    {"segment past the end", [](auto& f) { PutLe(f, 64 + 32, 1 << 20, 8); }},
    {"section entries too small", [](auto& f) { PutLe(f, 58, 10, 2); }},
    {"segment entries too small", [](auto& f) { PutLe(f, 54, 8, 2); }},
    {"huge extended section count",
     [](auto& f) {
       PutLe(f, 60, 0, 2);
       PutLe(f, SHOFF + 32, ~std::uint64_t{0} / 2, 8);
     }},
};

TEST(ReadElfParts, RejectsMalformedFiles) {
  ASSERT_TRUE(ReadElfParts(BaseFile()));
  for (const auto& c : BAD_CASES) {
    SCOPED_TRACE(c.name);
    auto file = BaseFile();
    c.edit(file);
    EXPECT_FALSE(ReadElfParts(file));
    EXPECT_EQ(LoadedImage(file), std::nullopt);
    EXPECT_EQ(TextBlockOffset(file), std::nullopt);
  }
}

TEST(ReadElfParts, ExtendedCounts) {
  // With more sections than the header's fields hold, section 0 gives the count and the index
  // of the names.
  auto file = BaseFile();
  PutLe(file, 60, 0, 2);
  PutLe(file, 62, 0xFFFF, 2);
  PutLe(file, SHOFF + 32, 5, 8);
  PutLe(file, SHOFF + 40, 2, 4);
  EXPECT_EQ(TextBlockOffset(file), std::optional<std::uint64_t>(BLOCK_AT));
}

TEST(ReadElfParts, ThirtyTwoBitFile) {
  auto file = BuildElf({false,
                        52,
                        400,
                        {{0, 100}},
                        {{NULL_SECTION, 0, 0}, {STRTAB, 200, 40}, {PROGBITS, 300, 5, 0, 1}},
                        0,
                        1});
  PutText(file, 201, ".x");
  const auto parts = ReadElfParts(file);
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->sections.size(), 3u);
  EXPECT_EQ(parts->sections[2].name, ".x");
  EXPECT_EQ(parts->sections[2].bytes.offset, 300u);
  EXPECT_EQ(LoadedImage(file)->size(), 100u);
}

TEST(ReadElfParts, RealExecutable) {
  // This test program carries a message block too.
  const auto file = testing::ReadDiskFile("/proc/self/exe");
  ASSERT_GT(file.size(), 1000u);
  const auto parts = ReadElfParts(file);
  ASSERT_TRUE(parts);
  EXPECT_GE(parts->segments.size(), 2u);
  EXPECT_TRUE(TextBlockOffset(file));
}

}  // namespace
}  // namespace promoscreen
