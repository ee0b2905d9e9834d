// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Linux backend of kalendix's DOS services: drive C: is the host's root.

#include <memory>

#include "platform/dos/dos.h"

namespace platform {

// The command tail is argv[1..] joined by single blanks.
std::unique_ptr<Dos> MakeLinuxDos(int argc, char** argv);

}  // namespace platform
