// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The PC speaker and the BIOS tick count, as kalendix uses them.

namespace platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // An 800 Hz tone of about a quarter second, then a wait of eight 18.2 Hz ticks (about 0.44 s).
  virtual void Beep() = 0;
};

}  // namespace platform
