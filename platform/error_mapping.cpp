// Operating-system error codes as kalendix's run-time error numbers.
#include "platform/error_mapping.h"

#include <cerrno>

namespace platform {

int runTimeErrorForErrno(int error) {
  switch (error) {
    case ENOENT:
      return 53;
    case ENOTDIR:
      return 76;
    case EMFILE:
    case ENFILE:
      return 67;
    case ENOMEM:
      return 7;
    case EROFS:
      return 70;
    case EIO:
      return 72;
    case ENOSPC:
    case EDQUOT:
      return 61;
    case ENXIO:
    case ENODEV:
      return 71;
    default:  // EACCES, EPERM, EISDIR, ETXTBSY, EBUSY and everything unknown: access denied
      return 75;
  }
}

int runTimeErrorForDirectoryErrno(int error) {
  return error == ENOENT ? 76 : runTimeErrorForErrno(error);
}

}  // namespace platform
