// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Operating-system error codes as kalendix's run-time error numbers.

#include "platform/run_time_error/run_time_error.h"

namespace platform {

// The run-time error number for an errno value of a file operation (ENOENT is a missing
// file, 53; ENOTDIR a missing path, 76; ENOSPC, EDQUOT and EFBIG a full disk, 61; unknown codes
// 75).
int RunTimeErrorForErrno(int error);
// The same for an operation on a directory, where a missing entry is a missing path (76).
int RunTimeErrorForDirectoryErrno(int error);

// The run-time error of a failed file or directory operation: the number mapped as above,
// carrying the host's own words for `error`.
RunTimeError FileFailure(int error);
RunTimeError DirectoryFailure(int error);

}  // namespace platform
