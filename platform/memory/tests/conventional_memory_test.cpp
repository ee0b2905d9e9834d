// SPDX-License-Identifier: GPL-2.0-or-later
// DOS memory: one paragraph more than asked, the null pointer when DOS refuses.
#include "platform/memory/conventional_memory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

TEST(DosMemory, AllocAsksForOneParagraphMoreAndGivesNullWhenRefused) {
  DosMemoryArena& dos = DosMemory();
  const DosMemoryArena saved = dos;
  struct Case {
    unsigned freeParagraphs, asked;
    bool granted;
  };
  const Case cases[] = {{1000, 320, true},
                        {321, 320, true},
                        {320, 320, false},
                        {0, 0, false},
                        {0x20000, 0xFFFF, false}};
  for (const Case& c : cases) {
    dos.freeParagraphs = c.freeParagraphs;
    FarPointer block(reinterpret_cast<std::uint8_t*>(&dos), 1);  // must be overwritten
    DosAlloc(block, c.asked);
    EXPECT_EQ(dos.lastRequest, c.asked + 1ul);
    EXPECT_EQ(!IsNull(block), c.granted) << c.freeParagraphs << " free, " << c.asked;
    if (!IsNull(block)) {
      EXPECT_EQ(block.size(), (c.asked + 1) * 16u);
      EXPECT_EQ(dos.freeParagraphs, c.freeParagraphs - c.asked - 1);
      std::fill(block.begin(), block.end(), std::uint8_t{1});  // the whole block is usable
      DosFree(block);
      EXPECT_EQ(dos.freeParagraphs, c.freeParagraphs);
    }
  }
  DosFree({});
  dos = saved;
}

}  // namespace
}  // namespace platform
