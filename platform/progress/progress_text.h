// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The words of a progress line: how far a long job is and how long the rest will take.

#include <string>

namespace platform {

// "frame 350 of 7600, 1:02 left"; the time left is estimated from the pace so far and left out
// until a frame is done.
std::string ProgressText(unsigned done, unsigned total, double secondsElapsed);

}  // namespace platform
