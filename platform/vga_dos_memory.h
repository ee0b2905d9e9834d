#pragma once
// The conventional memory that DosAlloc and DosFree work on. Tests shrink it to make DOS refuse.

namespace platform {

struct DosMemoryArena {
  unsigned freeParagraphs = 0x8000;  // 512 KiB left free beside the program
  unsigned long lastRequest = 0;     // paragraphs asked of DOS by the last DosAlloc
};

DosMemoryArena& DosMemory();

}  // namespace platform
