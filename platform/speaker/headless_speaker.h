// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A speaker that makes no sound and does not wait, for tests and benchmarks.

#include "platform/speaker/speaker.h"

namespace platform {

// Counts the beeps.
class SilentSpeaker : public Speaker {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace platform
