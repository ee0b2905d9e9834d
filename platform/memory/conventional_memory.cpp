// SPDX-License-Identifier: GPL-2.0-or-later
// DOS memory blocks, each preceded by one control paragraph that records its size.
#include "platform/memory/conventional_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {
// Grants blocks against the budget of free paragraphs in DosMemory(), while their bytes come from
// the heap and belong to BlocksGiven(). DosAlloc writes the size into the paragraph before the
// block; DosFree reads it there to restore the budget and finds the owner by that paragraph's
// address.
constexpr std::size_t PARAGRAPH = 16;
constexpr unsigned long LARGEST_REQUEST = 0xFFFF;

// The blocks given out, each from its control paragraph on.
std::vector<std::unique_ptr<std::uint8_t[]>>& BlocksGiven() {
  static std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
  return blocks;
}
}  // namespace

DosMemoryArena& DosMemory() {
  static DosMemoryArena arena;
  return arena;
}

void DosAlloc(FarPointer& block, unsigned paragraphs) {
  DosMemoryArena& dos = DosMemory();
  const unsigned long requested = paragraphs + 1ul;
  dos.lastRequest = requested;
  block = {};
  // Asking for 0xFFFF makes 0x10000, above the limit, so a granted size fits the 16-bit field.
  if (requested > LARGEST_REQUEST || requested > dos.freeParagraphs) return;
  // Asked for 320, this allocates 322 paragraphs: one for control, 321 for the caller.
  std::uint8_t* control =
      BlocksGiven()
          .emplace_back(std::make_unique<std::uint8_t[]>((requested + 1) * PARAGRAPH))
          .get();
  const auto size = static_cast<std::uint16_t>(requested);
  std::memcpy(control, &size, sizeof size);
  dos.freeParagraphs -= static_cast<unsigned>(requested);
  block = FarPointer(control + PARAGRAPH, requested * PARAGRAPH);
}

void DosFree(FarPointer block) {
  if (IsNull(block)) return;
  // Holds only for a span that still starts where DosAlloc put it.
  std::uint8_t* control = block.data() - PARAGRAPH;
  std::uint16_t size = 0;
  std::memcpy(&size, control, sizeof size);
  DosMemory().freeParagraphs += size;
  std::erase_if(BlocksGiven(), [control](const auto& given) { return given.get() == control; });
}

}  // namespace platform
