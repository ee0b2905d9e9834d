// Feeds arbitrary bytes to the ELF size reader, the integrity check, the message replacement and
// the block reader; the sanitizers catch any read outside the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "intro/tests/test_text_block_fixtures.h"
#include "intro/text_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace promoscreen;
  const std::span<const std::uint8_t> file(data, size);
  const auto imageSize = ElfImageSize(file);
  const bool intact = ImageIsIntact(file);
  if (intact && (!imageSize || *imageSize + 2 > size)) __builtin_trap();

  const auto changed = WithMessage(file, "fuzz");
  if (!changed.empty() && (!imageSize || changed.size() != *imageSize + 6)) __builtin_trap();

  testing::MemoryFiles files;
  files.files[files.ownPath].assign(data, data + size);
  std::uint16_t textLength = 0;
  std::array<std::uint8_t, TEXT_BUFFER_SIZE> textBuffer{};
  ReadTextBlock(files, textLength, textBuffer.data());
  if (textLength > TEXT_BUFFER_SIZE || files.openHandles != 0) __builtin_trap();
  return 0;
}
