// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen-door from start to end; returns the exit code.

#include "promoscreen/door/door_state.h"

namespace promoscreen {

constexpr int DOOR_FAILED = 1;

int RunDoor(DoorState& state);

// The time limit when none is given: as long as the whole message takes to cross the screen
// once, in whole seconds, at least 10 and at most 600.
unsigned DefaultSeconds(std::size_t messageLength);

}  // namespace promoscreen
