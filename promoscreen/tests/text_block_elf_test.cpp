// SPDX-License-Identifier: GPL-2.0-or-later
// The parts of an ELF file that the check reads, the message block's section and the loaded
// image, on hand-made files and on a real executable.

#include <elf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "promoscreen/elf_parts.h"
#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace promoscreen {
namespace {

using testing::BuildElf;
using testing::ElfPlan;
using testing::PutInOrder;
using testing::PutLe;
using testing::PutText;

constexpr std::uint32_t PROGBITS = SHT_PROGBITS, STRTAB = SHT_STRTAB, NOBITS = SHT_NOBITS,
                        NULL_SECTION = SHT_NULL;
constexpr std::uint64_t ALLOC = SHF_ALLOC;

// A 64-bit file: two loadable segments and a note, the section names at 600, the message block
// at 1000, the section header table at 7000.
constexpr std::uint64_t NAMES_AT = 600, BLOCK_AT = 1000, SHOFF = 7000;
// Offsets into the names' table. Offset 0 is left as the empty name, and the block's name with its
// final zero must fit into bytes 1 to 21, before the other name begins.
constexpr std::uint32_t BLOCK_NAME = 1, OTHER_NAME = 22;

// The first segment covers the file header and the program headers, which end at 64 + 3 * 56 =
// 232. Bytes 300 to 399 belong to no segment, which the image tests rely on. The last section's
// offset lies far past the end of the file, which is allowed because NOBITS occupies no file
// bytes. The file size of 0 lets BuildElf grow the file to the end of the section table, 7000 + 5
// * 64 = 7320.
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

// The names go to fixed offsets whatever the plan says, so a test can edit the plan's sections and
// still have both names in place.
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
  // The section header says 4096 bytes, which is the size in memory; the reader has to report 0
  // for the file.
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
         // The second entry describes the very same bytes, yet the answer is still nothing: two
         // matching sections are refused even when they agree.
         p.sections.push_back({PROGBITS, BLOCK_AT, TEXT_BLOCK_SIZE, ALLOC, BLOCK_NAME});
       }},
      {"past the end of the file", [](ElfPlan& p) { p.sections[3].offset = 1 << 20; }},
      {"names index out of range", [](ElfPlan& p) { p.namesIndex = 9; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits a fresh plan before the file is built, so the result differs from the good
    // file only by that edit.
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
  PutLe(stripped, offsetof(Elf64_Ehdr, e_shoff), 0, 8);
  PutLe(stripped, offsetof(Elf64_Ehdr, e_shnum), 0, 2);
  PutLe(stripped, offsetof(Elf64_Ehdr, e_shstrndx), 0, 2);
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

// Edits the finished bytes rather than the plan, since BuildElf would grow the file to hold
// whatever tables the plan asks for.
struct BadCase {
  const char* name;
  void (*edit)(std::vector<std::uint8_t>&);
};

using Header = Elf64_Ehdr;
using Segment = Elf64_Phdr;
using Section = Elf64_Shdr;
constexpr std::uint64_t SEGMENT_1 = 64, SECTION_1 = SHOFF + sizeof(Section);

const BadCase BAD_CASES[] = {
    {"empty", [](auto& f) { f.clear(); }},
    {"shorter than the ident", [](auto& f) { f.resize(EI_NIDENT - 1); }},
    {"header cut short", [](auto& f) { f.resize(40); }},
    {"wrong magic", [](auto& f) { f[1] = 'X'; }},
    {"no byte order", [](auto& f) { f[EI_DATA] = ELFDATANONE; }},
    {"unknown byte order", [](auto& f) { f[EI_DATA] = 3; }},
    {"unknown class", [](auto& f) { f[EI_CLASS] = 3; }},
    {"section table past the end", [](auto& f) { f.resize(SHOFF + sizeof(Section)); }},
    {"segment table past the end",
     [](auto& f) { PutLe(f, offsetof(Header, e_phoff), SHOFF + 5 * sizeof(Section), 8); }},
    {"section table offset overflows",
     [](auto& f) { PutLe(f, offsetof(Header, e_shoff), ~std::uint64_t{0} - 8, 8); }},
    {"section end overflows",
     [](auto& f) {
       PutLe(f, SECTION_1 + offsetof(Section, sh_offset), ~std::uint64_t{0} - 16, 8);
       PutLe(f, SECTION_1 + offsetof(Section, sh_size), 64, 8);
     }},
    {"segment end overflows",
     [](auto& f) {
       PutLe(f, SEGMENT_1 + offsetof(Segment, p_offset), ~std::uint64_t{0}, 8);
       PutLe(f, SEGMENT_1 + offsetof(Segment, p_filesz), 2, 8);
     }},
    {"segment past the end",
     [](auto& f) { PutLe(f, SEGMENT_1 + offsetof(Segment, p_filesz), 1 << 20, 8); }},
    {"section entries too small", [](auto& f) { PutLe(f, offsetof(Header, e_shentsize), 10, 2); }},
    {"segment entries too small", [](auto& f) { PutLe(f, offsetof(Header, e_phentsize), 8, 2); }},
    {"huge extended section count",
     [](auto& f) {
       PutLe(f, offsetof(Header, e_shnum), 0, 2);
       PutLe(f, SHOFF + offsetof(Section, sh_size), ~std::uint64_t{0} / 2, 8);
     }},
};

TEST(ReadElfParts, RejectsMalformedFiles) {
  // The unedited file must parse, otherwise every rejection below could have some other cause.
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

// Each class and byte order: the base file built in it, and where its fields lie.
struct Form {
  const char* name;
  bool is64, bigEndian;
};
const Form FORMS[] = {{"ELF32 little-endian", false, false},
                      {"ELF32 big-endian", false, true},
                      {"ELF64 little-endian", true, false},
                      {"ELF64 big-endian", true, true}};

ElfPlan PlanIn(const Form& form) {
  ElfPlan plan = BasePlan();
  plan.is64 = form.is64;
  plan.bigEndian = form.bigEndian;
  return plan;
}

struct FieldPlaces {
  std::uint64_t shoff, shnum, shstrndx, sectionSize, segmentSize, shSize, shLink;
  std::size_t word;
};
template <typename H, typename P, typename S>
constexpr FieldPlaces PlacesOf() {
  return {offsetof(H, e_shoff), offsetof(H, e_shnum), offsetof(H, e_shstrndx), sizeof(S), sizeof(P),
          offsetof(S, sh_size), offsetof(S, sh_link), sizeof(H::e_shoff)};
}
FieldPlaces PlacesIn(const Form& form) {
  return form.is64 ? PlacesOf<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>()
                   : PlacesOf<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>();
}

TEST(ReadElfParts, EveryClassAndByteOrder) {
  for (const Form& form : FORMS) {
    SCOPED_TRACE(form.name);
    const FieldPlaces places = PlacesIn(form);
    const auto file = BaseFile(PlanIn(form));
    const auto parts = ReadElfParts(file);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->segments.size(), 2u) << "the note is not loaded";
    EXPECT_EQ(parts->segments[1].offset, 400u);
    EXPECT_EQ(parts->segments[1].size, 100u);
    EXPECT_EQ(parts->programHeaders.offset, 64u);
    EXPECT_EQ(parts->programHeaders.size, 3 * places.segmentSize);
    ASSERT_EQ(parts->sections.size(), 5u);
    EXPECT_EQ(parts->sections[1].name, ".text");
    EXPECT_EQ(parts->sections[1].flags, ALLOC);
    EXPECT_EQ(parts->sections[3].name, MESSAGE_SECTION);
    EXPECT_EQ(parts->sections[4].bytes.size, 0u) << "NOBITS has no file bytes";
    EXPECT_EQ(TextBlockOffset(file), std::optional<std::uint64_t>(BLOCK_AT));
    // What the section header table's fields hold is left out of the loaded image.
    ASSERT_EQ(parts->sectionTableFields.size(), 2u);
    EXPECT_EQ(parts->sectionTableFields[0].offset, places.shoff);
    EXPECT_EQ(parts->sectionTableFields[0].size, places.word);
    EXPECT_EQ(parts->sectionTableFields[1].offset + parts->sectionTableFields[1].size,
              places.shstrndx + 2);
    const auto image = LoadedImage(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), 500u);
    EXPECT_EQ((*image)[EI_DATA], file[EI_DATA]);
    for (const FileRange& field : parts->sectionTableFields)
      for (std::uint64_t at = field.offset; at < field.offset + field.size; ++at)
        EXPECT_EQ((*image)[at], 0) << "byte " << at;
    EXPECT_EQ((*image)[places.shnum - 4] + (*image)[places.shnum - 3], 3) << "e_phnum stays";
  }
}

// The block's own length word is little-endian in every file.
TEST(WithMessage, WritesTheLengthLittleEndianInEveryByteOrder) {
  for (const Form& form : FORMS) {
    SCOPED_TRACE(form.name);
    const auto changed = WithMessage(BaseFile(PlanIn(form)), std::string(260, 'c'));
    ASSERT_TRUE(changed);
    EXPECT_EQ((*changed)[BLOCK_AT], 260 & 0xFF);
    EXPECT_EQ((*changed)[BLOCK_AT + 1], 260 >> 8);
    EXPECT_EQ((*changed)[BLOCK_AT + 2], 'c');
  }
}

TEST(ReadElfParts, ExtendedCounts) {
  // With more sections than the header's fields hold, section 0 gives the count and the index
  // of the names.
  for (const Form& form : FORMS) {
    SCOPED_TRACE(form.name);
    const FieldPlaces places = PlacesIn(form);
    auto file = BaseFile(PlanIn(form));
    PutInOrder(file, places.shnum, 0, 2, form.bigEndian);
    PutInOrder(file, places.shstrndx, SHN_XINDEX, 2, form.bigEndian);
    PutInOrder(file, SHOFF + places.shSize, 5, places.word, form.bigEndian);
    PutInOrder(file, SHOFF + places.shLink, 2, 4, form.bigEndian);
    EXPECT_EQ(TextBlockOffset(file), std::optional<std::uint64_t>(BLOCK_AT));
    // Read in the other byte order, the same bytes make no sense.
    file[EI_DATA] = form.bigEndian ? ELFDATA2LSB : ELFDATA2MSB;
    EXPECT_EQ(TextBlockOffset(file), std::nullopt);
  }
}

TEST(ReadElfParts, ThirtyTwoBitFile) {
  auto file = BuildElf({false,
                        52,
                        400,
                        {{0, 100}},
                        {{NULL_SECTION, 0, 0}, {STRTAB, 200, 40}, {PROGBITS, 300, 5, 0, 1}},
                        0,
                        1});
  // The names' table starts at 200 and the third section's name offset is 1, hence 201.
  PutText(file, 201, ".x");
  const auto parts = ReadElfParts(file);
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->sections.size(), 3u);
  EXPECT_EQ(parts->sections[2].name, ".x");
  EXPECT_EQ(parts->sections[2].bytes.offset, 300u);
  // Only the one segment of 100 bytes counts; the sections at 200 and 300 lie outside it.
  EXPECT_EQ(LoadedImage(file)->size(), 100u);
}

TEST(ReadElfParts, RealExecutable) {
  // This test program carries a message block too.
  const auto file = testing::ReadOwnExecutable();
  ASSERT_GT(file.size(), 1000u);
  const auto parts = ReadElfParts(file);
  ASSERT_TRUE(parts);
  EXPECT_GE(parts->segments.size(), 2u);
  EXPECT_TRUE(TextBlockOffset(file));
}

}  // namespace
}  // namespace promoscreen
