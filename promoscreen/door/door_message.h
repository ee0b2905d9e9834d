// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The message the door's scroller shows: from a message file, from a promoscreen executable
// (the one given, else the one PATH finds or the one beside the door, as the renderer takes it),
// or, where no promoscreen is installed, the message it ships with.

#include <string>

#include "platform/result.h"
#include "promoscreen/door/door_options.h"

namespace promoscreen {

// Its glyph bytes.
platform::Result<std::string> ChooseMessage(const DoorOptions& options);

// The shipped message as glyph bytes.
std::string ShippedMessage();

}  // namespace promoscreen
