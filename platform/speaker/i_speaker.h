// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// kalendix's speaker on Linux.

#include <memory>

#include "platform/speaker/speaker.h"

namespace platform {

// A BEL when standard output is a terminal; the wait of eight ticks in every case (it sleeps).
std::unique_ptr<Speaker> MakeSpeaker();

}  // namespace platform
