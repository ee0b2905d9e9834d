// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Removing a file and making directories, by path.

#include <string>

#include "platform/result.h"

namespace platform {

Status RemoveFile(const std::string& path);

// Creates the directory and its parents when missing.
Status MakeDirectories(const std::string& path);

}  // namespace platform
