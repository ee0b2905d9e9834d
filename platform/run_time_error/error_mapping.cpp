// SPDX-License-Identifier: GPL-2.0-or-later
// Operating-system error codes as kalendix's run-time error numbers.
#include "platform/run_time_error/error_mapping.h"

#include <cerrno>
#include <cstring>

#include "platform/run_time_error/run_time_error.h"

namespace platform {

// Several codes share a number, so the mapping cannot be reversed. Codes without a case, 0
// included, give ACCESS_DENIED.
int RunTimeErrorForErrno(int error) {
  switch (error) {
    case ENOENT:
      return run_time_error_number::FILE_NOT_FOUND;
    case ENOTDIR:
      return run_time_error_number::PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return run_time_error_number::TOO_MANY_FILES;
    case ENOMEM:
      return run_time_error_number::OUT_OF_MEMORY;
    // A read-only file system is kept apart from a refused access: 70 here, 75 for EACCES.
    case EROFS:
      return run_time_error_number::PERMISSION_DENIED;
    case EIO:
      return run_time_error_number::DISK_MEDIA_ERROR;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return run_time_error_number::DISK_FULL;
    case ENXIO:
    case ENODEV:
      return run_time_error_number::DISK_NOT_READY;
    default:  // EACCES, EPERM, EISDIR, ETXTBSY, EBUSY and everything unknown: access denied
      return run_time_error_number::ACCESS_DENIED;
  }
}

// Only ENOENT differs, 76 instead of 53; ENOTDIR is 76 either way.
int RunTimeErrorForDirectoryErrno(int error) {
  return error == ENOENT ? run_time_error_number::PATH_NOT_FOUND : RunTimeErrorForErrno(error);
}

namespace {

// Keeps the host's text beside the number, since ENOSPC and EDQUOT both become 61 and only the
// text tells them apart. The string copies what strerror returns, so a later strerror call cannot
// change it. The subject stays empty for Naming to fill in.
RunTimeError FailureNumbered(int number, int error) {
  RunTimeError failure{number};
  failure.systemText = std::strerror(error);
  return failure;
}

}  // namespace

RunTimeError FileFailure(int error) { return FailureNumbered(RunTimeErrorForErrno(error), error); }

RunTimeError DirectoryFailure(int error) {
  return FailureNumbered(RunTimeErrorForDirectoryErrno(error), error);
}

}  // namespace platform
