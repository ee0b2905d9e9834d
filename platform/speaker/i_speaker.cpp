// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's beep on Linux: a BEL to the terminal, then the wait of eight timer ticks.
#include "platform/speaker/i_speaker.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>

#include "platform/result.h"

namespace platform {

namespace {

// Eight ticks of the 18.2 Hz BIOS clock.
// Worked out in 64 bits: the product overflows a 32-bit long, the quotient fits one.
constexpr long WAIT_NANOSECONDS = static_cast<long>(std::int64_t{8} * 1'000'000'000 * 10 / 182);

class LinuxSpeaker final : public Speaker {
 public:
  void Beep() override {
    if (isatty(STDOUT_FILENO)) {
      Ignore(::write(STDOUT_FILENO, "\a", 1));  // a terminal that takes no bell stays silent
    }
    timespec remaining{0, WAIT_NANOSECONDS};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<Speaker> MakeSpeaker() { return std::make_unique<LinuxSpeaker>(); }

}  // namespace platform
