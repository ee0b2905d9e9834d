#pragma once
// Silent stand-ins for the console device and the speaker, for tests and benchmarks.

#include "platform/console.h"
#include "platform/speaker.h"

namespace platform {

// Shows nothing; remembers whether the program handed over its final screen.
class HeadlessConsoleDevice : public ConsoleDevice {
 public:
  void changed(const Console&, int, int) override {}
  void finish(const Console&) override { finished = true; }
  bool finished = false;
};

// Counts the beeps and does not wait.
class SilentSpeaker : public Speaker {
 public:
  void beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace platform
