#pragma once
// A console device that shows nothing, for tests and benchmarks.

#include "platform/console/console.h"

namespace platform {

// Remembers whether the program handed over its final screen.
class HeadlessConsoleDevice : public ConsoleDevice {
 public:
  void changed(const Console&, int, int) override {}
  void finish(const Console&) override { finished = true; }
  bool finished = false;
};

}  // namespace platform
