// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Linux backend of kalendix's DOS services: drive C: is the host's root.

#include <memory>
#include <string>

#include "platform/dos/dos.h"

namespace platform {

// The command tail is argv[1..] joined by single blanks. `program` (the program's own name) names
// the runs' lock that keeps its bulletins apart (platform/host_files/i_run_lock.h).
std::unique_ptr<Dos> MakeLinuxDos(int argc, char** argv, const std::string& program);

}  // namespace platform
