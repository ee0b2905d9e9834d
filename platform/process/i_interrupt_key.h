// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Ctrl-C in the terminal that started promoscreen, taken as a key press of the PC keyboard.

namespace platform {

// From now on SIGINT no longer ends the process but leaves a Ctrl-C key waiting.
void CountInterruptAsKey();

// Whether a Ctrl-C is waiting, without taking it.
bool InterruptWaiting();

// Takes the waiting Ctrl-C; false when there is none.
bool TakeInterrupt();

}  // namespace platform
