// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// DOS memory allocation (INT 21h 48h/49h) over the conventional memory left beside the program.
// Tests shrink the free memory to make DOS refuse.

#include "platform/memory/far_pointer.h"

namespace platform {

struct DosMemoryArena {
  unsigned freeParagraphs = 0x8000;  // 512 KiB left free beside the program
  unsigned long lastRequest = 0;     // paragraphs asked of DOS by the last DosAlloc
};

DosMemoryArena& DosMemory();

// Asks DOS for paragraphs + 1 paragraphs; `block` then spans all of them, or is the null pointer
// when DOS refuses.
void DosAlloc(FarPointer& block, unsigned paragraphs);
// Gives a block from DosAlloc back; the null pointer is ignored.
void DosFree(FarPointer block);

}  // namespace platform
