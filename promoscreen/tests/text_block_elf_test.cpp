// The image size an ELF file's own headers give, on hand-made files and on a real executable.

#include <gtest/gtest.h>

#include <optional>

#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace promoscreen {
namespace {

using testing::BuildElf;
using testing::ElfPlan;
using testing::PutLe;

constexpr std::uint32_t PROGBITS = 1, NOBITS = 8, NULL_SECTION = 0;

struct SizeCase {
  const char* name;
  ElfPlan plan;
  std::uint64_t expected;
};

const SizeCase SIZE_CASES[] = {
    {"section header table furthest, NOBITS ignored",
     {true,
      64,
      400,
      {{0, 200}},
      {{NULL_SECTION, 0, 0}, {PROGBITS, 200, 100}, {NOBITS, 300, 100000}},
      0},
     400 + 3 * 64},
    {"section stored behind the tables",
     {true, 64, 400, {{0, 200}}, {{NULL_SECTION, 0, 0}, {PROGBITS, 700, 50}}, 800},
     750},
    {"segment furthest", {true, 64, 200, {{0, 1000}}, {{PROGBITS, 200, 10}}, 1200}, 1000},
    {"program header table furthest", {true, 900, 0, {{0, 100}, {0, 0}}, {}, 0}, 900 + 2 * 56},
    {"header alone", {true, 0, 0, {}, {}, 64}, 64},
    {"empty section at a far offset ignored", {true, 0, 100, {}, {{PROGBITS, 100000, 0}}, 0}, 164},
    {"section claimed past the end of the file",
     {true, 64, 200, {{0, 100}}, {{PROGBITS, 5000, 10}}, 0},
     5010},
    {"32-bit file",
     {false, 52, 200, {{0, 100}}, {{NULL_SECTION, 0, 0}, {PROGBITS, 100, 40}}, 0},
     200 + 2 * 40},
    {"32-bit segment furthest", {false, 52, 100, {{0, 3000}}, {{PROGBITS, 100, 40}}, 3000}, 3000},
};

TEST(ElfImageSize, HandMadeFiles) {
  for (const auto& c : SIZE_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ElfImageSize(BuildElf(c.plan)), std::optional<std::uint64_t>(c.expected));
  }
}

TEST(ElfImageSize, TrailingBytesDoNotCount) {
  auto file = BuildElf(SIZE_CASES[0].plan);
  const auto size = ElfImageSize(file);
  file.resize(file.size() + 300, 0x41);
  EXPECT_EQ(ElfImageSize(file), size);
}

// A valid 64-bit file with one segment and two sections, edited by each case.
std::vector<std::uint8_t> BaseFile() {
  return BuildElf({true, 64, 400, {{0, 200}}, {{NULL_SECTION, 0, 0}, {PROGBITS, 200, 100}}, 0});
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
    {"section table past the end", [](auto& f) { f.resize(400 + 64); }},
    {"segment table past the end", [](auto& f) { PutLe(f, 32, 1000, 8); }},
    {"section table offset overflows", [](auto& f) { PutLe(f, 40, ~std::uint64_t{0} - 8, 8); }},
    {"section end overflows",
     [](auto& f) {
       PutLe(f, 400 + 64 + 24, ~std::uint64_t{0} - 16, 8);
       PutLe(f, 400 + 64 + 32, 64, 8);
     }},
    {"segment end overflows",
     [](auto& f) {
       PutLe(f, 64 + 8, ~std::uint64_t{0}, 8);
       PutLe(f, 64 + 32, 2, 8);
     }},
    {"section entries too small", [](auto& f) { PutLe(f, 58, 10, 2); }},
    {"segment entries too small", [](auto& f) { PutLe(f, 54, 8, 2); }},
    {"huge extended section count",
     [](auto& f) {
       PutLe(f, 60, 0, 2);
       PutLe(f, 400 + 32, ~std::uint64_t{0} / 2, 8);
     }},
};

TEST(ElfImageSize, RejectsMalformedFiles) {
  ASSERT_TRUE(ElfImageSize(BaseFile()));
  for (const auto& c : BAD_CASES) {
    SCOPED_TRACE(c.name);
    auto file = BaseFile();
    c.edit(file);
    EXPECT_EQ(ElfImageSize(file), std::nullopt);
  }
}

TEST(ElfImageSize, ExtendedSectionCount) {
  // With more sections than e_shnum holds, section 0's size gives the count.
  auto file = BuildElf(
      {true, 0, 200, {}, {{NULL_SECTION, 0, 0}, {PROGBITS, 100, 10}, {PROGBITS, 110, 10}}, 0});
  PutLe(file, 60, 0, 2);
  PutLe(file, 200 + 32, 3, 8);
  EXPECT_EQ(ElfImageSize(file), std::optional<std::uint64_t>(200 + 3 * 64));
}

TEST(ElfImageSize, RealExecutableIsItsWholeFile) {
  // A freshly linked executable ends with its section header table.
  const auto file = testing::ReadDiskFile("/proc/self/exe");
  ASSERT_GT(file.size(), 1000u);
  EXPECT_EQ(ElfImageSize(file), std::optional<std::uint64_t>(file.size()));
}

}  // namespace
}  // namespace promoscreen
