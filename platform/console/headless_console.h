// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A console device that shows nothing, for tests and benchmarks.

#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace platform {

// Remembers whether the program handed over its final screen, and its failure notice.
class HeadlessConsoleDevice : public ConsoleDevice {
 public:
  void Changed(const Console&, int, int) override {}
  Status Finish(const Console&, std::string_view notice) override {
    finished = true;
    failureNotice = notice;
    return Done{};
  }
  bool finished = false;
  std::string failureNotice;
};

}  // namespace platform
