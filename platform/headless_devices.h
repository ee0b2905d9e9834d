#pragma once
// Silent stand-ins for the console device and the speaker, for tests and benchmarks.

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/speaker.h"

namespace platform {

// Shows nothing; remembers whether the program handed over its final screen, and its notice.
class HeadlessConsoleDevice : public ConsoleDevice {
 public:
  void changed(const Console&, int, int) override {}
  void finish(const Console&, std::string_view notice) override {
    finished = true;
    failureNotice = notice;
  }
  bool finished = false;
  std::string failureNotice;
};

// Counts the beeps and does not wait.
class SilentSpeaker : public Speaker {
 public:
  void beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace platform
