// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the ELF reader, the loaded image, the integrity check, the message
// replacement and the block reader; the sanitizers catch any read outside the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/file_services/memory_file_services.h"
#include "promoscreen/tests/text_block_fixtures.h"
#include "promoscreen/text_block.h"

namespace {

// Inputs with an odd first byte patch a small well-formed ELF file (three bytes per patch: offset
// low, offset high, value), so the walks over its tables are reached at once; the others are
// taken as they are.
std::vector<std::uint8_t> FileFrom(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || (data[0] & 1) == 0) return {data, data + size};
  promoscreen::testing::ElfPlan plan;
  plan.is64 = (data[0] & 2) != 0;
  plan.phoff = plan.is64 ? 64 : 52;
  plan.shoff = 200;
  plan.segments = {{0, 150}};
  plan.sections = {
      {0, 0, 0}, {3, 150, 40}, {8, 300, 1000}, {1, 600, promoscreen::TEXT_BLOCK_SIZE, 2, 1}};
  plan.namesIndex = 1;
  plan.fileSize = (data[0] & 4) != 0 ? 600 + promoscreen::TEXT_BLOCK_SIZE : 0;
  auto file = promoscreen::testing::BuildElf(plan);
  if (file.size() >= 600 + promoscreen::TEXT_BLOCK_SIZE)
    promoscreen::testing::PutText(file, 151, std::string(promoscreen::MESSAGE_SECTION));
  for (std::size_t i = 1; i + 2 < size; i += 3)
    file[(data[i] | (std::size_t{data[i + 1]} << 8)) % file.size()] = data[i + 2];
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace promoscreen;
  const std::vector<std::uint8_t> input = FileFrom(data, size);
  const std::span<const std::uint8_t> file(input);
  size = input.size();
  const auto blockAt = TextBlockOffset(file);
  const bool intact = ImageIsIntact(file);
  if (intact && (!blockAt || *blockAt + TEXT_BLOCK_SIZE > size)) __builtin_trap();
  if (const auto image = LoadedImage(file); image && image->size() > size) __builtin_trap();

  const auto changed = WithMessage(file, "fuzz");
  if (changed && (!blockAt || changed->size() != size || TextBlockOffset(*changed) != blockAt))
    __builtin_trap();

  platform::MemoryFileServices files("/fuzz/promoscreen", input);
  std::uint16_t textLength = 0;
  std::array<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer{};
  ReadTextBlock(files, blockAt.value_or(size), textLength, textBuffer);
  if (textLength > TEXT_BUFFER_SIZE || files.OpenHandles() != 0) __builtin_trap();
  return 0;
}
